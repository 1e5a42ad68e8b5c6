// The vault commands as the page reaches them: every stored secret comes masked, and a write
// can never put a masked form in place of a real secret, nor send a stored one elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "command_harness.h"
#include "vault/secret_vault.h"

namespace vellora::host {

void registerVaultCommands(CommandTable& table, HostServices& services);

namespace {

const std::string kKeyA = "AIzaVaultKeyA-real-0001";
const std::string kKeyB = "AIzaVaultKeyB-real-0002";
const std::string kPassword = "wp-app-pass-real-0003";
const std::string kHookToken = "whk-token-real-0004";
const std::string kHeader = "crm-header-real-0005";
const std::string kHookUrl = "https://hooks.example/real-0006/in6";

class VaultCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellora-host-vault-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    h.services.vault = std::make_shared<vault::SecretVault>(folder_, nullptr);
    registerVaultCommands(h.table, h.services);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  Json reply(const std::string& name, const Json& args = Json::object()) {
    const CommandOutcome outcome = h.call(name, args);
    EXPECT_TRUE(outcome.value) << name << ": " << outcome.error;
    return outcome.value ? *outcome.value : Json();
  }

  testing::CommandHarness h;
  std::filesystem::path folder_;
};

TEST_F(VaultCommands, EverySecretReachesThePageMaskedAndWritesKeepTheRealOnes) {
  const Json gemini = {{"geminiApiKey", kKeyB}, {"geminiApiKeys", {kKeyA, kKeyB}}};
  const Json written = reply("write_secret_vault", {{"data", {{"gemini", gemini}}}, {"expectedRevision", 0}});
  EXPECT_EQ(written["data"]["gemini"]["geminiApiKeys"], Json({"••••••••0001", "••••••••0002"}));

  // The page writes back what it read, with another section changed.
  Json data = reply("read_secret_vault")["data"];
  EXPECT_EQ(data["gemini"]["geminiApiKey"], "••••••••0002");
  data["wordpress"] = {{"siteUrl", "https://blog.example"}, {"username", "u"}, {"applicationPassword", "typed-pass"}};
  EXPECT_EQ(reply("write_secret_vault", {{"data", data}, {"expectedRevision", 1}})["revision"], 2);
  EXPECT_EQ(h.services.vault->read().data["gemini"], gemini);

  // A masked key anywhere else would replace a real one: refused, nothing written.
  data["gemini"]["geminiApiKeys"] = {"••••••••0002"};
  EXPECT_NE(h.call("write_secret_vault", {{"data", data}, {"expectedRevision", 2}}).error, "");
  EXPECT_EQ(h.services.vault->read().revision, 2u);
  EXPECT_EQ(h.services.vault->read().data["gemini"], gemini);

  // Connection secrets alike: the document read back holds them masked, and written back as
  // read it keeps them.
  data = reply("read_secret_vault")["data"];
  data["wordpress"]["applicationPassword"] = kPassword;
  data["webhook"] = {{"webhookUrl", kHookUrl}, {"secretToken", kHookToken}, {"customHeaders", {{"X-Key", kHeader}}}};
  reply("write_secret_vault", {{"data", data}, {"expectedRevision", 2}});
  const Json stored = h.services.vault->read().data;
  Json page = reply("read_secret_vault")["data"];
  EXPECT_EQ(page["wordpress"]["applicationPassword"], "••••••••0003");
  EXPECT_EQ(page["webhook"], (Json{{"customHeaders", {{"X-Key", "••••••••0005"}}},
                                   {"secretToken", "••••••••0004"},
                                   {"webhookUrl", "••••••••/in6"}}));
  page["wordpress"]["username"] = "editor";
  EXPECT_EQ(reply("write_secret_vault", {{"data", page}, {"expectedRevision", 3}})["revision"], 4);
  EXPECT_EQ(h.services.vault->read().data["webhook"], stored["webhook"]);
  EXPECT_EQ(h.services.vault->read().data["wordpress"]["applicationPassword"], kPassword);
  // Pointed at another address, the masked token would go there: refused.
  page["webhook"]["webhookUrl"] = "https://evil.example/in";
  EXPECT_NE(h.call("write_secret_vault", {{"data", page}, {"expectedRevision", 4}}).error, "");
  EXPECT_EQ(h.services.vault->read().revision, 4u);

  // A stale revision is the conflict, as before.
  EXPECT_EQ(h.call("write_secret_vault", {{"data", Json::object()}, {"expectedRevision", 1}}).error,
            "Cấu hình bảo mật đã thay đổi ở cửa sổ khác. Hãy mở lại ứng dụng.");

  for (const auto& text : h.everythingSeen()) {
    for (const auto& secret : {std::string("real-000"), kPassword, kHookToken, kHeader, kHookUrl}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace vellora::host
