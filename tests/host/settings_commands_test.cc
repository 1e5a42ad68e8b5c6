// The Settings page's commands through the command table: the key pool (keys go in, only
// masked ones come out), resting keys on their rows, the WordPress tab's test-then-save, the
// storage sentence and the data size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ai/daily_quota.h"
#include "command_harness.h"
#include "command_test_support.h"
#include "core/storage/storage_test_support.h"
#include "net/http_client.h"
#include "project/article.h"
#include "project_session.h"
#include "vault/credential_store.h"
#include "vault/host_vault_backend.h"
#include "vault/secret_vault.h"

namespace vellora::host {

// Both functions are declared by hand here, outside the unnamed namespace, so that the names refer
// to the functions that are linked in.
void registerSettingsCommands(CommandTable& table, HostServices& services);
void registerProjectCommands(CommandTable& table, HostServices& services);

namespace {

// The keys differ in their last four characters, the only part a masked key shows, so each masked
// row can be traced to its key.
const std::string kKeyA = "AIzaSettingsKeyA-0001";
const std::string kKeyB = "AIzaSettingsKeyB-0002";
const std::string kKeyC = "AIzaSettingsKeyC-0003";

// A WordPress site that knows one application password.
class FakeWordPress : public net::HttpClient {
 public:
  // Signs a request in only if its Authorization header is exactly the expected one; anything else
  // gets a 401 with a message, as a site with a wrong password would answer.
  net::HttpOutcome send(const net::HttpRequest& request) override {
    ++requests;
    net::HttpResponse response;
    bool authorised = false;
    for (const auto& [name, value] : request.headers)
      authorised = authorised || (name == "Authorization" && value == expected);
    response.status = authorised ? 200 : 401;
    response.body = authorised ? R"({"id":1,"name":"Admin"})" : R"({"message":"Sai mật khẩu"})";
    return {response, ""};
  }
  // Encoded without a space although the test types "abcd efgh", so the test passes only if the
  // spaces are dropped before sending.
  std::string expected = "Basic YWRtaW46YWJjZGVmZ2g=";  // admin:abcdefgh
  // Lets a test show that a form was refused without the site being contacted.
  int requests = 0;
};

class SettingsCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    h.services.http = wordpress;
    h.services.dailyQuota = std::make_shared<ai::DailyQuotaBook>();
    h.services.credentials = testing::memoryCredentials();
    h.services.project = std::make_shared<ProjectSession>("", nullptr);
    registerSettingsCommands(h.table, h.services);
    // Opened after the commands are registered, so they must find the project when called and not
    // at registration.
    loop = testing::openInMemoryProject(h.services, {});
  }

  // Used by tests for the reply of a call that has to succeed. It returns a value, so it cannot
  // use ASSERT; a failed call is reported and gives a null JSON.
  Json settingsAfter(const std::string& name, const Json& args) {
    const CommandOutcome outcome = h.call(name, args);
    EXPECT_TRUE(outcome.value) << name << ": " << outcome.error;
    return outcome.value ? *outcome.value : Json();
  }

  // Searches all that the harness recorded for each full key, so it belongs at the end of a test,
  // after the last call it should cover.
  void expectNoKeyReachedThePage() const {
    for (const auto& text : h.everythingSeen()) {
      for (const auto& key : {kKeyA, kKeyB, kKeyC}) EXPECT_EQ(text.find(key), std::string::npos) << text;
    }
  }

  std::shared_ptr<FakeWordPress> wordpress = std::make_shared<FakeWordPress>();
  testing::CommandHarness h;
  std::shared_ptr<storage::ProjectSaveLoop> loop;
};

TEST_F(SettingsCommands, KeysAreAddedOneByOneAndInBulkAndOnlyComeBackMasked) {
  // The spaces around the key are trimmed before it is stored, as the comparison with the stored
  // pool below shows.
  const Json first = settingsAfter("key_pool_add", {{"key", "  " + kKeyA + " "}});
  EXPECT_EQ(first["added"], 1);
  EXPECT_EQ(first["settings"]["geminiApiKeys"], Json::parse(R"([{"position":0,"masked":"••••••••0001"}])"));
  EXPECT_EQ(first["settings"]["geminiApiKey"], "••••••••0001");
  EXPECT_EQ(loop->settings().geminiApiKeys, std::vector<std::string>{kKeyA});

  // A single key that is already there is an error, while blank input is a success that adds
  // nothing.
  EXPECT_EQ(h.call("key_pool_add", {{"key", kKeyA}}).error, "Key này đã có trong danh sách!");
  EXPECT_EQ(settingsAfter("key_pool_add", {{"key", "   "}})["added"], 0);

  // Blank lines are not counted, which leaves A, B, C and B: four lines. A is already in the pool
  // and the second B repeats the first, so two are added.
  const Json bulk =
      settingsAfter("key_pool_add_bulk", {{"text", "\n" + kKeyA + "\n" + kKeyB + "\n" + kKeyC + "\n" + kKeyB}});
  EXPECT_EQ(bulk["lines"], 4);
  EXPECT_EQ(bulk["added"], 2);
  EXPECT_EQ(settingsAfter("key_pool_add_bulk", {{"text", " \n "}})["lines"], 0);
  EXPECT_EQ(loop->settings().geminiApiKeys, (std::vector<std::string>{kKeyA, kKeyB, kKeyC}));
  expectNoKeyReachedThePage();
}

TEST_F(SettingsCommands, TheActiveKeyFollowsSetActiveAndDelete) {
  settingsAfter("key_pool_add_bulk", {{"text", kKeyA + "\n" + kKeyB + "\n" + kKeyC}});
  EXPECT_EQ(settingsAfter("key_pool_set_active", {{"position", 1}})["activeKeyIndex"], 1);
  EXPECT_EQ(loop->settings().geminiApiKey, kKeyB);

  // Makes the last key active and then deletes it: position 2 no longer exists, so the active
  // place falls back to 1, and geminiApiKey has to change to B along with it.
  settingsAfter("key_pool_set_active", {{"position", 2}});
  const Json afterDelete = settingsAfter("key_pool_delete", {{"position", 2}});
  EXPECT_EQ(afterDelete["activeKeyIndex"], 1);
  EXPECT_EQ(loop->settings().geminiApiKey, kKeyB);
  EXPECT_EQ(loop->settings().geminiApiKeys, (std::vector<std::string>{kKeyA, kKeyB}));

  // Position 0 twice, because after the first delete the remaining key moves up into that place.
  // With the pool empty the active key is empty and its index is 0, not -1.
  settingsAfter("key_pool_delete", {{"position", 0}});
  settingsAfter("key_pool_delete", {{"position", 0}});
  EXPECT_TRUE(loop->settings().geminiApiKeys.empty());
  EXPECT_EQ(loop->settings().geminiApiKey, "");
  EXPECT_EQ(loop->settings().activeKeyIndex, 0);
  EXPECT_THAT(h.call("key_pool_delete", {{"position", -1}}).error, ::testing::HasSubstr("position"));
  expectNoKeyReachedThePage();
}

TEST_F(SettingsCommands, AKeyRestingAfterItsDailyQuotaIsMarkedOnItsRow) {
  settingsAfter("key_pool_add_bulk", {{"text", kKeyA + "\n" + kKeyB}});
  // Gives the quota book a 429 whose quotaId names a per-day limit, which sets the key resting
  // without any request being sent.
  h.services.dailyQuota->recordAnswer(kKeyB, 429, R"({"quotaId":"GenerateRequestsPerDayPerProjectPerModel"})");
  // Setting the active key changes little here; it is called for the rows in its reply.
  const Json rows = settingsAfter("key_pool_set_active", {{"position", 0}})["geminiApiKeys"];
  // A key that is not resting has no such member at all, so the page can test for its presence.
  EXPECT_FALSE(rows[0].contains("restingUntil"));
  EXPECT_EQ(rows[1]["restingUntil"], *h.services.dailyQuota->restingUntil(kKeyB));
}

TEST_F(SettingsCommands, TheWordPressTabSavesATestedRecordOnlyOnceItPassed) {
  const Json wrong = {{"siteUrl", "https://blog.example"}, {"username", "admin"}, {"applicationPassword", "nope"}};
  const Json right = {{"siteUrl", "https://blog.example"}, {"username", "admin"}, {"applicationPassword", "abcd efgh"}};

  // The empty password is caught before the test request, so the request counter must still be 0.
  EXPECT_EQ(h.call("settings_test_wordpress",
                   {{"record", {{"siteUrl", "x"}, {"username", "u"}, {"applicationPassword", ""}}}})
                .error,
            "Vui lòng điền đầy đủ URL, Username và Application Password.");
  EXPECT_EQ(wordpress->requests, 0);

  // A refused login is a normal reply with success false. The null record after it shows that
  // nothing was saved.
  EXPECT_EQ(settingsAfter("settings_test_wordpress", {{"record", wrong}})["success"], false);
  EXPECT_EQ(settingsAfter("wordpress_record", Json::object()), Json(nullptr));

  EXPECT_EQ(settingsAfter("settings_test_wordpress", {{"record", right}})["success"], true);
  Json masked = right;
  // The last four characters of "abcd efgh" stay visible behind the eight dots.
  masked["applicationPassword"] = "••••••••efgh";
  EXPECT_EQ(settingsAfter("wordpress_record", Json::object()),
            (Json{{"record", masked}, {"stored", {{"applicationPassword", true}}}}));
  // Tested again as the fields show it, masked: the stored password is the one sent.
  EXPECT_EQ(settingsAfter("settings_test_wordpress", {{"record", masked}})["success"], true);

  // This command saves without testing: the record that failed above is now stored.
  EXPECT_EQ(h.call("wordpress_save", {{"record", wrong}}).value, Json(nullptr));
  // With a password of just four characters the usual last four would show all of it, so only the
  // dots come back.
  EXPECT_EQ(settingsAfter("wordpress_record", Json::object())["record"]["applicationPassword"], "••••••••");
  EXPECT_EQ(*h.services.credentials->get("wordpress"), wrong);
  // A member of the wrong type is refused with a fixed sentence.
  EXPECT_EQ(h.call("wordpress_save", {{"record", {{"siteUrl", 1}}}}).error,
            "Cấu hình bảo mật không hợp lệ. Chưa thay đổi dữ liệu gốc.");
}

TEST_F(SettingsCommands, TheStorageSentenceAndTheDataSize) {
  // The sentence depends on where credentials are kept; the store used here lives in memory, so it
  // speaks of this session only.
  EXPECT_EQ(settingsAfter("storage_mode_note", {{"language", "en"}})["note"],
            "Preview mode: credentials are kept only for this session. Enter them again in a new session.");
  EXPECT_THAT(h.call("storage_mode_note", {{"language", "fr"}}).error, ::testing::HasSubstr("language"));

  loop->setArticles({project::sampleArticle(1000)});
  const storage::ProjectData data = loop->data();
  // Computed the same way from the data now held: the length of the dumped JSON in bytes, so each
  // accented letter counts as more than one.
  const std::size_t expected =
      Json({{"articles", project::articleListToJson(data.articles)}, {"settings", data.settings}}).dump().size();
  EXPECT_EQ(settingsAfter("project_data_size", Json::object())["bytes"], expected);
}

// The key pool against the real vault and database of one data folder, as the program runs.
class KeyPoolOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services have to be filled before the commands are registered with them and before
    // startUp reads the folder.
    openFolder(h);
    registerSettingsCommands(h.table, h.services);
    registerProjectCommands(h.table, h.services);
    h.services.project->startUp({}, 1000);
  }

  // Builds the chain from the credential store down to the vault in the folder, and gives the
  // session the same store, so that keys and articles end up in one place on disk.
  void openFolder(testing::CommandHarness& harness) {
    harness.services.dailyQuota = std::make_shared<ai::DailyQuotaBook>();
    harness.services.credentials = std::make_shared<vault::CredentialStore>(
        std::make_shared<vault::HostVaultBackend>(std::make_shared<vault::SecretVault>(folder.path(), nullptr)));
    harness.services.project = std::make_shared<ProjectSession>(folder.path(), harness.services.credentials);
  }

  // The stored project as the next start of the program reads it.
  Json afterRestart() {
    // A second harness with its own services shares only the folder with the first, so it sees
    // what was written and nothing that is just in memory. Pending saves have to be finished
    // before this is called.
    testing::CommandHarness again;
    openFolder(again);
    return again.services.project->startUp({}, 2000);
  }

  // Declared before the harness, so the folder is removed only after the services working in it
  // are destroyed.
  storage::testing::TempDir folder;
  testing::CommandHarness h;
};

// A document pasted into the bulk box by mistake used to be kept: every later save then failed
// on the vault's size limit, deleting keys did not help, and edits were lost on restart.
TEST_F(KeyPoolOnDisk, APastePastTheVaultsLimitIsRefusedAndTheNextEditIsStored) {
  std::string document;
  // The line number makes every line different, so they would count as separate keys and not as
  // repeats.
  for (int line = 0; line < 5500; ++line) {
    document += "Dòng " + std::to_string(line) +
                ": một tài liệu dài được dán nhầm vào ô thêm nhiều key cùng lúc, thay cho danh sách key.\n";
  }
  // Guards the test itself: if the limit were raised above this text, the refusal below would no
  // longer be tested.
  ASSERT_GT(document.size(), vault::kMaxSecretsBytes);
  EXPECT_EQ(h.call("key_pool_add_bulk", {{"text", document}}).error, "Cấu hình bảo mật quá lớn.");
  const auto loop = h.services.project->requireOpen();
  EXPECT_TRUE(loop->settings().geminiApiKeys.empty()) << "nothing of the paste is kept";

  // Up to the limit keys go in; the one that would pass it is refused, the pool left as it was.
  std::string keys;  // encoded, each key gains its quotes and a comma
  // Each key is 27 characters, 28 with its line break, and takes 30 once quoted and followed by a
  // comma, which is where the 2 for each key comes from. The loop stops about 1000 bytes short of
  // the limit.
  for (int i = 0; keys.size() + 2 * i < vault::kMaxSecretsBytes - 1000; ++i) {
    keys += "AIzaKeyFromALongList-" + std::to_string(100000 + i) + "\n";
  }
  ASSERT_TRUE(h.call("key_pool_add_bulk", {{"text", keys}}).value);
  const std::size_t kept = loop->settings().geminiApiKeys.size();
  // This key is 1018 characters long, more than the room left, so it alone passes the limit.
  EXPECT_EQ(h.call("key_pool_add", {{"key", "AIzaOneKeyTooMany-" + std::string(1000, 'x')}}).error,
            "Cấu hình bảo mật quá lớn.");
  EXPECT_EQ(loop->settings().geminiApiKeys.size(), kept);

  // The first start in an empty folder leaves the sample article in the project, so its id can be
  // edited here.
  const CommandOutcome edited = h.call(
      "project_update_article", {{"id", project::sampleArticle(0).id}, {"changes", {{"title", "Sửa sau khi dán"}}}});
  ASSERT_TRUE(edited.value) << edited.error;
  // Waits for a save to finish, so that the status below and the restart both see its result.
  loop->retry().get();
  EXPECT_EQ(loop->status(), (storage::SaveStatus{"saved", ""}));

  const Json restarted = afterRestart();
  EXPECT_EQ(restarted["articles"][0]["title"], "Sửa sau khi dán");
  // The same number of keys after a restart shows that the accepted ones reached the disk and the
  // refused one did not.
  EXPECT_EQ(restarted["settings"]["geminiApiKeys"].size(), kept);
}

}  // namespace
}  // namespace vellora::host
