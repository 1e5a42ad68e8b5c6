#include "vault/page_vault_view.h"

#include <gtest/gtest.h>

namespace vellora::vault {
namespace {

const std::string kKeyA = "AIzaSyA-real-key-0001";
const std::string kKeyB = "AIzaSyB-real-key-0002";

Json storedData() {
  return {{"gemini", {{"geminiApiKey", kKeyB}, {"geminiApiKeys", {kKeyA, kKeyB}}, {"note", "kept"}}},
          {"wordpress", {{"siteUrl", "https://a.example"}, {"username", "u"}, {"applicationPassword", "p w"}}}};
}

TEST(MaskApiKey, ShowsOnlyTheTailOfKeysLongEnoughToSpareIt) {
  const struct {
    std::string key;
    std::string masked;
  } cases[] = {
      {"", ""},
      {"AIzaSyD-abcdefgh-WXYZ", "••••••••WXYZ"},
      {"12345678", "••••••••5678"},
      {"1234567", "••••••••"},
      {"khóa-bí-mật-ờ", "••••••••ật-ờ"},  // the tail counted in characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(maskApiKey(c.key), c.masked) << c.key;
}

TEST(PageVaultView, ThePageSeesMaskedKeysAndEverythingElseAsStored) {
  const VaultDocument page = documentForPage({7, storedData(), "protected"});
  EXPECT_EQ(page.revision, 7u);
  EXPECT_EQ(page.mode, "protected");
  EXPECT_EQ(page.data["gemini"]["geminiApiKey"], "••••••••0002");
  EXPECT_EQ(page.data["gemini"]["geminiApiKeys"], Json::array({"••••••••0001", "••••••••0002"}));
  EXPECT_EQ(page.data["gemini"]["note"], "kept");
  EXPECT_EQ(page.data["wordpress"], storedData()["wordpress"]);
  EXPECT_EQ(toJson(page).dump().find("real-key"), std::string::npos);

  const VaultDocument empty = documentForPage({0, Json::object(), "protected"});
  EXPECT_EQ(empty.data, Json::object());
}

TEST(PageVaultView, AWriteOfTheMaskedSectionAsReadKeepsTheRealKeys) {
  Json written = documentForPage({3, storedData(), "protected"}).data;
  written["wordpress"]["username"] = "admin";
  // Members in another order are the same section.
  written["gemini"] = {{"note", "kept"}, {"geminiApiKeys", {"••••••••0001", "••••••••0002"}}, {"geminiApiKey", "••••••••0002"}};

  const auto data = dataFromPage(written, storedData());
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ((*data)["gemini"], storedData()["gemini"]);
  EXPECT_EQ((*data)["wordpress"]["username"], "admin");
}

TEST(PageVaultView, AWriteThatWouldStoreMaskedKeysIsRefused) {
  const Json masked = documentForPage({3, storedData(), "protected"}).data;
  struct Case {
    const char* name;
    Json gemini;
  };
  const Case cases[] = {
      {"a_masked_key_dropped", {{"geminiApiKey", "••••••••0002"}, {"geminiApiKeys", {"••••••••0002"}}, {"note", "kept"}}},
      {"a_masked_key_beside_a_new_real_one",
       {{"geminiApiKey", "••••••••0002"}, {"geminiApiKeys", {"••••••••0001", "••••••••0002", "AIzaNew"}}, {"note", "kept"}}},
      {"another_member_changed", {{"geminiApiKey", "••••••••0002"}, {"geminiApiKeys", masked["gemini"]["geminiApiKeys"]}}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(dataFromPage({{"gemini", c.gemini}}, storedData()).has_value()) << c.name;
  }
  EXPECT_FALSE(dataFromPage(masked, Json::object()).has_value()) << "nothing stored to keep";
}

TEST(PageVaultView, WritesWithoutMaskedKeysGoThroughAsSent) {
  const Json fresh = {{"gemini", {{"geminiApiKey", "AIzaTyped"}, {"geminiApiKeys", {"AIzaTyped"}}}}};
  EXPECT_EQ(dataFromPage(fresh, storedData()), fresh);
  const Json withoutGemini = {{"wordpress", storedData()["wordpress"]}};
  EXPECT_EQ(dataFromPage(withoutGemini, storedData()), withoutGemini);
}

}  // namespace
}  // namespace vellora::vault
