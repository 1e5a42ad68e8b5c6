/*
 * Checks the settings in both directions: settingsForPage turns them into JSON with masked keys,
 * and settingsFromPage builds new settings from the page's JSON plus the current ones. Keys come
 * from the current settings, the rest from the page.
 */
#include "page_view/settings_view.h"

#include <gtest/gtest.h>

#include "text/user_error.h"

namespace vellora::page_view {
namespace {

using namespace project;

TEST(SettingsForPage, NeverCarriesAKey) {
  AppSettings settings;
  settings.geminiApiKey = "AIzaSECRET-active-0001";
  settings.geminiApiKeys = {"AIzaSECRET-active-0001", "AIzaSECRET-spare-0002"};
  settings.activeKeyIndex = 1;
  const Json page = settingsForPage(settings);
  // SECRET sits in the middle of both keys, outside the four characters a mask may show, so
  // searching the whole dump finds a leak in whichever member it appears.
  EXPECT_EQ(page.dump().find("SECRET"), std::string::npos);
  EXPECT_EQ(page["geminiApiKey"], "••••••••0001");
  EXPECT_EQ(page["geminiApiKeys"][1], (Json{{"position", 1}, {"masked", "••••••••0002"}}));
  EXPECT_EQ(page["activeKeyIndex"], 1);
  EXPECT_EQ(page["geminiModel"], "gemini-2.5-pro");
}

TEST(SettingsForPage, MarksTheKeysThatRest) {
  AppSettings settings;
  settings.geminiApiKeys = {"AIzaSECRET-tired-0001", "AIzaSECRET-fresh-0002"};
  // The lookup receives the real key; no value means the member is left out, not set to null.
  const Json page = settingsForPage(settings, [](const std::string& key) -> std::optional<std::int64_t> {
    if (key == "AIzaSECRET-tired-0001") return 1772953200000;
    return std::nullopt;
  });
  EXPECT_EQ(page["geminiApiKeys"][0]["restingUntil"], 1772953200000);
  EXPECT_FALSE(page["geminiApiKeys"][1].contains("restingUntil"));
}

TEST(SettingsFromPage, KeepsTheKeysAndReplacesEverythingElse) {
  AppSettings current;
  current.geminiApiKey = "AIzaSECRET-1";
  current.geminiApiKeys = {"AIzaSECRET-1"};
  current.customModelId = "my-model";

  Json fromPage = settingsForPage(current);
  // The page's key list is ignored, even when it holds no mask.
  fromPage["geminiApiKeys"] = {"attacker-key"};
  fromPage["language"] = "en";
  fromPage.erase("customModelId");
  const AppSettings next = settingsFromPage(fromPage, current);
  EXPECT_EQ(next.geminiApiKey, "AIzaSECRET-1");
  EXPECT_EQ(next.geminiApiKeys, current.geminiApiKeys);
  EXPECT_EQ(next.language, "en");
  EXPECT_FALSE(next.customModelId) << "a member the page left out is gone";

  for (const Json& bad : {Json::array(), Json{{"language", "fr"}}}) {
    EXPECT_THROW(settingsFromPage(bad, current), UserError) << bad.dump();
  }
}

}  // namespace
}  // namespace vellora::page_view
