#include "ai/settings_request_options.h"

#include <gtest/gtest.h>

#include "fake_gemini.h"
#include "storage/project_save_loop.h"
#include "text/user_error.h"

namespace vellora::ai {
namespace {

std::shared_ptr<storage::ProjectSaveLoop> projectWith(storage::AppSettings settings) {
  storage::ProjectSaveLoop::Writers writers{
      [](const Json&) {},
      [](const storage::ProjectData&, std::uint64_t expected, bool, const storage::ChangedArticles&) {
        return expected + 1;
      }};
  return std::make_shared<storage::ProjectSaveLoop>(storage::ProjectData{{}, std::move(settings)}, 0, writers);
}

TEST(RequestOptionsFromSettings, FillsKeyPoolIndexAndModel) {
  storage::AppSettings settings;
  settings.geminiApiKeys = {"k1", "k2"};
  settings.activeKeyIndex = 1;
  settings.geminiModel = "custom";
  settings.customModelId = "gemini-exp";
  const auto options = requestOptionsFromSettings(settings);
  EXPECT_EQ(options.apiKey, "k2");
  EXPECT_EQ(options.apiKeys, settings.geminiApiKeys);
  EXPECT_EQ(options.activeKeyIndex, 1);
  EXPECT_EQ(options.model, "gemini-exp");
  EXPECT_FALSE(options.jsonMode);

  settings.activeKeyIndex = std::int64_t{1} << 40;
  EXPECT_EQ(requestOptionsFromSettings(settings).activeKeyIndex, -1);
}

TEST(RequestOptionsFromProject, EachRotationMovesTheLiveActiveKeyEvenWhenTheCallFails) {
  testing::FakeGemini server;
  server.on("k1", {429, "quota"});
  server.on("k2", {429, "quota"});
  server.on("k3", {500, "down"});
  storage::AppSettings settings;
  settings.geminiApiKeys = {"k1", "k2", "k3"};
  auto project = projectWith(settings);

  const GeminiClient client(net::makeCurlHttpClient(), server.url(), {[](const std::string&) {}, {}});
  EXPECT_THROW(client.generateText("p", requestOptionsFromProject(project)), UserError);
  EXPECT_EQ(project->settings().activeKeyIndex, 2);
  EXPECT_EQ(project->settings().geminiApiKey, "k3");
}

}  // namespace
}  // namespace vellora::ai
