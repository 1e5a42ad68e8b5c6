// The editor's body through the command table, over a project kept in memory: what the editor
// gets on opening, what one splice stores and answers, and which changes reach it as a new
// document or a new score.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_table.h"
#include "command_test_support.h"
#include "content/markdown_to_html.h"
#include "host_services.h"
#include "project_session.h"
#include "seo/seo_score.h"
#include "storage/project_save_loop.h"

namespace vellora::host {

void registerEditorCommands(CommandTable& table, HostServices& services);

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

project::Article article(const std::string& id, const std::string& content) {
  project::Article a;
  a.id = id;
  a.title = "Trà xanh";
  a.focusKeyword = "trà xanh";
  a.content = content;
  return a;
}

class EditorCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.emitEvent = [this](const std::string& name, const Json& payload) { events_.push_back({name, payload}); };
    services_.runInBackground = [](std::function<void()> job) { job(); };
    services_.project = std::make_shared<ProjectSession>("", nullptr);
    registerEditorCommands(table_, services_);
    storage::ProjectData data;
    data.articles = {article("a1", "Trà xanh tốt."), article("a2", "Bài khác.")};
    loop_ = testing::openInMemoryProject(services_, data);
  }

  CommandOutcome call(const std::string& name, const Json& args) { return testing::callCommand(table_, name, args); }

  Json value(const std::string& name, const Json& args) {
    const CommandOutcome outcome = call(name, args);
    EXPECT_TRUE(outcome.value) << name << ": " << outcome.error;
    return outcome.value.value_or(Json());
  }

  // Opens a1 and hands over the blocks the editor made of it; returns the version.
  std::uint64_t openAndSync(const std::vector<std::string>& blocks) {
    const Json opened = value("editor_open", {{"articleId", "a1"}});
    const auto version = opened["version"].get<std::uint64_t>();
    value("editor_sync", {{"articleId", "a1"}, {"version", version}, {"blocks", blocks}});
    events_.clear();
    return version;
  }

  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, payload] : events_) names.push_back(name);
    return names;
  }

  HostServices services_;
  CommandTable table_;
  std::shared_ptr<storage::ProjectSaveLoop> loop_;
  std::vector<std::pair<std::string, Json>> events_;
};

TEST_F(EditorCommands, OpeningGivesTheStoredBodyAsHtmlWithItsScore) {
  const Json opened = value("editor_open", {{"articleId", "a1"}});
  EXPECT_EQ(opened["html"], content::MarkdownToHtml("Trà xanh tốt."));
  const seo::SeoReport expected =
      seo::ScoreArticleSeo({"Trà xanh", "", "trà xanh", {}, "Trà xanh tốt."});
  EXPECT_EQ(opened["report"], seo::toJson(expected));
  EXPECT_GT(value("editor_open", {{"articleId", "a2"}})["version"], opened["version"]);
  EXPECT_EQ(call("editor_open", {{"articleId", "gone"}}).error, kArticleMissingMessage);
  EXPECT_THAT(events_, IsEmpty());
}

TEST_F(EditorCommands, ASpliceIsStoredAsMarkdownAndNeverComesBackAsADocument) {
  const auto version = openAndSync({"<p>Trà xanh tốt.</p>"});
  const Json answer = value("editor_change", {{"articleId", "a1"}, {"version", version}, {"from", 1}, {"to", 1},
                                              {"blocks", {"<h2>Lợi ích của <mark>trà xanh</mark></h2>"}}});
  EXPECT_EQ(answer["applied"], true);
  EXPECT_EQ(answer["change"], loop_->changeCount()) << "the change a save status must reach to cover it";
  EXPECT_EQ(loop_->article("a1")->content, "Trà xanh tốt.\n\n## Lợi ích của trà xanh");
  const seo::SeoReport expected =
      seo::ScoreArticleSeo({"Trà xanh", "", "trà xanh", {}, "Trà xanh tốt.\n\n## Lợi ích của trà xanh"});
  EXPECT_EQ(answer["report"], seo::toJson(expected));
  EXPECT_THAT(eventNames(), IsEmpty()) << "the answer carries the report";
  EXPECT_GT(loop_->article("a1")->updatedAt, 0) << "stamped like any edit";
  loop_->updateArticle("a1", {{"title", "Trà xanh Thái Nguyên"}});
  EXPECT_THAT(eventNames(), ElementsAre("seo-report")) << "a change from elsewhere is reported again";
}

TEST_F(EditorCommands, ABodyWrittenElsewhereReplacesTheDocumentAndRetiresOlderSplices) {
  const auto version = openAndSync({"<p>Trà xanh tốt.</p>"});
  loop_->updateArticle("a1", {{"content", "# Trà xanh\n\nMở đầu.\n\n"}});  // as the AI writer stores it
  ASSERT_THAT(eventNames(), ElementsAre("editor-document", "seo-report"));
  const Json document = events_[0].second;
  EXPECT_EQ(document["articleId"], "a1");
  EXPECT_EQ(document["version"], version + 1);
  EXPECT_EQ(document["html"], content::MarkdownToHtml("# Trà xanh\n\nMở đầu.\n\n"));

  const Json stale = {{"articleId", "a1"}, {"version", version}, {"from", 0}, {"to", 1}, {"blocks", {"<p>x</p>"}}};
  EXPECT_EQ(value("editor_change", stale), Json({{"applied", false}}));
  EXPECT_EQ(loop_->article("a1")->content, "# Trà xanh\n\nMở đầu.\n\n");
}

TEST_F(EditorCommands, OnlyChangesOfTheOpenArticleReachTheEditor) {
  openAndSync({"<p>Trà xanh tốt.</p>"});
  loop_->updateArticle("a1", {{"title", "Trà xanh Thái Nguyên"}});
  loop_->updateArticle("a1", {{"tone", "vui"}});  // not scored
  loop_->updateArticle("a1", {{"content", "Trà xanh tốt.\n"}});  // reads as the same body
  loop_->updateArticle("a2", {{"content", "Khác hẳn."}});
  EXPECT_THAT(eventNames(), ElementsAre("seo-report", "seo-report"));

  events_.clear();
  auto restored = loop_->articles();
  restored[0].content = "Bản đã khôi phục.";
  loop_->setArticles(restored);
  EXPECT_THAT(eventNames(), ElementsAre("editor-document", "seo-report"));

  events_.clear();
  loop_->setArticles({article("a2", "Chỉ còn bài này.")});  // the open article is gone
  loop_->setArticles({article("a1", "Cùng mã, bài mới.")});
  EXPECT_THAT(events_, IsEmpty()) << "until the editor opens an article again";
}

TEST_F(EditorCommands, RefusesMalformedArguments) {
  const auto version = openAndSync({"<p>Trà xanh tốt.</p>"});
  EXPECT_THAT(call("editor_change", {{"articleId", "a1"}, {"version", version}, {"from", -1}, {"to", 1},
                                     {"blocks", Json::array()}})
                  .error,
              ::testing::HasSubstr("`from`"));
  EXPECT_THAT(call("editor_sync", {{"articleId", "a1"}, {"version", version}, {"blocks", {1}}}).error,
              ::testing::HasSubstr("`blocks`"));
  EXPECT_EQ(value("editor_change", {{"articleId", "a1"}, {"version", version}, {"from", 0}, {"to", 5},
                                    {"blocks", Json::array()}}),
            Json({{"applied", false}}));
  EXPECT_EQ(loop_->article("a1")->content, "Trà xanh tốt.");

  services_.project = std::make_shared<ProjectSession>("", nullptr);
  registerEditorCommands(table_ = CommandTable(), services_);
  EXPECT_EQ(call("editor_open", {{"articleId", "a1"}}).error, kProjectNotOpenMessage);
}

}  // namespace
}  // namespace vellora::host
