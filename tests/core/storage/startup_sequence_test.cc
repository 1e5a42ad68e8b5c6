/*
 * Runs the start-up sequence on an in-memory vault and a real database file and follows where a
 * legacy key goes: into the vault and the loaded settings, but not into the database, the recovery
 * dump or the rewritten legacy text. The fixture keeps the vault backend and the file while
 * reopen() replaces the two stores on top of them, which plays a later start. A failed start must
 * leave no snapshot, so that the same sequence can be run again.
 */
#include "storage/startup_sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/storage/storage_test_support.h"
#include "storage/sqlite_project_store.h"
#include "text/user_error.h"
#include "vault/memory_vault_backend.h"

namespace vellora::storage {
namespace {

using testing::TempDir;

// Handed to each start as the current time. The sample article is built from it, so a test can
// build an equal one to compare.
constexpr double kNow = 1734567890123;
constexpr const char* kKey = "AIzaSyRECOGNISABLE-test-key-0042";

// A vault whose first reads can be made to fail, around the real in-memory one.
class FlakyVault final : public vault::VaultBackend {
 public:
  // Goes down by one with each failing read; at zero, reads reach the inner vault again.
  int failingReads = 0;
  // Public so that a test can look at the stored document without using up a failure.
  vault::MemoryVaultBackend inner;

  vault::VaultDocument read() override {
    if (failingReads > 0) {
      --failingReads;
      throw UserError("Không thể mở hoặc lưu kho bảo mật.");
    }
    return inner.read();
  }
  vault::VaultDocument write(const Json& data, std::uint64_t expectedRevision) override {
    return inner.write(data, expectedRevision);
  }
};

class StartupSequenceTest : public ::testing::Test {
 protected:
  // The order of these members matters: each is built from ones above it, and destruction runs in
  // reverse, so the store is gone before its directory.
  TempDir dir;
  std::shared_ptr<FlakyVault> backend = std::make_shared<FlakyVault>();
  std::unique_ptr<vault::CredentialStore> credentials = std::make_unique<vault::CredentialStore>(backend);
  std::filesystem::path dbFile = dir.path() / kProjectDatabaseFileName;
  std::unique_ptr<SqliteProjectStore> store = std::make_unique<SqliteProjectStore>(dbFile);

  StartupResult start(const std::map<std::string, std::string>& legacy = {}) {
    return runStartupSequence(*credentials, *store, legacy, kNow);
  }
  // A new window on the same vault and database.
  void reopen() {
    credentials = std::make_unique<vault::CredentialStore>(backend);
    store = std::make_unique<SqliteProjectStore>(dbFile);
  }
  // Gives the sentence for a failed start. The exception has to be fetched inside the handler, as
  // std::current_exception returns null once it is left. A start that succeeds marks the test as
  // failed but lets it run on.
  std::string failureOf(const std::map<std::string, std::string>& legacy) {
    try {
      start(legacy);
    } catch (...) {
      return startupFailureSentence(std::current_exception());
    }
    ADD_FAILURE() << "start-up should fail";
    return "";
  }
};

TEST_F(StartupSequenceTest, FirstStartSavesTheSampleAsRevisionOneAndCreatesTheGeminiSection) {
  const StartupResult result = start();
  EXPECT_EQ(result.loaded.revision, 1);
  EXPECT_FALSE(result.loaded.recovered);
  ASSERT_EQ(result.loaded.data.articles.size(), 1u);
  EXPECT_EQ(result.loaded.data.articles[0], project::sampleArticle(kNow));
  EXPECT_EQ(result.loaded.data.settings, project::AppSettings{});

  const vault::VaultDocument doc = backend->inner.read();
  EXPECT_EQ(doc.revision, 1u);
  EXPECT_EQ(doc.data, (Json{{"gemini", {{"geminiApiKey", ""}, {"geminiApiKeys", Json::array()}}}}));
  EXPECT_FALSE(result.localStorage.rewriteSettings) << "no legacy settings, nothing to rewrite";
  // The three connection records are listed for removal even though none was present; the settings
  // and articles texts are not.
  EXPECT_EQ(result.localStorage.remove,
            (std::vector<std::string>{"vellora_wp_config", "vellora_haravan_config", "vellora_webhook_config"}));
  EXPECT_EQ(store->history().size(), 1u);
}

TEST_F(StartupSequenceTest, LegacyKeyMovesToTheVaultAndIsBlankedEverywhereElse) {
  const std::string legacySettings =
      std::string(R"({"language":"en","geminiApiKey":")") + kKey + R"(","geminiModel":"gemini-3.8-flash-lite"})";
  const StartupResult result = start({
      {"vellora_settings", legacySettings},
      {"vellora_wp_config", R"({"siteUrl":"https://blog.example","username":"an","applicationPassword":"wp-pass-77"})"},
  });

  const project::AppSettings& settings = result.loaded.data.settings;
  EXPECT_EQ(settings.geminiApiKey, kKey);
  EXPECT_EQ(settings.geminiApiKeys, std::vector<std::string>{kKey});
  EXPECT_EQ(settings.language, "en");
  // The model is renamed only in the loaded settings. The rewritten legacy text below keeps the
  // old name: there the key is blanked and an empty geminiApiKeys is added at the end.
  EXPECT_EQ(settings.geminiModel, "gemini-2.5-pro");

  EXPECT_EQ(credentials->get("gemini"), (Json{{"geminiApiKey", kKey}, {"geminiApiKeys", {kKey}}}));
  EXPECT_EQ(credentials->get("wordpress")->at("applicationPassword"), "wp-pass-77");

  ASSERT_TRUE(result.localStorage.rewriteSettings);
  EXPECT_EQ(*result.localStorage.rewriteSettings,
            R"({"language":"en","geminiApiKey":"","geminiModel":"gemini-3.8-flash-lite","geminiApiKeys":[]})")
      << "other members kept as they were, in their places";
  EXPECT_EQ(testing::databaseBytes(dbFile).find(kKey), std::string::npos);
  EXPECT_EQ(recoveryDump(*store, std::nullopt).dump().find(kKey), std::string::npos);
}

TEST_F(StartupSequenceTest, LaterStartsTakeTheKeysFromTheVault) {
  start({{"vellora_settings", std::string(R"({"geminiApiKeys":[")") + kKey + R"(","k2"]})"}});
  reopen();
  // On a first start "[]" would give an empty library. Here the sample stored by the earlier start
  // stays, which shows that the legacy text is ignored.
  const StartupResult again = start({{"vellora_articles", "[]"}});
  EXPECT_EQ(again.loaded.revision, 1) << "nothing new written";
  EXPECT_EQ(again.loaded.data.settings.geminiApiKeys, (std::vector<std::string>{kKey, "k2"}));
  EXPECT_EQ(again.loaded.data.articles.size(), 1u) << "stored data win over legacy texts";
}

TEST_F(StartupSequenceTest, FailuresStopBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> legacy;
    int failingVaultReads;
    std::string sentence;
  };
  const Case cases[] = {
      {"vault unreadable", {}, 1, "Không thể mở hoặc lưu kho bảo mật."},
      {"legacy articles not JSON", {{"vellora_articles", "[{oops"}}, 0, kLegacyFormatMessage},
      {"legacy settings not an object", {{"vellora_settings", "[1,2]"}}, 0, kUnreadableDataMessage},
      {"legacy connection record not JSON", {{"vellora_haravan_config", "{"}}, 0, vault::kLegacyUnparseableMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend->failingReads = c.failingVaultReads;
    EXPECT_EQ(failureOf(c.legacy), c.sentence);
    // This covers the broken connection record too, so that record is read before the first
    // snapshot is stored.
    EXPECT_TRUE(store->history().empty()) << "the sample never replaces what could not be read";
    reopen();
  }
  // Once the cause is gone, running the whole sequence again succeeds.
  EXPECT_EQ(start({{"vellora_articles", "[]"}}).loaded.data.articles.size(), 0u);
}

TEST(StartupFailureSentence, WordsFailuresWithoutASentenceOfTheirOwn) {
  // The auto parameter keeps each exception's own type, so a UserError is stored as a UserError
  // and its text can be found again.
  const auto sentenceFor = [](auto failure) { return startupFailureSentence(std::make_exception_ptr(failure)); };
  EXPECT_EQ(sentenceFor(UserError("Câu riêng.")), "Câu riêng.");
  EXPECT_EQ(sentenceFor(UserError("")), kStartupFailedMessage);
  EXPECT_EQ(sentenceFor(std::runtime_error("sqlite detail")), kStartupFailedMessage);
  std::exception_ptr syntaxError;
  try {
    // A real parse supplies the JSON library's own exception, which gets the legacy format
    // sentence instead of the general one.
    const Json unused = Json::parse("{");
  } catch (...) {
    syntaxError = std::current_exception();
  }
  EXPECT_EQ(startupFailureSentence(syntaxError), kLegacyFormatMessage);
}

TEST_F(StartupSequenceTest, RecoveryDumpHoldsEverySnapshotsArticlesAndTheLegacyText) {
  start();
  ProjectData next = store->snapshot(1).data;
  next.articles.push_back(testing::article("art-2"));
  // The dump must leave out the settings and, with them, this key.
  next.settings.geminiApiKey = kKey;
  store->save(next, 1);

  const Json dump = recoveryDump(*store, std::string("[\"raw legacy\"]"));
  ASSERT_EQ(dump["snapshots"].size(), 2u);
  EXPECT_EQ(dump["snapshots"][1]["revision"], 2);
  EXPECT_EQ(dump["snapshots"][1]["articles"].size(), 2u);
  EXPECT_TRUE(dump["snapshots"][0]["savedAt"].is_number());
  EXPECT_EQ(dump["legacyArticles"], "[\"raw legacy\"]");
  EXPECT_EQ(dump.dump().find("settings"), std::string::npos);
  EXPECT_EQ(dump.dump().find(kKey), std::string::npos);

  // A database that cannot be read leaves `snapshots` out.
  std::filesystem::remove_all(dbFile);
  // SQLite cannot open a directory as a database, so reading fails, while building the store must
  // still succeed.
  std::filesystem::create_directory(dbFile);
  SqliteProjectStore unreadable(dbFile);
  const Json partial = recoveryDump(unreadable, std::nullopt);
  EXPECT_FALSE(partial.contains("snapshots"));
  EXPECT_TRUE(partial["legacyArticles"].is_null());
}

}  // namespace
}  // namespace vellora::storage
