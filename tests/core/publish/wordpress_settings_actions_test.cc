/*
 * Checks when WordPress settings reach the credential store. testThenSave tries the connection
 * first and writes only after it succeeds, while save writes without any request. The fixture
 * shares one in-memory store with the actions and initialises it in SetUp, so a test can seed it
 * directly and read the outcome through storedRecord.
 */
#include "publish/wordpress_settings_actions.h"

#include <gtest/gtest.h>

#include "fake_target.h"
#include "text/user_error.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"

namespace vellora::publish {
namespace {

using testing::FakeTarget;
using testing::RecordingHttpClient;

class WordPressSettingsActionsTest : public ::testing::Test {
 protected:
  void SetUp() override { store->initialize(); }

  Json record(std::string password = "abcd efgh") const {
    return {{"siteUrl", target.url()}, {"username", "admin"}, {"applicationPassword", std::move(password)}};
  }

  FakeTarget target;
  std::shared_ptr<vault::CredentialStore> store =
      std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  std::shared_ptr<RecordingHttpClient> http = std::make_shared<RecordingHttpClient>();
  WordPressSettingsActions actions{store, http};
};

TEST_F(WordPressSettingsActionsTest, AnEmptyFieldIsRefusedWithoutAnyRequest) {
  // An empty string and an absent member both count as a missing field.
  for (const Json& typed : {record(""), Json{{"siteUrl", "https://x"}, {"username", "u"}}}) {
    try {
      actions.testThenSave(typed);
      FAIL();
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), kWordPressFieldsMissingMessage);
    }
  }
  EXPECT_TRUE(http->sent.empty());
  EXPECT_FALSE(actions.storedRecord().has_value());
}

TEST_F(WordPressSettingsActionsTest, OnlyATestThatPassedSavesTheRecord) {
  target.answer({401, R"({"message":"Sai mật khẩu"})"});
  EXPECT_FALSE(actions.testThenSave(record("wrong pass")).success);
  EXPECT_FALSE(actions.storedRecord().has_value()) << "a failed test saves nothing";

  target.answer({200, R"({"id":1,"name":"Admin"})"});
  const PublishResult passed = actions.testThenSave(record());
  EXPECT_TRUE(passed.success) << passed.message;
  // The password is stored as typed, with its space; it is not normalised on the way in.
  EXPECT_EQ(actions.storedRecord(), record());
}

TEST_F(WordPressSettingsActionsTest, SavingKeepsStoredMembersTheTabDoesNotEdit) {
  // Waiting on the returned future makes sure the old record is in place before save merges into
  // it.
  store->save("wordpress", {{"siteUrl", "https://old.example"}, {"username", "u"}, {"applicationPassword", "p"},
                            {"note", "kept"}})
      .get();
  // The three edited members are overwritten, while note survives because the new record does not
  // mention it.
  actions.save(record());
  EXPECT_EQ(actions.storedRecord()->dump(), Json({{"siteUrl", target.url()}, {"username", "admin"},
                                                  {"applicationPassword", "abcd efgh"}, {"note", "kept"}})
                                                .dump());
  EXPECT_TRUE(http->sent.empty());

  try {
    // A number where text is expected is refused with an exception, not converted.
    actions.save({{"siteUrl", 5}, {"username", "u"}, {"applicationPassword", "p"}});
    FAIL();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "Cấu hình bảo mật không hợp lệ. Chưa thay đổi dữ liệu gốc.");
  }
}

}  // namespace
}  // namespace vellora::publish
