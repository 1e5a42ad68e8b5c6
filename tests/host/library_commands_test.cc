// The library's commands through the command table, on a project kept in memory: the article
// operations, the figures that follow each change, and the audit checklist of any article.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "command_harness.h"
#include "command_test_support.h"
#include "project_session.h"
#include "seo/library_figures.h"
#include "seo/seo_score.h"
#include "text/user_error.h"

namespace vellora::host {

void registerLibraryCommands(CommandTable& table, HostServices& services);

namespace {

project::Article article(const std::string& id, const std::string& keyword, const std::string& content) {
  return testing::testArticle(id, "Hướng dẫn " + keyword, content, keyword);
}

class LibraryCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    h.services.project = std::make_shared<ProjectSession>("", nullptr);
    registerLibraryCommands(h.table, h.services);
    storage::ProjectData data;
    data.articles = {article("art-1", "trà xanh", "## trà xanh\n\nTrà xanh tốt."), article("art-2", "cà phê", "")};
    storage::ProjectSaveLoop::Writers writers;
    writers.writeGeminiSection = [](const Json&) {};
    writers.writeSnapshot = [this](const storage::ProjectData&, std::uint64_t expected, bool checkpoint,
                                   const storage::ChangedArticles&) {
      if (checkpoint && failCheckpoints) throw UserError("Không thể lưu dữ liệu.");
      return expected + 1;
    };
    loop = h.services.project->open(std::move(data), 0, std::move(writers));
  }

  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const auto& a : loop->articles()) out.push_back(a.id);
    return out;
  }

  testing::CommandHarness h;
  std::shared_ptr<storage::ProjectSaveLoop> loop;
  bool failCheckpoints = false;
};

TEST_F(LibraryCommands, NewArticlesGoToTheFrontWithIdsUniqueWithinOneMillisecond) {
  std::set<std::string> made;
  for (int i = 0; i < 3; ++i) {
    const CommandOutcome created = h.call("project_new_article");
    ASSERT_TRUE(created.value) << created.error;
    const Json& a = (*created.value)["article"];
    EXPECT_EQ(a["contentType"], "blog");
    EXPECT_EQ(a["title"], "");
    EXPECT_EQ(ids().front(), a["id"]);
    made.insert(a["id"].get<std::string>());
  }
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(loop->articles().size(), 5u);
  const auto summaries = h.eventsNamed("library-summary");
  ASSERT_EQ(summaries.size(), 3u);
  EXPECT_EQ(summaries.back()["totals"]["articleCount"], 5);
}

TEST_F(LibraryCommands, ADuplicateIsACopyAtTheFront) {
  const CommandOutcome copy = h.call("project_duplicate_article", {{"id", "art-2"}});
  ASSERT_TRUE(copy.value) << copy.error;
  EXPECT_EQ((*copy.value)["article"]["title"], "Hướng dẫn cà phê (Bản sao)");
  EXPECT_EQ((*copy.value)["article"]["focusKeyword"], "cà phê");
  EXPECT_EQ(ids().front(), (*copy.value)["article"]["id"]);
  EXPECT_NE(ids().front(), "art-2");

  EXPECT_EQ(h.call("project_duplicate_article", {{"id", "gone"}}).error, "Không tìm thấy bài viết.");
  EXPECT_THAT(h.call("project_duplicate_article", Json::object()).error, ::testing::HasSubstr("id"));
}

TEST_F(LibraryCommands, ADeleteNeedsItsCheckpointFirst) {
  failCheckpoints = true;
  EXPECT_EQ(h.call("project_delete_article", {{"id", "art-1"}}).error,
            "Chưa thể lưu bản dự phòng. Chưa xóa bài viết; hãy tải bản sao lưu và thử lại.");
  EXPECT_THAT(ids(), ::testing::ElementsAre("art-1", "art-2"));

  failCheckpoints = false;
  EXPECT_EQ(h.call("project_delete_article", {{"id", "art-1"}}).value, Json(nullptr));
  EXPECT_THAT(ids(), ::testing::ElementsAre("art-2"));
  EXPECT_EQ(h.call("project_delete_article", {{"id", "art-2"}}).value, Json(nullptr));
  EXPECT_TRUE(ids().empty());
  EXPECT_EQ(
      h.eventsNamed("library-summary").back()["totals"],
      Json(
          {{"articleCount", 0}, {"averageScore", 0}, {"totalWords", 0}, {"excellentCount", 0}, {"needsWorkCount", 0}}));
}

TEST_F(LibraryCommands, TheSummaryComesInOneCallAndFollowsEachEdit) {
  const CommandOutcome summary = h.call("library_summary");
  ASSERT_TRUE(summary.value) << summary.error;
  const Json& figures = (*summary.value)["figures"];
  ASSERT_EQ(figures.size(), 2u);
  const project::Article first = *loop->article("art-1");
  EXPECT_EQ(
      figures[0],
      Json({{"id", "art-1"},
            {"seoScore", seo::ScoreArticleSeo({first.title, "", first.focusKeyword, {}, first.content}).totalScore},
            {"wordCount", 5}}));
  EXPECT_EQ(figures[1]["wordCount"], 0);
  EXPECT_EQ((*summary.value)["totals"]["totalWords"], 5);

  loop->updateArticle("art-2", {{"content", "cà phê sữa đá ngon"}});
  const CommandOutcome after = h.call("library_summary");  // answered once the edit is counted
  EXPECT_EQ((*after.value)["totals"]["totalWords"], 10);
  const auto changed = h.eventsNamed("article-figures");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]["figures"]["id"], "art-2");
  EXPECT_EQ(changed[0]["figures"]["wordCount"], 5);
  EXPECT_EQ(changed[0]["totals"]["totalWords"], 10);

  loop->updateArticle("art-2", {{"tone", "Thân thiện"}});
  h.call("library_summary");
  EXPECT_EQ(h.eventsNamed("article-figures").size(), 1u) << "a field outside the score changes no figure";
}

TEST_F(LibraryCommands, TheAuditChecklistOfAnyArticle) {
  const CommandOutcome report = h.call("article_seo_report", {{"articleId", "art-2"}});
  ASSERT_TRUE(report.value) << report.error;
  const project::Article second = *loop->article("art-2");
  EXPECT_EQ(*report.value, seo::toJson(seo::ScoreArticleSeo({second.title, "", second.focusKeyword, {}, ""})));
  EXPECT_EQ((*report.value)["checklist"].size(), 9u);
  EXPECT_EQ(h.call("article_seo_report", {{"articleId", "gone"}}).value, Json(nullptr));
}

TEST_F(LibraryCommands, SearchFindsArticlesWithOrWithoutMarksAfterTheEditsBeforeIt) {
  const auto matches = [&](const std::string& query) {
    return (*h.call("library_search", {{"query", query}}).value)["matches"];
  };
  EXPECT_EQ(matches("tra xanh"), Json::parse(R"([{"id": "art-1", "exact": false}])"));
  EXPECT_EQ(matches("CÀ PHÊ"), Json::parse(R"([{"id": "art-2", "exact": true}])"));
  loop->updateArticle("art-2", {{"title", "Trà đá"}});
  EXPECT_EQ(matches("tra"), Json::parse(R"([{"id": "art-1", "exact": false}, {"id": "art-2", "exact": false}])"));
  EXPECT_EQ(h.call("library_search", {{"query", 5}}).error, "`query` must be text");
}

}  // namespace
}  // namespace vellora::host
