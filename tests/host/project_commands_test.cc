// The project commands that replace the library (the reset to the sample article), undo a
// replacement, and decide a close request; and the article events the page's mirror follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_test_support.h"
#include "project/article.h"
#include "text/utf16.h"

namespace vellora::host {

// Declared here by hand, outside the unnamed namespace: inside it this would name a different
// function, local to this file, and linking would fail.
void registerProjectCommands(CommandTable& table, HostServices& services);

namespace {

// Both articles have the same body and differ only in their id, so a test can tell them apart only
// by id.
storage::ProjectData twoArticles() {
  storage::ProjectData data;
  for (const char* id : {"a1", "a2"}) {
    project::Article a;
    a.id = id;
    a.content = "Bài của tôi.";
    data.articles.push_back(a);
  }
  return data;
}

// Each test opens its own project through openInMemoryProject, after SetUp has registered the
// commands on a session that has none yet. The commands must therefore look the project up when
// they are called.
class ProjectCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.emitEvent = [](const std::string&, const Json&) {};
    testing::runJobsAtOnce(services_);
    services_.project = std::make_shared<ProjectSession>("", nullptr);
    registerProjectCommands(table_, services_);
  }

  // Members are destroyed in reverse order, so the table goes before the services its commands
  // were registered with.
  HostServices services_;
  CommandTable table_;
};

// What the page does with an article change: the members, and the body's splice in UTF-16.
Json applied(Json held, const Json& change) {
  // A null means that the member is gone from the article, not that it holds null; members that
  // are not named keep their value.
  for (const auto& [key, value] : change["changes"].items()) {
    if (value.is_null()) {
      held.erase(key);
    } else {
      held[key] = value;
    }
  }
  if (change.contains("content")) {
    // The splice counts UTF-16 units, as the page's strings do. 𝔸 is two units but four bytes in
    // UTF-8, so applying the offsets to the UTF-8 text would cut in the wrong place.
    std::u16string body = text::toUtf16(held["content"].get<std::string>());
    const auto& splice = change["content"];
    // An offset past the end of the held body throws, so a splice built from another text can fail
    // here instead of quietly giving a wrong body.
    body.replace(splice["at"].get<std::size_t>(), splice["remove"].get<std::size_t>(),
                 text::toUtf16(splice["insert"].get<std::string>()));
    held["content"] = text::toUtf8(body);
  }
  return held;
}

TEST_F(ProjectCommands, TheArticleLastSentChangesByItsChangedMembersAndABodySplice) {
  std::vector<std::pair<std::string, Json>> events;
  services_.emitEvent = [&events](const std::string& name, const Json& payload) {
    // Other events are left out so that events.back() is the latest article event and nothing
    // else.
    if (name.starts_with("project-article")) events.emplace_back(name, payload);
  };
  // A fresh table, registered once the recording callback is in place; the fixture's own was
  // registered with the one that drops events.
  CommandTable table;
  registerProjectCommands(table, services_);
  const auto loop = testing::openInMemoryProject(services_, twoArticles());

  ASSERT_TRUE(loop->updateArticle("a1", {{"content", "Tiếng Việt 𝔸 rồi."}, {"featuredImage", "x.png"}}));
  ASSERT_EQ(events.back().first, "project-article");  // the first change of it goes whole
  Json held = events.back().second["article"];
  // The edits build on each other: an insertion after a surrogate pair, a change that leaves the
  // body alone while removing a member, a cut, an emptied body, and a body grown from nothing to
  // 𝔸𝔸, which is 4 units long.
  for (const Json& edit :
       {Json{{"content", "Tiếng Việt 𝔸 nhé rồi."}}, Json{{"title", "Mới"}, {"featuredImage", nullptr}},
        Json{{"content", "Tiếng 𝔸"}}, Json{{"content", ""}}, Json{{"content", "𝔸𝔸"}}}) {
    ASSERT_TRUE(loop->updateArticle("a1", edit));
    const auto& [name, change] = events.back();
    ASSERT_EQ(name, "project-article-changes");
    // The base names the state the change was made from, so it is compared with the held copy
    // before the change is applied to it. For the last edit its length is 0, as the body was
    // empty.
    EXPECT_EQ(change["base"], Json({{"updatedAt", held["updatedAt"]},
                                    {"length", text::toUtf16(held["content"].get<std::string>()).size()}}));
    // The body travels as a splice beside the changes, never whole among them.
    EXPECT_FALSE(change["changes"].contains("content"));
    held = applied(held, change);
    // Comparing the whole article means that a member changed as a side effect, such as updatedAt,
    // has to be in the event too.
    EXPECT_EQ(held, Json(*loop->article("a1"))) << edit;
  }

  ASSERT_TRUE(loop->updateArticle("a2", {{"title", "Khác"}}));
  EXPECT_EQ(events.back().first, "project-article");  // another article goes whole
  // The list goes back unchanged, yet it ends the run of differences: a2 was the article last
  // sent, and still its next change goes whole.
  loop->setArticles(loop->articles());
  ASSERT_TRUE(loop->updateArticle("a2", {{"title", "Lại"}}));
  EXPECT_EQ(events.back().first, "project-article");  // and so after the whole list

  EXPECT_EQ(testing::callCommand(table, "project_article", {{"id", "a2"}}).value,
            Json({{"article", *loop->article("a2")}}));
  // An unknown id is answered with a null article, not with an error.
  EXPECT_EQ(testing::callCommand(table, "project_article", {{"id", "zz"}}).value, Json({{"article", nullptr}}));
}

TEST_F(ProjectCommands, ResetLeavesTheSampleArticleAloneAfterACheckpoint) {
  const auto loop = testing::openInMemoryProject(services_, twoArticles());
  const CommandOutcome outcome = testing::callCommand(table_, "project_reset_sample", Json::object());
  ASSERT_TRUE(outcome.value) << outcome.error;
  EXPECT_EQ(*outcome.value, Json({{"activeArticleId", "vellora-onboarding-guide"}}));
  // Read from the loop and not from the reply, so the replacement itself is checked: both earlier
  // articles are gone.
  const auto articles = loop->articles();
  ASSERT_EQ(articles.size(), 1u);
  EXPECT_EQ(articles[0].id, "vellora-onboarding-guide");
  EXPECT_EQ(articles[0].content, project::sampleArticle(0).content);
}

TEST_F(ProjectCommands, ResetChangesNothingWhenTheCheckpointFails) {
  // The text given here is not the one the command answers with: the page gets a sentence about
  // the backup and the reset, not the storage failure. Both articles must still be there.
  const auto loop = testing::openInMemoryProject(services_, twoArticles(), "Không đủ dung lượng để lưu bài viết.");
  EXPECT_EQ(testing::callCommand(table_, "project_reset_sample", Json::object()).error,
            "Chưa thể lưu bản dự phòng. Hãy tải bản sao lưu trước khi đặt lại dữ liệu.");
  EXPECT_EQ(loop->articles().size(), 2u);
}

TEST_F(ProjectCommands, AnUndoPutsTheReplacedArticleBackOnce) {
  const auto loop = testing::openInMemoryProject(services_, twoArticles());
  // A copy taken before the replacement; the undo has to bring back every compared member, not
  // just the body.
  const project::Article before = *loop->article("a1");
  // The callback returns only the members to change, and the result carries the undoId that the
  // undo command needs.
  const auto replaced = services_.project->requireReplacements()->replaceArticle("a1", [](const project::Article&) {
    return Json{{"content", "Bản viết lại."}};
  });
  ASSERT_TRUE(replaced);
  const Json undo = {{"undoId", replaced->undoId}};
  EXPECT_EQ(testing::callCommand(table_, "project_undo_replacement", undo).value, Json({{"articleId", "a1"}}));
  EXPECT_EQ(*loop->article("a1"), before);
  // An undoId works once: the same number sent again is answered as gone, so a repeated undo
  // cannot overwrite later edits.
  EXPECT_EQ(testing::callCommand(table_, "project_undo_replacement", undo).error, storage::kUndoGoneMessage);
  // A number in quotes is refused for its type, with a different error from an id that is no
  // longer known.
  EXPECT_EQ(testing::callCommand(table_, "project_undo_replacement", {{"undoId", "1"}}).error,
            "`undoId` must be a whole number");
}

TEST_F(ProjectCommands, ACloseWhileTheAiWritesAsksAndTheAnswerStopsTheRun) {
  const auto loop = testing::openInMemoryProject(services_, twoArticles());
  // The second argument is what stops the run; here it just clears the writing flag, as a run does
  // when it ends.
  loop->setAiWriting(true, [&loop] { loop->setAiWriting(false); });
  // Without stopWriting the answer tells the page to keep the window and ask, and the run goes on.
  EXPECT_EQ(testing::callCommand(table_, "project_close_request", Json::object()).value,
            Json({{"destroy", false}, {"askStopWriting", true}}));
  EXPECT_TRUE(loop->aiWriting()) << "asking changes nothing";
  EXPECT_EQ(loop->status().status, "saved");
  // With the user's consent the same command stops the run and allows the close in one call, so
  // the page need not ask again.
  EXPECT_EQ(testing::callCommand(table_, "project_close_request", {{"stopWriting", true}}).value,
            Json({{"destroy", true}, {"askStopWriting", false}}));
  EXPECT_FALSE(loop->aiWriting());
}

}  // namespace
}  // namespace vellora::host
