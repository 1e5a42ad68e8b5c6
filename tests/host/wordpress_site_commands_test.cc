// The WordPress tab's plugin status and plugin zip through the command table, against a fake
// site and a temporary Downloads folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command_test_support.h"
#include "core/storage/storage_test_support.h"
#include "export/wordpress_plugin_zip.h"
#include "publish/wordpress_publisher.h"
#include "support/fake_wordpress.h"
#include "support/zip_entries.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"

namespace vellora::host {

void registerWordPressSiteCommands(CommandTable& table, HostServices& services);

namespace {

constexpr const char* kPassword = "abcd efgh ijkl";

class WordPressSiteCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::runJobsAtOnce(services);
    services.http = net::makeCurlHttpClient();
    services.downloadsDir = downloads.path();
    services.credentials = std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
    services.credentials->initialize();
    registerWordPressSiteCommands(table, services);
  }
  void storeSite(const std::string& password = kPassword) {
    services.credentials->save("wordpress", {{"siteUrl", site.url()}, {"username", "admin"}, {"applicationPassword", password}})
        .get();
  }
  CommandOutcome call(const std::string& name) { return testing::callCommand(table, name, Json::object()); }

  vellora::testing::FakeWordPress site{publish::wordPressBasicCredential("admin", kPassword)};
  storage::testing::TempDir downloads;
  HostServices services;
  CommandTable table;
};

TEST_F(WordPressSiteCommands, ThePluginStatusIsTheStoredSitesAndAFailureIsItsSentence) {
  EXPECT_EQ(call("wordpress_seo_plugin_status").value, (Json{{"installed", nullptr}}));
  storeSite();
  EXPECT_EQ(call("wordpress_seo_plugin_status").value, (Json{{"installed", false}}));
  site.registerSeoMeta(true);
  EXPECT_EQ(call("wordpress_seo_plugin_status").value, (Json{{"installed", true}}));

  storeSite("wrong password");
  const CommandOutcome refused = call("wordpress_seo_plugin_status");
  EXPECT_FALSE(refused.value);
  EXPECT_EQ(refused.error, "Không đọc được cấu trúc bài viết của trang WordPress: Sorry, you are not allowed to do that.");
}

TEST_F(WordPressSiteCommands, ThePluginZipGoesToDownloadsWithoutReplacingAFile) {
  std::ofstream(downloads.path() / "vellora-seo-meta.zip") << "someone else's";
  const CommandOutcome written = call("export_wordpress_plugin");
  ASSERT_TRUE(written.value) << written.error;
  EXPECT_EQ((*written.value)["fileName"], "vellora-seo-meta (1).zip");
  std::ifstream in(downloads.path() / "vellora-seo-meta (1).zip", std::ios::binary);
  EXPECT_EQ(vellora::testing::zipEntries(std::string(std::istreambuf_iterator<char>(in), {})),
            vellora::testing::zipEntries(docx::wordPressPluginZip()));
  std::ifstream kept(downloads.path() / "vellora-seo-meta.zip");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's");
}

}  // namespace
}  // namespace vellora::host
