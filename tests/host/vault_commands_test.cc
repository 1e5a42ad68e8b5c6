// The vault commands as the page reaches them: the gemini section comes masked, and a write
// can never put a masked key in place of a real one.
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

TEST_F(VaultCommands, TheGeminiSectionReachesThePageMaskedAndWritesKeepTheRealKeys) {
  const Json gemini = {{"geminiApiKey", kKeyB}, {"geminiApiKeys", {kKeyA, kKeyB}}};
  const Json written = reply("write_secret_vault", {{"data", {{"gemini", gemini}}}, {"expectedRevision", 0}});
  EXPECT_EQ(written["data"]["gemini"]["geminiApiKeys"], Json({"••••••••0001", "••••••••0002"}));

  // The page writes back what it read, with another section changed.
  Json data = reply("read_secret_vault")["data"];
  EXPECT_EQ(data["gemini"]["geminiApiKey"], "••••••••0002");
  data["wordpress"] = {{"siteUrl", "https://blog.example"}, {"username", "u"}, {"applicationPassword", "p"}};
  EXPECT_EQ(reply("write_secret_vault", {{"data", data}, {"expectedRevision", 1}})["revision"], 2);
  EXPECT_EQ(h.services.vault->read().data["gemini"], gemini);

  // A masked key anywhere else would replace a real one: refused, nothing written.
  data["gemini"]["geminiApiKeys"] = {"••••••••0002"};
  EXPECT_NE(h.call("write_secret_vault", {{"data", data}, {"expectedRevision", 2}}).error, "");
  EXPECT_EQ(h.services.vault->read().revision, 2u);
  EXPECT_EQ(h.services.vault->read().data["gemini"], gemini);

  // A stale revision is the conflict, as before.
  EXPECT_EQ(h.call("write_secret_vault", {{"data", Json::object()}, {"expectedRevision", 1}}).error,
            "Cấu hình bảo mật đã thay đổi ở cửa sổ khác. Hãy mở lại ứng dụng.");

  for (const auto& text : h.everythingSeen()) {
    EXPECT_EQ(text.find("real-000"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vellora::host
