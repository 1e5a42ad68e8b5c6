#include <gtest/gtest.h>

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
    dir_ = fs::temp_directory_path() / ("vellora-files-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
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
  write("notes.md", "# not an seo input");
  const std::string missing = (dir_ / "missing.json").string();

  const auto result = runCli({"seo", "--files", dir_.string(), missing});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "");
  const auto out = lines(result.out);
  ASSERT_EQ(out.size(), 4u) << result.out;
  const Json single = Json::parse(runCli({"seo"}, good).out);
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
  const Case cases[] = {
      {"md2html", md, md, "# Một\n\nHai **ba**"},
      {"html2md", (dir_ / "page").string(), html, "<h2>Hai</h2><p>a</p>"},
  };
  for (const Case& c : cases) {
    const auto result = runCli({c.command, "--files", c.folderOrFile});
    EXPECT_EQ(result.exitCode, 0) << c.command << ": " << result.err;
    EXPECT_EQ(lines(result.out), std::vector<Json>{Json({{"path", c.path}, {"result", runCli({c.command}, c.input).out}})})
        << c.command;
  }
}

TEST_F(FilesCli, FilesWithoutAPathIsBadUsageAndOtherCommandsDoNotTakeIt) {
  auto result = runCli({"seo", "--files"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "usage: vellora-cli seo --files PATH...\n");
  result = runCli({"wp-blocks", "--files", write("a.md", "x")});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err, "this command takes no arguments\n");
  result = runCli({"seo", "--files", (dir_ / "empty").string() + "/"});
  EXPECT_EQ(result.exitCode, 1);
}

}  // namespace
}  // namespace vellora
