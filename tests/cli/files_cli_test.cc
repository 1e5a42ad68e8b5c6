/*
 * Runs the command-line program on real files in a temporary folder and checks what --files reads,
 * what it refuses and how it reports each path. The fixture makes a fresh folder for each test and
 * removes it afterwards; write() fills it, and lines() parses the output as one JSON value per
 * line. Batch results are mostly compared with a single run of the same command on the same text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/run_cli.h"
#include "text/json.h"

namespace vellora {
namespace {

using testing::runCli;
namespace fs = std::filesystem;

class FilesCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run in parallel out of each other's folders. An
    // earlier process may have had the same id, so leftovers are cleared first.
    dir_ = fs::temp_directory_path() / ("vellora-files-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // command reads it.
    std::ofstream(path) << text;
    return path.string();
  }

  static std::vector<Json> lines(const std::string& out) {
    std::vector<Json> parsed;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) parsed.push_back(Json::parse(line));
    return parsed;
  }

  fs::path dir_;
};

TEST_F(FilesCli, AFolderGivesOneLinePerArticleInPathOrderAndABadFileDoesNotStopTheRest) {
  const std::string good = R"({"title": "Du lịch Đà Nẵng", "focusKeyword": "đà nẵng", "content": "# Đà Nẵng"})";
  const std::string a = write("a.json", good);
  const std::string b = write("b/broken.json", "{not json");
  const std::string c = write("b/c.json", good);
  // This file must give no line: the four expected are three .json files from the folder and the
  // missing path.
  write("notes.md", "# not an seo input");
  const std::string missing = (dir_ / "missing.json").string();

  const auto result = runCli({"seo", "--files", dir_.string(), missing});
  // Exit code 1 because two inputs failed. Their errors stand in the output lines, so stderr stays
  // empty.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "");
  const auto out = lines(result.out);
  ASSERT_EQ(out.size(), 4u) << result.out;
  const Json single = Json::parse(runCli({"seo"}, good).out);
  // Checks the reference itself, so the comparisons below cannot pass on two equally empty
  // results.
  EXPECT_EQ(single["insights"].size(), 8u);
  EXPECT_TRUE(single["serp"].contains("desktop"));
  EXPECT_EQ(out[0], Json({{"path", a}, {"result", single}}));
  EXPECT_EQ(out[1], Json({{"path", b}, {"error", "input is not valid JSON"}}));
  EXPECT_EQ(out[2], Json({{"path", c}, {"result", single}}));
  EXPECT_EQ(out[3]["path"], missing);
  EXPECT_EQ(out[3]["error"], "cannot read the file: No such file or directory");
}

TEST_F(FilesCli, ConversionsGiveWhatASingleRunWritesAsAJsonString) {
  const std::string md = write("one.md", "# Một\n\nHai **ba**");
  const std::string html = write("page/two.htm", "<h2>Hai</h2><p>a</p>");
  write("page/skip.md", "# only md2html takes this");
  struct Case {
    std::string command, folderOrFile, path, input;
  };
  // One row names a file, the other a folder, where the .htm file is taken and skip.md is left
  // out.
  const Case cases[] = {
      {"md2html", md, md, "# Một\n\nHai **ba**"},
      {"html2md", (dir_ / "page").string(), html, "<h2>Hai</h2><p>a</p>"},
  };
  for (const Case& c : cases) {
    const auto result = runCli({c.command, "--files", c.folderOrFile});
    EXPECT_EQ(result.exitCode, 0) << c.command << ": " << result.err;
    EXPECT_EQ(lines(result.out),
              std::vector<Json>{Json({{"path", c.path}, {"result", runCli({c.command}, c.input).out}})})
        << c.command;
  }
}

// A FIFO or /dev/zero given to --files used to be read for ever, and inside a folder FIFOs,
// dangling links and links to devices were left out without a word.
TEST_F(FilesCli, OnlyRegularFilesAreReadAndEachOtherEntryGivesAnErrorLine) {
  const std::string good = R"({"title": "Huế", "focusKeyword": "huế", "content": "# Huế"})";
  const std::string article = write("folder/a.json", good);
  // All the odd entries end in .json, so their extension does not rule them out, and the letters a
  // to d fix the order of the output.
  const std::string fifo = (dir_ / "folder/b.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string dangling = (dir_ / "folder/c.json").string();
  fs::create_symlink(dir_ / "gone.json", dangling);
  const std::string device = (dir_ / "folder/d.json").string();
  fs::create_symlink("/dev/zero", device);
  const std::string big = (dir_ / "big.json").string();
  std::ofstream(big).close();
  // 64 << 20 is 67,108,864 bytes; this file is one byte over the limit.
  fs::resize_file(big, (64 << 20) + 1);  // sparse: nothing is written

  // Opening a FIFO that has no writer blocks, and /dev/zero has no end, so the time limit turns a
  // hang into a failed test.
  const auto result =
      runCli({"seo", "--files", (dir_ / "folder").string(), fifo, "/dev/zero", big}, "", std::chrono::seconds(20));
  ASSERT_FALSE(result.timedOut) << "a read never ended";
  EXPECT_EQ(result.exitCode, 1);
  const std::string notRegular = "cannot read the file: not a regular file";
  // The folder's entries come first, then the other arguments as given. The FIFO appears twice
  // because it is reached both ways; repeats are not merged.
  const std::vector<Json> expected = {
      {{"path", article}, {"result", Json::parse(runCli({"seo"}, good).out)}},
      {{"path", fifo}, {"error", notRegular}},
      {{"path", dangling}, {"error", "cannot read the file: No such file or directory"}},
      {{"path", device}, {"error", notRegular}},
      {{"path", fifo}, {"error", notRegular}},
      {{"path", "/dev/zero"}, {"error", notRegular}},
      {{"path", big}, {"error", "cannot read the file: larger than 64 MB"}},
  };
  EXPECT_EQ(lines(result.out), expected);
}

TEST_F(FilesCli, StandardInputPastTheLimitIsRefused) {
  // One byte over the limit again. Unlike an oversized file under --files, which gives exit code
  // 1, this is refused with 2.
  const auto result = runCli({"md2html"}, std::string((64 << 20) + 1, 'a'), std::chrono::seconds(60));
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "standard input is larger than 64 MB\n");
  EXPECT_TRUE(result.out.empty()) << result.out.size() << " bytes written";
}

TEST_F(FilesCli, FilesWithoutAPathIsBadUsageAndOtherCommandsDoNotTakeIt) {
  auto result = runCli({"seo", "--files"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "usage: vellora-cli seo --files PATH...\n");
  result = runCli({"wp-blocks", "--files", write("a.md", "x")});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "this command takes no arguments\n");
  // This folder was never created. A path that cannot be read is a failed input, exit code 1, not
  // bad usage.
  result = runCli({"seo", "--files", (dir_ / "empty").string() + "/"});
  EXPECT_EQ(result.exitCode, 1);
}

}  // namespace
}  // namespace vellora
