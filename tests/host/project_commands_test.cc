// The project commands that replace the library (the reset to the sample article), undo a
// replacement, and decide a close request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_test_support.h"
#include "project/article.h"

namespace vellora::host {

void registerProjectCommands(CommandTable& table, HostServices& services);

namespace {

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

class ProjectCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.emitEvent = [](const std::string&, const Json&) {};
    testing::runJobsAtOnce(services_);
    services_.project = std::make_shared<ProjectSession>("", nullptr);
    registerProjectCommands(table_, services_);
  }

  HostServices services_;
  CommandTable table_;
};

TEST_F(ProjectCommands, ResetLeavesTheSampleArticleAloneAfterACheckpoint) {
  const auto loop = testing::openInMemoryProject(services_, twoArticles());
  const CommandOutcome outcome = testing::callCommand(table_, "project_reset_sample", Json::object());
  ASSERT_TRUE(outcome.value) << outcome.error;
  EXPECT_EQ(*outcome.value, Json({{"activeArticleId", "vellora-onboarding-guide"}}));
  const auto articles = loop->articles();
  ASSERT_EQ(articles.size(), 1u);
  EXPECT_EQ(articles[0].id, "vellora-onboarding-guide");
  EXPECT_EQ(articles[0].content, project::sampleArticle(0).content);
}

TEST_F(ProjectCommands, ResetChangesNothingWhenTheCheckpointFails) {
  const auto loop = testing::openInMemoryProject(services_, twoArticles(), "Không đủ dung lượng để lưu bài viết.");
  EXPECT_EQ(testing::callCommand(table_, "project_reset_sample", Json::object()).error,
            "Chưa thể lưu bản dự phòng. Hãy tải bản sao lưu trước khi đặt lại dữ liệu.");
  EXPECT_EQ(loop->articles().size(), 2u);
}

TEST_F(ProjectCommands, AnUndoPutsTheReplacedArticleBackOnce) {
  const auto loop = testing::openInMemoryProject(services_, twoArticles());
  const project::Article before = *loop->article("a1");
  const auto replaced = services_.project->requireReplacements()->replaceArticle(
      "a1", [](const project::Article&) { return Json{{"content", "Bản viết lại."}}; });
  ASSERT_TRUE(replaced);
  const Json undo = {{"undoId", replaced->undoId}};
  EXPECT_EQ(testing::callCommand(table_, "project_undo_replacement", undo).value, Json({{"articleId", "a1"}}));
  EXPECT_EQ(*loop->article("a1"), before);
  EXPECT_EQ(testing::callCommand(table_, "project_undo_replacement", undo).error, storage::kUndoGoneMessage);
  EXPECT_EQ(testing::callCommand(table_, "project_undo_replacement", {{"undoId", "1"}}).error,
            "`undoId` must be a whole number");
}

TEST_F(ProjectCommands, ACloseWhileTheAiWritesAsksAndTheAnswerStopsTheRun) {
  const auto loop = testing::openInMemoryProject(services_, twoArticles());
  loop->setAiWriting(true, [&loop] { loop->setAiWriting(false); });
  EXPECT_EQ(testing::callCommand(table_, "project_close_request", Json::object()).value,
            Json({{"destroy", false}, {"askStopWriting", true}}));
  EXPECT_TRUE(loop->aiWriting()) << "asking changes nothing";
  EXPECT_EQ(loop->status().status, "saved");
  EXPECT_EQ(testing::callCommand(table_, "project_close_request", {{"stopWriting", true}}).value,
            Json({{"destroy", true}, {"askStopWriting", false}}));
  EXPECT_FALSE(loop->aiWriting());
}

}  // namespace
}  // namespace vellora::host
