/*
 * Follows secrets on their way to the page and back. documentForPage replaces the stored secrets
 * with dots and a short tail; sectionFromPage and dataFromPage take the page's version and the
 * stored one, and put the real secret back where its mask was left untouched. When that cannot be
 * done, sectionFromPage throws a UserError and dataFromPage returns no value. The tests share
 * storedData as the stored side, so a mask such as ••••••••0003 can be traced to one constant.
 */
#include "page_view/vault_view.h"

#include <gtest/gtest.h>

#include "text/user_error.h"
#include "vault/secret_members.h"

namespace vellora::page_view {
namespace {

using vault::holdsMask;
using vault::maskSecret;
using vault::storedSecrets;
using vault::VaultDocument;

// Each secret ends in its own four digits, 0001 to 0007, so its mask points to exactly one of
// them. Giving two the same ending would let a mix-up pass.
const std::string kKeyA = "AIzaSyA-real-key-0001";
const std::string kKeyB = "AIzaSyB-real-key-0002";

const std::string kPassword = "abcd efgh ijkl 0003";
const std::string kToken = "hrv-access-token-0004";
const std::string kHookUrl = "https://hooks.example/catch/0005";
const std::string kHookToken = "whk-token-0006";
const std::string kHeader = "crm-header-0007";

Json storedData() {
  return {{"gemini", {{"geminiApiKey", kKeyB}, {"geminiApiKeys", {kKeyA, kKeyB}}, {"note", "kept"}}},
          {"wordpress", {{"siteUrl", "https://a.example"}, {"username", "u"}, {"applicationPassword", kPassword}}},
          {"haravan", {{"shopDomain", "my-shop"}, {"accessToken", kToken}, {"blogId", "1"}}},
          {"webhook",
           {{"webhookUrl", kHookUrl}, {"secretToken", kHookToken}, {"customHeaders", {{"X-Api-Key", kHeader}}}}}};
}

// The tail is the last four characters and appears from eight characters on: 12345678 gives 5678,
// 1234567 gives dots alone. There are eight dots whatever the length, so the mask does not tell
// how long the secret is. An empty value stays empty and so still reads as unset.
TEST(MaskSecret, ShowsOnlyTheTailOfKeysLongEnoughToSpareIt) {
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
  for (const auto& c : cases) EXPECT_EQ(maskSecret(c.key), c.masked) << c.key;
}

TEST(PageVaultView, ThePageSeesMaskedKeysAndEverythingElseAsStored) {
  const VaultDocument page = documentForPage({7, storedData(), "protected"});
  EXPECT_EQ(page.revision, 7u);
  EXPECT_EQ(page.mode, "protected");
  EXPECT_EQ(page.data["gemini"]["geminiApiKey"], "••••••••0002");
  EXPECT_EQ(page.data["gemini"]["geminiApiKeys"], Json::array({"••••••••0001", "••••••••0002"}));
  EXPECT_EQ(page.data["gemini"]["note"], "kept");
  EXPECT_EQ(page.data["wordpress"],
            (Json{{"siteUrl", "https://a.example"}, {"username", "u"}, {"applicationPassword", "••••••••0003"}}));
  EXPECT_EQ(page.data["haravan"], (Json{{"shopDomain", "my-shop"}, {"accessToken", "••••••••0004"}, {"blogId", "1"}}));
  EXPECT_EQ(page.data["webhook"], (Json{{"webhookUrl", "••••••••0005"},
                                        {"secretToken", "••••••••0006"},
                                        {"customHeaders", {{"X-Api-Key", "••••••••0007"}}}}));
  // Searching the serialized text also covers members the comparisons above do not name. The list
  // comes from storedSecrets, so that function must stay complete for this check to mean anything.
  const std::string text = toJson(page).dump();
  for (const std::string& secret : storedSecrets(storedData()))
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;

  const VaultDocument empty = documentForPage({0, Json::object(), "protected"});
  EXPECT_EQ(empty.data, Json::object());
}

TEST(PageVaultView, EveryStoredSecretIsListedAndFlaggedForTheFieldsThatShowIt) {
  // Repeats are kept: kKeyB is listed as the current key and again from the key list.
  EXPECT_EQ(storedSecrets(storedData()),
            (std::vector<std::string>{kKeyB, kKeyA, kKeyB, kPassword, kToken, kHookUrl, kHookToken, kHeader}));
  // A secret stored with spaces around it is listed both as stored and trimmed. The empty token is
  // left out; searching a text for it would match everywhere.
  EXPECT_EQ(storedSecrets({{"webhook", {{"webhookUrl", " https://h.example/x "}, {"secretToken", ""}}}}),
            (std::vector<std::string>{" https://h.example/x ", "https://h.example/x"}));
  // Custom headers get no flag, though their values do count as secrets in storedSecrets.
  EXPECT_EQ(storedSecretFlags("webhook", storedData()["webhook"]), (Json{{"webhookUrl", true}, {"secretToken", true}}));
  EXPECT_EQ(storedSecretFlags("webhook", {{"webhookUrl", kHookUrl}, {"secretToken", ""}}),
            (Json{{"webhookUrl", true}, {"secretToken", false}}));
  // A section that was not stored still gets its flag, set to false.
  EXPECT_EQ(storedSecretFlags("wordpress", nullptr), (Json{{"applicationPassword", false}}));
}

// A connection record as the page sends it back: the masked form of the stored secret, left
// as it is, stands for that secret while the record names the address it was stored for.
TEST(PageVaultView, AConnectionSecretLeftMaskedStandsForTheStoredOneAtItsAddress) {
  struct Case {
    const char* name;
    const char* section;
    Json written;
    Json want;  // null: refused with `refusal`
    const char* refusal = nullptr;
  };
  const Json wp = storedData()["wordpress"];
  // A secret field must equal the mask of the stored value, while addresses are compared loosely:
  // " A.EXAMPLE/ " matches the stored site despite spaces, capitals, slash and missing scheme, but
  // is returned as typed. A password typed anew needs no matching address. A header's mask counts
  // only under the name it was stored with, so 0007 under X-Other is refused.
  const Case cases[] = {
      {"kept",
       "wordpress",
       {{"siteUrl", "https://a.example"}, {"username", "admin"}, {"applicationPassword", "••••••••0003"}},
       {{"siteUrl", "https://a.example"}, {"username", "admin"}, {"applicationPassword", kPassword}}},
      {"same_site_typed_otherwise",
       "wordpress",
       {{"siteUrl", " A.EXAMPLE/ "}, {"username", "u"}, {"applicationPassword", "••••••••0003"}},
       {{"siteUrl", " A.EXAMPLE/ "}, {"username", "u"}, {"applicationPassword", kPassword}}},
      {"new_password_typed",
       "wordpress",
       {{"siteUrl", "https://b.example"}, {"username", "u"}, {"applicationPassword", "new pass 1234"}},
       {{"siteUrl", "https://b.example"}, {"username", "u"}, {"applicationPassword", "new pass 1234"}}},
      {"another_site",
       "wordpress",
       {{"siteUrl", "https://evil.example"}, {"username", "u"}, {"applicationPassword", "••••••••0003"}},
       nullptr,
       kStoredSecretElsewhereMessage},
      {"mask_edited",
       "wordpress",
       {{"siteUrl", "https://a.example"}, {"username", "u"}, {"applicationPassword", "••••••••0003x"}},
       nullptr,
       kMaskedSecretMessage},
      {"mask_of_another_secret",
       "wordpress",
       {{"siteUrl", "https://a.example"}, {"username", "u"}, {"applicationPassword", "••••••••9999"}},
       nullptr,
       kMaskedSecretMessage},
      {"haravan_other_shop",
       "haravan",
       {{"shopDomain", "other-shop"}, {"accessToken", "••••••••0004"}},
       nullptr,
       kStoredSecretElsewhereMessage},
      {"haravan_kept",
       "haravan",
       {{"shopDomain", "my-shop"}, {"accessToken", "••••••••0004"}, {"blogId", "2"}},
       {{"shopDomain", "my-shop"}, {"accessToken", kToken}, {"blogId", "2"}}},
      // The webhook's address is a secret itself: masked, it is the stored address.
      {"webhook_kept",
       "webhook",
       {{"webhookUrl", "••••••••0005"}, {"secretToken", "••••••••0006"}},
       {{"webhookUrl", kHookUrl}, {"secretToken", kHookToken}}},
      {"webhook_new_address_old_token",
       "webhook",
       {{"webhookUrl", "https://evil.example/in"}, {"secretToken", "••••••••0006"}},
       nullptr,
       kStoredSecretElsewhereMessage},
      {"webhook_new_address_new_token",
       "webhook",
       {{"webhookUrl", "https://new.example/in"}, {"secretToken", "t0ken-new"}},
       {{"webhookUrl", "https://new.example/in"}, {"secretToken", "t0ken-new"}}},
      {"webhook_header_kept",
       "webhook",
       {{"webhookUrl", "••••••••0005"}, {"customHeaders", {{"X-Api-Key", "••••••••0007"}}}},
       {{"webhookUrl", kHookUrl}, {"customHeaders", {{"X-Api-Key", kHeader}}}}},
      {"webhook_header_renamed",
       "webhook",
       {{"webhookUrl", "••••••••0005"}, {"customHeaders", {{"X-Other", "••••••••0007"}}}},
       nullptr,
       kMaskedSecretMessage},
  };
  for (const auto& c : cases) {
    const Json stored = storedData()[c.section];
    if (c.want.is_null()) {
      try {
        sectionFromPage(c.section, c.written, stored);
        ADD_FAILURE() << c.name << ": taken";
      } catch (const UserError& e) {
        // The exact text tells the two refusals apart: 0003 with another site is a known mask at
        // the wrong address, while 9999 at the right site matches no stored secret.
        EXPECT_STREQ(e.what(), c.refusal) << c.name;
      }
    } else {
      EXPECT_EQ(sectionFromPage(c.section, c.written, stored), c.want) << c.name;
    }
  }
  // Nothing stored: a masked form stands for nothing.
  EXPECT_THROW(sectionFromPage("wordpress", {{"siteUrl", "x"}, {"applicationPassword", "••••••••0003"}}, nullptr),
               UserError);
}

TEST(PageVaultView, AWriteOfTheMaskedSectionAsReadKeepsTheRealKeys) {
  Json written = documentForPage({3, storedData(), "protected"}).data;
  // An ordinary member changes beside a masked password, so the section is neither equal to the
  // one read nor free of masks.
  written["wordpress"]["username"] = "admin";
  // Members in another order are the same section.
  written["gemini"] = {
      {"note", "kept"}, {"geminiApiKeys", {"••••••••0001", "••••••••0002"}}, {"geminiApiKey", "••••••••0002"}};

  const auto data = dataFromPage(written, storedData());
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ((*data)["gemini"], storedData()["gemini"]);
  EXPECT_EQ((*data)["wordpress"]["username"], "admin");
  EXPECT_EQ((*data)["wordpress"]["applicationPassword"], kPassword);
  EXPECT_EQ((*data)["webhook"], storedData()["webhook"]);
  EXPECT_EQ((*data)["haravan"], storedData()["haravan"]);

  // Only the webhook section is now unacceptable, yet the whole write is refused and no section
  // comes through.
  written["webhook"]["webhookUrl"] = "https://evil.example/in";
  EXPECT_FALSE(dataFromPage(written, storedData()).has_value()) << "the stored token would go elsewhere";
}

// The gemini section is all or nothing: masks are accepted only when it equals what the page was
// given. Even dropping note while leaving every key masked is refused, unlike the wordpress
// section above, where the username may change.
TEST(PageVaultView, AWriteThatWouldStoreMaskedKeysIsRefused) {
  const Json masked = documentForPage({3, storedData(), "protected"}).data;
  struct Case {
    const char* name;
    Json gemini;
  };
  const Case cases[] = {
      {"a_masked_key_dropped",
       {{"geminiApiKey", "••••••••0002"}, {"geminiApiKeys", {"••••••••0002"}}, {"note", "kept"}}},
      {"a_masked_key_beside_a_new_real_one",
       {{"geminiApiKey", "••••••••0002"},
        {"geminiApiKeys", {"••••••••0001", "••••••••0002", "AIzaNew"}},
        {"note", "kept"}}},
      {"another_member_changed",
       {{"geminiApiKey", "••••••••0002"}, {"geminiApiKeys", masked["gemini"]["geminiApiKeys"]}}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(dataFromPage({{"gemini", c.gemini}}, storedData()).has_value()) << c.name;
  }
  EXPECT_FALSE(dataFromPage(masked, Json::object()).has_value()) << "nothing stored to keep";
}

TEST(PageVaultView, WritesWithoutMaskedKeysGoThroughAsSent) {
  const Json fresh = {{"gemini", {{"geminiApiKey", "AIzaTyped"}, {"geminiApiKeys", {"AIzaTyped"}}}}};
  // The comparison also fails on a missing value, so it checks that the write was accepted.
  EXPECT_EQ(dataFromPage(fresh, storedData()), fresh);
  // The result holds just the wordpress section; the stored gemini section is not merged in.
  const Json withoutGemini = {{"wordpress", storedData()["wordpress"]}};
  EXPECT_EQ(dataFromPage(withoutGemini, storedData()), withoutGemini);
}

}  // namespace
}  // namespace vellora::page_view
