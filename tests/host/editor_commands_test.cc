// The editor's commands through the command table, over a project kept in memory: one splice
// from the page to the store and back, and the arguments refused. What the session itself
// does (opening, later versions, which changes reach the editor) is tested in
// tests/core/editing/editor_session_test.cc.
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

// Title and keyword are the same for each article, and the expected SEO report below repeats them,
// so a change here must be made there too.
project::Article article(const std::string& id, const std::string& content) {
  return testing::testArticle(id, "Trà xanh", content, "trà xanh");
}

// Keeps the save loop that the commands write through, so a test can compare what a command
// answered with what the store now holds.
class EditorCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the project opens. Jobs run inline as well, so events raised by such a job
    // are in events_ before the call returns.
    services_.emitEvent = [this](const std::string& name, const Json& payload) { events_.push_back({name, payload}); };
    services_.runInBackground = [](std::function<void()> job) { job(); };
    // Set before registration so that the commands and openInMemoryProject use the same session;
    // the latter creates one only when none is there.
    services_.project = std::make_shared<ProjectSession>("", nullptr);
    registerEditorCommands(table_, services_);
    storage::ProjectData data;
    data.articles = {article("a1", "Trà xanh tốt."), article("a2", "Bài khác.")};
    loop_ = testing::openInMemoryProject(services_, data);
  }

  CommandOutcome call(const std::string& name, const Json& args) { return testing::callCommand(table_, name, args); }

  // For calls that should succeed. A refusal is reported with its error text but does not stop the
  // test, which goes on with a JSON null.
  Json value(const std::string& name, const Json& args) {
    const CommandOutcome outcome = call(name, args);
    EXPECT_TRUE(outcome.value) << name << ": " << outcome.error;
    return outcome.value.value_or(Json());
  }

  // Opens a1 and hands over the blocks the editor made of it; returns the version.
  std::uint64_t openAndSync(const std::vector<std::string>& blocks) {
    const Json opened = value("editor_open", {{"articleId", "a1"}});
    // The version given on opening goes with the sync, and tests pass it on with each later
    // change.
    const auto version = opened["version"].get<std::uint64_t>();
    value("editor_sync", {{"articleId", "a1"}, {"version", version}, {"blocks", blocks}});
    // Forgets what opening and syncing emitted, so a test sees only the events of its own steps.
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

TEST_F(EditorCommands, ASpliceIsStoredAsMarkdownAndNeverComesBackAsADocument) {
  const auto version = openAndSync({"<p>Trà xanh tốt.</p>"});
  // An empty range is an insertion: from 1 to 1 removes nothing and puts the heading after block
  // 0. The stored text becomes the old paragraph, a blank line and a "##" line, with the mark tags
  // gone but their words kept.
  const Json answer = value("editor_change", {{"articleId", "a1"},
                                              {"version", version},
                                              {"from", 1},
                                              {"to", 1},
                                              {"blocks", {"<h2>Lợi ích của <mark>trà xanh</mark></h2>"}}});
  EXPECT_EQ(answer["applied"], true);
  EXPECT_EQ(answer["change"], loop_->changeCount()) << "the change a save status must reach to cover it";
  EXPECT_EQ(loop_->article("a1")->content, "Trà xanh tốt.\n\n## Lợi ích của trà xanh");
  // Scored separately from the Markdown the store should now hold, so the answer's report must
  // describe the text after the splice and not the one before it.
  const seo::SeoReport expected =
      seo::ScoreArticleSeo({"Trà xanh", "", "trà xanh", {}, "Trà xanh tốt.\n\n## Lợi ích của trà xanh"});
  EXPECT_EQ(answer["report"], seo::toJson(expected));
  EXPECT_THAT(eventNames(), IsEmpty()) << "the answer carries the report";
  EXPECT_GT(loop_->article("a1")->updatedAt, 0) << "stamped like any edit";
  // Goes straight to the save loop, past the editor's commands. No answer can carry the new report
  // here, so it must arrive as an event, and as the only one.
  loop_->updateArticle("a1", {{"title", "Trà xanh Thái Nguyên"}});
  EXPECT_THAT(eventNames(), ElementsAre("seo-report")) << "a change from elsewhere is reported again";
}

TEST_F(EditorCommands, RefusesMalformedArguments) {
  const auto version = openAndSync({"<p>Trà xanh tốt.</p>"});
  // A negative index is refused as an argument, with the field named in the error, before any
  // question of whether it fits the document.
  EXPECT_THAT(call("editor_change",
                   {{"articleId", "a1"}, {"version", version}, {"from", -1}, {"to", 1}, {"blocks", Json::array()}})
                  .error,
              ::testing::HasSubstr("`from`"));
  // The list is well formed but holds a number where a block's HTML text belongs.
  EXPECT_THAT(call("editor_sync", {{"articleId", "a1"}, {"version", version}, {"blocks", {1}}}).error,
              ::testing::HasSubstr("`blocks`"));
  // These arguments are valid in form, but 0 to 5 reaches past the single synced block. That is an
  // ordinary result with applied false, not an error, and the check after it makes sure the stored
  // text did not change.
  EXPECT_EQ(value("editor_change",
                  {{"articleId", "a1"}, {"version", version}, {"from", 0}, {"to", 5}, {"blocks", Json::array()}}),
            Json({{"applied", false}}));
  EXPECT_EQ(loop_->article("a1")->content, "Trà xanh tốt.");

  // Swaps in a session that was never opened. The table is replaced as well, because adding the
  // same command names to the old one would throw std::logic_error.
  services_.project = std::make_shared<ProjectSession>("", nullptr);
  registerEditorCommands(table_ = CommandTable(), services_);
  EXPECT_EQ(call("editor_open", {{"articleId", "a1"}}).error, kProjectNotOpenMessage);
}

}  // namespace
}  // namespace vellora::host
