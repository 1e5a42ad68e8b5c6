/*
 * Runs the text, SEO and Word commands of vellora-cli and checks exit code, standard output and
 * standard error. Text results are compared exactly, and the SEO report is compared with the
 * scorer called directly in the test. The Word tests share a fixture that gives each of them a
 * fresh folder, because that command writes real files and prints the path it chose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/run_cli.h"
#include "project/article.h"
#include "seo/seo_score.h"
#include "text/json.h"

namespace vellora {
namespace {

using testing::runCli;

TEST(TextCli, TextCommandsWriteTheirResultExactly) {
  struct Case {
    std::vector<std::string> args;
    std::string in;
    std::string out;
  };
  // Empty input is a valid document for these commands: md2html gives an empty paragraph, and
  // docx-name falls back to a fixed name. In "SEO: 10" the colon and the space each become an
  // underscore, which gives "SEO__10", while accented letters are kept.
  const Case cases[] = {
      {{"md2html"}, "# Tiêu đề\nĐoạn **đậm**", "<h1>Tiêu đề</h1><p>Đoạn <strong>đậm</strong></p>"},
      {{"md2html"}, "", "<p></p>"},
      {{"html2md"}, "<h2>Hai</h2><ul><li><p>a</p></li></ul>\n", "## Hai\n\n- a"},
      {{"html2md"}, " ", ""},
      {{"wp-blocks"},
       "- *a*",
       "<!-- wp:list -->\n<ul class=\"wp-block-list\">\n<li><em>a</em></li>\n</ul>\n<!-- /wp:list -->"},
      {{"docx-name"}, "Hướng dẫn SEO: 10 bước!", "Hướng_dẫn_SEO__10_bước_.docx"},
      {{"docx-name"}, "", "Bai_Viet_SEO.docx"},
  };
  for (const Case& c : cases) {
    const auto result = runCli(c.args, c.in);
    EXPECT_EQ(result.exitCode, 0) << c.args[0] << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << c.args[0];
    EXPECT_EQ(result.err, "") << c.args[0];
  }
}

TEST(TextCli, SeoReportsTheScoreAsJson) {
  const Json in = {{"title", "Du lịch Đà Nẵng"},
                   {"focusKeyword", "đà nẵng"},
                   {"lsiKeywords", {"biển"}},
                   {"content", "# Du lịch Đà Nẵng\n\n## Đà Nẵng có gì\nFAQ"}};
  const auto result = runCli({"seo"}, in.dump());
  // The parsing below needs a report, so a failed run has to end the test here with its error
  // text.
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Scoring the same four values in the test shows that the command passes each of them on. The
  // fixed counts and names further down would still catch a change made in the scorer itself.
  const seo::SeoReport expected = seo::ScoreArticleSeo({.title = "Du lịch Đà Nẵng",
                                                        .focusKeyword = "đà nẵng",
                                                        .lsiKeywords = {"biển"},
                                                        .content = in["content"].get<std::string>()});
  EXPECT_EQ(Json::parse(result.out), seo::toJson(expected));
  const Json out = Json::parse(result.out);
  EXPECT_EQ(out["checklist"].size(), 9u);
  for (const char* member : {"id", "title", "passed", "weight", "points", "feedback"}) {
    EXPECT_TRUE(out["checklist"][0].contains(member)) << member;
  }
  EXPECT_EQ(out["insights"].size(), 8u);
  EXPECT_EQ(out["insights"][0]["id"], "KEYWORD_WITHOUT_MARKS");
  EXPECT_EQ(out["serp"]["desktop"]["title"]["shown"], "Du lịch Đà Nẵng");
  EXPECT_TRUE(out["serp"]["mobile"]["description"]["widthPx"].is_number());
  // Every member may be left out, and an article with nothing in it still scores 28.
  EXPECT_EQ(Json::parse(runCli({"seo"}, "{}").out)["totalScore"], 28);
}

TEST(TextCli, BadUsageAndBadInputExitTwoWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string in;
    std::string err;
  };
  // The checks go from the whole to the parts: valid JSON, then an object, then each member's
  // type. One number in lsiKeywords refuses the whole list. The docx command without a folder
  // shows its usage line, and with one it needs a complete article, so a title alone is not
  // enough.
  const Case cases[] = {
      {{"seo"}, "not json", "input is not valid JSON\n"},
      {{"seo"}, "[1]", "input must be a JSON object\n"},
      {{"seo"}, R"({"title": 5})", "title must be text\n"},
      {{"seo"}, R"({"lsiKeywords": ["a", 1]})", "lsiKeywords must be a list of text\n"},
      {{"md2html", "extra"}, "", "this command takes no arguments\n"},
      {{"docx"}, "{}", "usage: vellora-cli docx DIR\n"},
      {{"docx", "/tmp"}, R"({"title": "x"})", std::string(project::kArticleBrokenMessage) + "\n"},
  };
  for (const Case& c : cases) {
    const auto result = runCli(c.args, c.in);
    EXPECT_EQ(result.exitCode, 2) << c.in;
    EXPECT_EQ(result.err, c.err) << c.in;
    EXPECT_EQ(result.out, "") << c.in;
  }
}

class DocxCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() / ("vellora-docx-cli-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, since the tests count
    // on an empty folder.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(DocxCli, WritesUnderTheDownloadNameAndNeverReplacesAFile) {
  project::Article article = project::sampleArticle(1);
  article.title = "Bài: một";
  const std::string in = project::articleToJson(article).dump();
  { std::ofstream(dir_ / "Bài__một.docx") << "kept"; }
  // The title "Bài: một" becomes "Bài__một", and that name is already taken by the file above. The
  // first run therefore gets " (1)", and the second, which also finds the first run's file, gets "
  // (2)".
  const std::string expected[] = {"Bài__một (1).docx", "Bài__một (2).docx"};
  for (const std::string& name : expected) {
    const auto result = runCli({"docx", dir_.string()}, in);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir_ / name).string());
    // A rough lower bound that tells a real document from an empty or cut-off file.
    EXPECT_GT(std::filesystem::file_size(dir_ / name), 1000u);
  }
  std::ifstream kept(dir_ / "Bài__một.docx");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST_F(DocxCli, ALongTitleGivesAShortenedNameThatCanBeWritten) {
  project::Article article = project::sampleArticle(1);
  for (int i = 0; i < 100; ++i) article.title += "Tiêu";  // 400 characters, 500 bytes
  const std::string in = project::articleToJson(article).dump();
  for (int i = 0; i < 2; ++i) {  // the second one gets " (1)" on top
    const auto result = runCli({"docx", dir_.string()}, in);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Common file systems limit a name to 255 bytes, not characters, and size() counts bytes. The
    // shortened name must leave room for the extension and for the number added on the second run.
    EXPECT_LE(std::filesystem::path(result.out).filename().string().size(), 255u);
  }
}

// Blank content is bad input, so it exits 2 before a file is created. A folder that does not exist
// is a failure of the export itself, so it exits 1.
TEST_F(DocxCli, RefusesBlankContentAndReportsAnUnwritableFolder) {
  project::Article article = project::sampleArticle(1);
  article.content = " \n\t";
  auto result = runCli({"docx", dir_.string()}, project::articleToJson(article).dump());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err,
            "Bài viết chưa có nội dung để xuất file Word. Bạn hãy cho AI viết bài hoặc soạn thảo nội dung "
            "trước nhé.\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir_));

  result = runCli({"docx", (dir_ / "missing").string()}, project::articleToJson(project::sampleArticle(1)).dump());
  EXPECT_EQ(result.exitCode, 1);
  // Only the start is compared, because what follows the prefix depends on the cause of the
  // failure.
  EXPECT_EQ(result.err.rfind("Lỗi xuất file Word: ", 0), 0u) << result.err;
}

}  // namespace
}  // namespace vellora
