/*
 * Checks that stored settings are turned into the options of a Gemini request, with the active key
 * and the model resolved.
 */
#include "ai/settings_request_options.h"

#include <gtest/gtest.h>

namespace vellora::ai {
namespace {

TEST(RequestOptionsFromSettings, FillsKeyPoolIndexAndModel) {
  project::AppSettings settings;
  settings.geminiApiKeys = {"k1", "k2"};
  settings.activeKeyIndex = 1;
  settings.geminiModel = "custom";
  settings.customModelId = "gemini-exp";
  const auto options = requestOptionsFromSettings(settings);
  // Index 1 picks the second key, and the model name "custom" stands for customModelId.
  EXPECT_EQ(options.apiKey, "k2");
  EXPECT_EQ(options.apiKeys, settings.geminiApiKeys);
  EXPECT_EQ(options.activeKeyIndex, 1);
  EXPECT_EQ(options.model, "gemini-exp");
  EXPECT_FALSE(options.jsonMode);

  // 2^40 does not fit a 32-bit int, and cutting it down would give 0, a valid position; -1 marks
  // it as unusable instead.
  settings.activeKeyIndex = std::int64_t{1} << 40;
  EXPECT_EQ(requestOptionsFromSettings(settings).activeKeyIndex, -1);
}

}  // namespace
}  // namespace vellora::ai
