// The article open in the editor, over a save loop kept in memory: what the editor gets on
// opening, what one splice stores and answers, and which changes reach it as a new document or
// a new score.
#include "editing/editor_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/markdown_to_html.h"
#include "seo/seo_score.h"
#include "storage/project_save_loop.h"
#include "support/fixtures.h"
#include "text/user_error.h"

namespace vellora::editing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Title and keyword are the same for each article, so a test can work out the expected score from
// the body alone.
project::Article article(const std::string& id, const std::string& content) {
  return testing::testArticle(id, "Trà xanh", content, "trà xanh");
}

class EditorSessionTest : public ::testing::Test {
 protected:
  // The session comes first, because the loop is given a listener made from it. Events from the
  // session are recorded in the order in which they arrive.
  EditorSessionTest()
      : session_(std::make_shared<EditorSession>([this](const std::string& name, const Json& payload) {
          events_.push_back({name, payload});
        })) {
    storage::ProjectData data;
    data.articles = {article("a1", "Trà xanh tốt."), article("a2", "Bài khác.")};
    storage::ProjectSaveLoop::Writers writers;
    // Nothing is written anywhere: both writers stand in for the store, and the snapshot one
    // answers with the number after the one it was handed.
    writers.writeGeminiSection = [](const Json&) {};
    writers.writeSnapshot = [](const storage::ProjectData&, std::uint64_t expected, bool,
                               const storage::ChangedArticles&) { return expected + 1; };
    loop_ = std::make_unique<storage::ProjectSaveLoop>(std::move(data), 0, std::move(writers),
                                                       EditorSession::listenerFor(session_));
  }

  // Opens a1 and hands over the blocks the editor made of it; returns the version.
  std::uint64_t openAndSync(const std::vector<std::string>& blocks) {
    // The version returned on opening has to be quoted in sync and in each later change.
    const Json opened = session_->open(*loop_, "a1");
    const auto version = opened["version"].get<std::uint64_t>();
    // A splice addresses blocks by position, so the session needs the editor's list of them before
    // the first change.
    session_->sync("a1", version, blocks);
    // Leaves only the events that the test itself causes.
    events_.clear();
    return version;
  }

  // Keeps arrival order, so ElementsAre checks the sequence and the number of events together.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, payload] : events_) names.push_back(name);
    return names;
  }

  // Declared first and so destroyed last: the session's callback writes into it. The loop below
  // goes first, while the session that its listener was made from still exists.
  std::vector<std::pair<std::string, Json>> events_;
  std::shared_ptr<EditorSession> session_;
  std::unique_ptr<storage::ProjectSaveLoop> loop_;
};

TEST_F(EditorSessionTest, OpeningGivesTheStoredBodyAsHtmlWithItsScore) {
  const Json opened = session_->open(*loop_, "a1");
  EXPECT_EQ(opened["html"], content::MarkdownToHtml("Trà xanh tốt."));
  // The score worked out directly from the fields, to show that the session adds nothing of its
  // own.
  const seo::SeoReport expected = seo::ScoreArticleSeo({"Trà xanh", "", "trà xanh", {}, "Trà xanh tốt."});
  EXPECT_EQ(opened["report"], seo::toJson(expected));
  // Opening another article gives a higher version, so a splice meant for the earlier document
  // cannot pass for a current one.
  EXPECT_GT(session_->open(*loop_, "a2")["version"], opened["version"]);
  // Caught by hand so that the message can be compared too; ADD_FAILURE covers the case where
  // nothing is thrown.
  try {
    session_->open(*loop_, "gone");
    ADD_FAILURE() << "opened an article that is not there";
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), project::kArticleMissingMessage);
  }
  // Opening answers through its return value alone.
  EXPECT_THAT(events_, IsEmpty());
}

TEST_F(EditorSessionTest, ASpliceIsStoredAsMarkdownAndNeverComesBackAsADocument) {
  const auto version = openAndSync({"<p>Trà xanh tốt.</p>"});
  // Position 1 is just past the only block, so the heading lands after the paragraph. The mark
  // element has no Markdown form here and only its text is stored.
  const Json answer = session_->change(*loop_, "a1", version, 1, 1, {"<h2>Lợi ích của <mark>trà xanh</mark></h2>"});
  EXPECT_EQ(answer["applied"], true);
  EXPECT_EQ(answer["change"], loop_->changeCount()) << "the change a save status must reach to cover it";
  EXPECT_EQ(loop_->article("a1")->content, "Trà xanh tốt.\n\n## Lợi ích của trà xanh");
  const seo::SeoReport expected =
      seo::ScoreArticleSeo({"Trà xanh", "", "trà xanh", {}, "Trà xanh tốt.\n\n## Lợi ích của trà xanh"});
  EXPECT_EQ(answer["report"], seo::toJson(expected));
  EXPECT_THAT(eventNames(), IsEmpty()) << "the answer carries the report";
  EXPECT_GT(loop_->article("a1")->updatedAt, 0) << "stamped like any edit";
  // The body is unchanged, so only the score is sent and the document stays as it is.
  loop_->updateArticle("a1", {{"title", "Trà xanh Thái Nguyên"}});
  EXPECT_THAT(eventNames(), ElementsAre("seo-report")) << "a change from elsewhere is reported again";
}

TEST_F(EditorSessionTest, ABodyWrittenElsewhereReplacesTheDocumentAndRetiresOlderSplices) {
  const auto version = openAndSync({"<p>Trà xanh tốt.</p>"});
  loop_->updateArticle("a1", {{"content", "# Trà xanh\n\nMở đầu.\n\n"}});  // as the AI writer stores it
  // Fatal on purpose, since the next line reads the first event.
  ASSERT_THAT(eventNames(), ElementsAre("editor-document", "seo-report"));
  const Json document = events_[0].second;
  EXPECT_EQ(document["articleId"], "a1");
  // A replaced document moves the version on by one, which is what makes splices against the old
  // one recognisable.
  EXPECT_EQ(document["version"], version + 1);
  EXPECT_EQ(document["html"], content::MarkdownToHtml("# Trà xanh\n\nMở đầu.\n\n"));

  // The whole answer is compared: a refused splice carries neither a report nor a change number.
  // The stored body below must be untouched.
  EXPECT_EQ(session_->change(*loop_, "a1", version, 0, 1, {"<p>x</p>"}), Json({{"applied", false}}));
  EXPECT_EQ(loop_->article("a1")->content, "# Trà xanh\n\nMở đầu.\n\n");
}

// Of the four updates, two lead to a report: the new title and the body with an added line feed.
// That second one sends no document because it reads the same. The tone and the other article lead
// to nothing.
TEST_F(EditorSessionTest, OnlyChangesOfTheOpenArticleReachTheEditor) {
  openAndSync({"<p>Trà xanh tốt.</p>"});
  loop_->updateArticle("a1", {{"title", "Trà xanh Thái Nguyên"}});
  loop_->updateArticle("a1", {{"tone", "vui"}});                 // not scored
  loop_->updateArticle("a1", {{"content", "Trà xanh tốt.\n"}});  // reads as the same body
  loop_->updateArticle("a2", {{"content", "Khác hẳn."}});
  EXPECT_THAT(eventNames(), ElementsAre("seo-report", "seo-report"));

  events_.clear();
  // auto drops any reference, so this is a copy, and the loop sees the edit only when setArticles
  // hands the list back.
  auto restored = loop_->articles();
  restored[0].content = "Bản đã khôi phục.";
  loop_->setArticles(restored);
  EXPECT_THAT(eventNames(), ElementsAre("editor-document", "seo-report"));

  events_.clear();
  // The order matters: the first list lacks a1 and so ends its being open. When an article with
  // the same id returns in the second list it counts as unopened, even though its body differs.
  loop_->setArticles({article("a2", "Chỉ còn bài này.")});  // the open article is gone
  loop_->setArticles({article("a1", "Cùng mã, bài mới.")});
  EXPECT_THAT(events_, IsEmpty()) << "until the editor opens an article again";
}

}  // namespace
}  // namespace vellora::editing
