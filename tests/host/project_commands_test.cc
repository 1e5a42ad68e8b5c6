// The project commands that replace the library: the reset to the sample article.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_test_support.h"
#include "project/article.h"

namespace vellora::host {

// Declared by hand instead of through a header, so the signature must match the definition or the
// test program will not link.
void registerProjectCommands(CommandTable& table, HostServices& services);

namespace {

// Neither id is the sample's, so a reset that added the sample without removing these would show
// up in the article count.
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

class ResetToSample : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.emitEvent = [](const std::string&, const Json&) {};
    testing::runJobsAtOnce(services_);
    services_.project = std::make_shared<ProjectSession>("", nullptr);
    registerProjectCommands(table_, services_);
  }

  // Members are destroyed in reverse order: the table goes first, while the services its commands
  // were registered with still exist.
  HostServices services_;
  CommandTable table_;
};

TEST_F(ResetToSample, LeavesTheSampleArticleAloneAfterACheckpoint) {
  const auto loop = testing::openInMemoryProject(services_, twoArticles());
  const CommandOutcome outcome = testing::callCommand(table_, "project_reset_sample", Json::object());
  // Must be an ASSERT, because the next line dereferences the value.
  ASSERT_TRUE(outcome.value) << outcome.error;
  EXPECT_EQ(*outcome.value, Json({{"activeArticleId", "vellora-onboarding-guide"}}));
  const auto articles = loop->articles();
  ASSERT_EQ(articles.size(), 1u);
  EXPECT_EQ(articles[0].id, "vellora-onboarding-guide");
  EXPECT_EQ(articles[0].content, project::sampleArticle(0).content);
}

TEST_F(ResetToSample, ChangesNothingWhenTheCheckpointFails) {
  // The last argument is the error that saving reports. The page does not get that text but the
  // command's own sentence, which asks the user to download a backup first.
  const auto loop = testing::openInMemoryProject(services_, twoArticles(), "Không đủ dung lượng để lưu bài viết.");
  EXPECT_EQ(testing::callCommand(table_, "project_reset_sample", Json::object()).error,
            "Chưa thể lưu bản dự phòng. Hãy tải bản sao lưu trước khi đặt lại dữ liệu.");
  // Both articles survive, which shows that the checkpoint has to succeed before the reset
  // replaces anything.
  EXPECT_EQ(loop->articles().size(), 2u);
}

}  // namespace
}  // namespace vellora::host
