/*
 * Checks how the WordPress record in the credential store is tested, saved and shown to the page.
 * A typed record goes either through testThenSave, which asks the fake site first, or through
 * save, which sends nothing; both write to the one store the tests read back. The recording client
 * proves when no request went out, and a masked password is resolved from the store before use.
 */
#include "publish/stored_wordpress_site.h"

#include <gtest/gtest.h>

#include <functional>

#include "fake_target.h"
#include "page_view/vault_view.h"
#include "publish/wordpress_publisher.h"
#include "text/user_error.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"

namespace vellora::publish {
namespace {

using testing::FakeTarget;
using testing::RecordingHttpClient;

class StoredWordPressSiteTest : public ::testing::Test {
 protected:
  void SetUp() override { store->initialize(); }

  Json record(std::string password = "abcd efgh") const {
    return {{"siteUrl", target.url()}, {"username", "admin"}, {"applicationPassword", std::move(password)}};
  }

  std::optional<Json> stored() const { return store->get("wordpress"); }

  FakeTarget target;
  // The store and the client must be declared before the object under test, which is built from
  // them; SetUp then initializes the store before a test touches it.
  std::shared_ptr<vault::CredentialStore> store =
      std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  std::shared_ptr<RecordingHttpClient> http = std::make_shared<RecordingHttpClient>();
  StoredWordPressSite actions{store, http};
};

TEST_F(StoredWordPressSiteTest, AnEmptyFieldIsRefusedWithoutAnyRequest) {
  // A field counts as missing both when it is an empty string, as the password is first, and when
  // the member is absent, as it is second.
  for (const Json& typed : {record(""), Json{{"siteUrl", "https://x"}, {"username", "u"}}}) {
    try {
      actions.testThenSave(typed);
      FAIL();
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), kWordPressFieldsMissingMessage);
    }
  }
  EXPECT_TRUE(http->sent.empty());
  EXPECT_FALSE(stored().has_value());
}

TEST_F(StoredWordPressSiteTest, OnlyATestThatPassedSavesTheRecord) {
  target.answer({401, R"({"message":"Sai mật khẩu"})"});
  EXPECT_FALSE(actions.testThenSave(record("wrong pass")).success);
  EXPECT_FALSE(stored().has_value()) << "a failed test saves nothing";

  target.answer({200, R"({"id":1,"name":"Admin"})"});
  const PublishResult passed = actions.testThenSave(record());
  EXPECT_TRUE(passed.success) << passed.message;
  EXPECT_EQ(stored(), record());
}

TEST_F(StoredWordPressSiteTest, SavingKeepsStoredMembersTheTabDoesNotEdit) {
  store
      ->save("wordpress",
             {{"siteUrl", "https://old.example"}, {"username", "u"}, {"applicationPassword", "p"}, {"note", "kept"}})
      .get();
  actions.save(record());
  // Comparing the dumped text checks the order of the members too: the three edited ones are
  // replaced in place and "note" stays last.
  EXPECT_EQ(
      stored()->dump(),
      Json({{"siteUrl", target.url()}, {"username", "admin"}, {"applicationPassword", "abcd efgh"}, {"note", "kept"}})
          .dump());
  EXPECT_TRUE(http->sent.empty());

  try {
    actions.save({{"siteUrl", 5}, {"username", "u"}, {"applicationPassword", "p"}});
    FAIL();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "Cấu hình bảo mật không hợp lệ. Chưa thay đổi dữ liệu gốc.");
  }
}

// The tab's fields come with the password masked; left so, the stored password is tested and
// kept, but only for the site it was stored for.
TEST_F(StoredWordPressSiteTest, TheFieldsGetThePasswordMaskedAndAMaskedOneStandsForTheStoredOne) {
  EXPECT_EQ(actions.recordForPage(), nullptr);
  const std::string password = "abcd efgh ijkl 9876";
  store->save("wordpress", record(password)).get();
  const Json page = actions.recordForPage();
  // The page gets eight bullets and the last four characters of the password, and "stored" tells
  // it that a password exists.
  EXPECT_EQ(page, (Json{{"record", record("••••••••9876")}, {"stored", {{"applicationPassword", true}}}}));

  // The site accepts only the real password, so the test below passes only if the mask was
  // replaced by the stored one. Changing the user name does not prevent that.
  target.requireAuthorization("Basic " + wordPressBasicCredential("editor", password));
  target.answer({200, R"({"id":1,"name":"Editor"})"});
  Json typed = page["record"];
  typed["username"] = "editor";
  EXPECT_TRUE(actions.testThenSave(typed).success);
  EXPECT_EQ(stored(), (Json{{"siteUrl", target.url()}, {"username", "editor"}, {"applicationPassword", password}}));

  // The mask is still in the record but the site differs, so testing and saving must both refuse;
  // otherwise the stored password would go to another host.
  typed["siteUrl"] = "https://another.example";
  for (const auto& run : {std::function<void()>([&] { actions.testThenSave(typed); }),
                          std::function<void()>([&] { actions.save(typed); })}) {
    try {
      run();
      FAIL();
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), page_view::kStoredSecretElsewhereMessage);
    }
  }
  // The single request is the one from the test that passed; the refusals came before anything was
  // sent.
  EXPECT_EQ(http->sent.size(), 1u);
  EXPECT_EQ((*stored())["siteUrl"], target.url());
}

}  // namespace
}  // namespace vellora::publish
