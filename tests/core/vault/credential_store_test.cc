/*
 * Drives CredentialStore through its life: initialize() reads and checks a vault document, get()
 * answers from a cached copy, save() queues a write whose outcome arrives through a future, and
 * importMissing() fills gaps from older records. The backends are a memory vault for session mode,
 * a SecretVault in a temporary folder for protected mode, and a recording wrapper for order and
 * failures. A write names the revision it replaces and raises it by one on success, so revision
 * numbers show how many writes took place. Failures are compared as user sentences through
 * sentenceOf.
 */
#include "vault/credential_store.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <limits>

#include "text/user_error.h"
#include "vault/storage_mode_note.h"
#include "vault_test_support.h"

namespace vellora::vault {
namespace {

using testing::sentenceOf;
using testing::TempFolder;

// The members are not in sorted order. A memory-backed store returns them as they stand here,
// while the file vault hands them back sorted, so the two do not compare equal.
const Json kWordpress = Json::parse(R"({"siteUrl":"https://s","username":"u","applicationPassword":"p"})");

// A memory vault that records each write's expected revision, can fail the next write, and
// can hold writes until released.
class RecordingBackend final : public VaultBackend {
 public:
  std::optional<VaultDocument> readAs;  // what read() yields instead of the held document
  // Filled before a write can fail, so a refused attempt is listed as well.
  std::vector<std::uint64_t> expectedRevisions;
  bool failNextWrite = false;

  VaultDocument read() override {
    if (readAs) return *readAs;
    return inner_.read();
  }
  // Waits until writes are released, and only then records the revision, so the list follows the
  // order in which writes go through. The lock is kept until inner_.write returns, so two writes
  // cannot overlap.
  VaultDocument write(const Json& data, std::uint64_t expectedRevision) override {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return !holding_; });
    expectedRevisions.push_back(expectedRevision);
    // The exchange clears the flag while testing it, so one write fails and the next goes through.
    // Throwing ahead of inner_.write leaves the held document and its revision untouched.
    if (std::exchange(failNextWrite, false)) throw UserError("Cấu hình bảo mật quá lớn.");
    return inner_.write(data, expectedRevision);
  }
  // Call this before the saves it should delay; a write already past the wait is not stopped.
  // Without a later release(), waiting on the future of a held save would never end.
  void hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    // Notifies after the lock is dropped, so a woken writer can take the mutex at once.
    released_.notify_all();
  }
  MemoryVaultBackend& inner() { return inner_; }

 private:
  MemoryVaultBackend inner_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
};

// The name becomes part of the test's name, so it must be unique within the table and use only
// letters, digits and underscores. The value is JSON text, parsed in the test body, which lets a
// row hold a non-object such as null or an array.
struct SectionCase {
  const char* name;
  const char* section;
  const char* value;
  bool valid;
};

class ValidateSectionTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(ValidateSectionTest, AppliesTheSectionRules) {
  const auto& c = GetParam();
  const std::string sentence = sentenceOf([&] { validateSection(c.section, Json::parse(c.value)); });
  EXPECT_EQ(sentence, c.valid ? "" : kInvalidSectionMessage);
}

// The rows show how strict the rules are. Unknown extra members are accepted, and empty texts and
// lists count as present. For the webhook only webhookUrl is required; the other two may be left
// out but are checked when given, so customHeaders set to null is refused rather than treated as
// missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateSectionTest,
    ::testing::Values(
        SectionCase{"gemini_ok", "gemini", R"({"geminiApiKey":"k","geminiApiKeys":["a","b"],"extra":1})", true},
        SectionCase{"gemini_empty_texts_and_list", "gemini", R"({"geminiApiKey":"","geminiApiKeys":[]})", true},
        SectionCase{"gemini_number_in_keys", "gemini", R"({"geminiApiKey":"k","geminiApiKeys":["a",1]})", false},
        SectionCase{"gemini_keys_missing", "gemini", R"({"geminiApiKey":"k"})", false},
        SectionCase{"gemini_key_not_text", "gemini", R"({"geminiApiKey":null,"geminiApiKeys":[]})", false},
        SectionCase{"wordpress_ok", "wordpress", R"({"siteUrl":"","username":"","applicationPassword":""})", true},
        SectionCase{"wordpress_password_missing", "wordpress", R"({"siteUrl":"s","username":"u"})", false},
        SectionCase{"haravan_ok", "haravan", R"({"shopDomain":"d","accessToken":"t"})", true},
        SectionCase{"haravan_token_number", "haravan", R"({"shopDomain":"d","accessToken":5})", false},
        SectionCase{"webhook_url_only", "webhook", R"({"webhookUrl":"https://h"})", true},
        SectionCase{"webhook_full", "webhook", R"({"webhookUrl":"u","secretToken":"t","customHeaders":{"X-A":"1"}})",
                    true},
        SectionCase{"webhook_headers_array", "webhook", R"({"webhookUrl":"u","customHeaders":[]})", false},
        SectionCase{"webhook_headers_null", "webhook", R"({"webhookUrl":"u","customHeaders":null})", false},
        SectionCase{"webhook_header_not_text", "webhook", R"({"webhookUrl":"u","customHeaders":{"X":1}})", false},
        SectionCase{"webhook_token_not_text", "webhook", R"({"webhookUrl":"u","secretToken":false})", false},
        SectionCase{"section_array", "wordpress", R"([])", false},
        SectionCase{"section_null", "haravan", R"(null)", false},
        SectionCase{"unknown_section", "other", R"({})", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The document fields are revision, data and mode, in that order, exactly as the backend's read()
// will return them. An empty sentence means that initialize() must succeed.
struct InitializeCase {
  const char* name;
  VaultDocument document;
  const char* sentence;
};

class InitializeTest : public ::testing::TestWithParam<InitializeCase> {};

TEST_P(InitializeTest, ChecksTheDocument) {
  auto backend = std::make_shared<RecordingBackend>();
  backend->readAs = GetParam().document;
  CredentialStore store(backend);
  EXPECT_EQ(sentenceOf([&] { store.initialize(); }), GetParam().sentence);
  // Looks at the first character because comparing the pointers would say nothing about the text.
  // After a refused document the store must stay unready, so get() fails instead of handing out
  // part of the data.
  if (*GetParam().sentence != '\0') {
    EXPECT_EQ(sentenceOf([&] { store.get("gemini"); }), kVaultNotReadyMessage);
  }
}

// 9007199254740991 is 2^53 - 1, the end of the range in which a double holds each integer exactly;
// one more is refused. The sentence depends on the layer that fails: a bad revision, mode or data
// type makes the vault unreadable, an unknown section name makes it malformed, and bad content in
// a known section gives the same sentence as validateSection.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitializeTest,
    ::testing::Values(
        InitializeCase{"empty_protected", {0, Json::object(), "protected"}, ""},
        InitializeCase{"keychain", {5, Json::object(), "keychain"}, ""},
        InitializeCase{"largest_safe_revision", {9007199254740991ULL, Json::object(), "session"}, ""},
        InitializeCase{
            "revision_beyond_safe", {9007199254740992ULL, Json::object(), "protected"}, kUnreadableVaultMessage},
        InitializeCase{"unknown_mode", {1, Json::object(), "plain"}, kUnreadableVaultMessage},
        InitializeCase{"data_not_object", {1, Json::array(), "protected"}, kUnreadableVaultMessage},
        InitializeCase{"unknown_section", {1, Json{{"other", Json::object()}}, "protected"}, kMalformedVaultMessage},
        InitializeCase{
            "invalid_section", {1, Json{{"haravan", Json{{"shopDomain", 1}}}}, "protected"}, kInvalidSectionMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CredentialStore, BackendFailureSurfacesUnchangedAndARetryCanSucceed) {
  TempFolder temp;
  // A directory with this name stands in the vault's way, so the first initialize() fails. Once it
  // is removed, the same store object can initialize; no new one is needed.
  std::filesystem::create_directories(temp.path() / "vault" / "credentials.lock");
  auto vault = std::make_shared<SecretVault>(temp.path() / "vault", nullptr);
  CredentialStore store(std::make_shared<HostVaultBackend>(vault));
  // Until an initialize() succeeds, mode() answers "session", and the failed attempt below does
  // not change that.
  EXPECT_EQ(store.mode(), "session");
  EXPECT_EQ(sentenceOf([&] { store.initialize(); }), kVaultUnavailableMessage);
  EXPECT_EQ(store.mode(), "session");
  std::filesystem::remove(temp.path() / "vault" / "credentials.lock");
  store.initialize();
  EXPECT_EQ(store.mode(), "protected");
}

TEST(CredentialStore, RefusedValueIsRaisedAtOnceAndNothingIsQueued) {
  auto backend = std::make_shared<RecordingBackend>();
  CredentialStore store(backend);
  store.initialize();
  // There is no get() on a future here: save() itself must throw. The valid save that follows
  // expects revision 0 and is the sole entry in the list, which shows that the refused value never
  // reached the backend.
  EXPECT_EQ(sentenceOf([&] { store.save("gemini", Json::parse(R"({"geminiApiKey":"k","geminiApiKeys":[1]})")); }),
            kInvalidSectionMessage);
  store.save("wordpress", kWordpress).get();
  EXPECT_EQ(backend->expectedRevisions, std::vector<std::uint64_t>{0});
}

TEST(CredentialStore, WriteQueuedBeforeInitializeFailsAsNotReady) {
  CredentialStore store(std::make_shared<MemoryVaultBackend>());
  // Calling get() inside the lambda means that an error delivered through the future is caught
  // too, not just one thrown by save().
  EXPECT_EQ(sentenceOf([&] { store.save("wordpress", kWordpress).get(); }), kVaultNotReadyMessage);
}

TEST(CredentialStore, QueuedSavesRunInCallOrderWithConsecutiveRevisions) {
  auto backend = std::make_shared<RecordingBackend>();
  CredentialStore store(backend);
  store.initialize();
  // Holding the writes ensures that both saves are requested before the first one lands. The
  // revisions must still come out as 0 and 1; if both took the revision known at call time, the
  // second would expect 0 and be refused as stale.
  backend->hold();
  auto first = store.save("wordpress", kWordpress);
  auto second = store.save("haravan", Json::parse(R"({"shopDomain":"d","accessToken":"t"})"));
  // Reads answer from the cached copy while the writes wait.
  EXPECT_EQ(store.get("wordpress"), std::nullopt);
  backend->release();
  first.get();
  second.get();
  EXPECT_EQ(backend->expectedRevisions, (std::vector<std::uint64_t>{0, 1}));
  EXPECT_EQ(backend->read().revision, 2u);
  EXPECT_EQ(store.get("wordpress"), kWordpress);
}

TEST(CredentialStore, FailedWriteKeepsTheOldValueAndDoesNotBlockTheNext) {
  auto backend = std::make_shared<RecordingBackend>();
  CredentialStore store(backend);
  store.initialize();
  store.save("wordpress", kWordpress).get();
  backend->failNextWrite = true;
  Json changed = kWordpress;
  changed["username"] = "other";
  // The caller gets the store's general save sentence here, unlike a failure in initialize(),
  // where the backend's own sentence comes through.
  EXPECT_EQ(sentenceOf([&] { store.save("wordpress", changed).get(); }), kSaveFailedMessage);
  EXPECT_EQ(store.get("wordpress"), kWordpress);
  store.save("wordpress", changed).get();
  EXPECT_EQ(store.get("wordpress"), changed);
  // The first save expects 0 and moves the vault to 1. The failed attempt expects 1 and changes
  // nothing, so the retry has to expect 1 again.
  EXPECT_EQ(backend->expectedRevisions, (std::vector<std::uint64_t>{0, 1, 1}));
}

TEST(CredentialStore, ChangeFromAnotherWindowMakesTheNextSaveFailAndKeepsTheOldValue) {
  TempFolder temp;
  auto vault = std::make_shared<SecretVault>(temp.path(), nullptr);
  // Two stores over one vault stand for two windows, and both start from revision 0. The save
  // through mine moves the vault to 1; theirs still expects 0 and is refused, so the vault stays
  // at 1. The refused store goes on answering from its own cache, which has no wordpress section.
  CredentialStore mine(std::make_shared<HostVaultBackend>(vault));
  CredentialStore theirs(std::make_shared<HostVaultBackend>(vault));
  mine.initialize();
  theirs.initialize();
  mine.save("wordpress", kWordpress).get();
  Json changed = kWordpress;
  changed["siteUrl"] = "https://other";
  EXPECT_EQ(sentenceOf([&] { theirs.save("wordpress", changed).get(); }), kSaveFailedMessage);
  EXPECT_EQ(theirs.get("wordpress"), std::nullopt);
  EXPECT_EQ(vault->read().revision, 1u);
}

// The comparison is on JSON text: the vault returns members sorted, so a value built in
// another order is written once more, and a value taken from get() is not written again.
TEST(CredentialStore, SameTextIsNotWrittenAgainAcrossAReload) {
  TempFolder temp;
  auto vault = std::make_shared<SecretVault>(temp.path(), nullptr);
  const Json unsorted = Json::parse(R"({"username":"u","siteUrl":"https://s","applicationPassword":"p"})");
  {
    CredentialStore store(std::make_shared<HostVaultBackend>(vault));
    store.initialize();
    // This save writes revision 1 and leaves the sorted form in the cache. The next one compares
    // the unsorted text with that form, finds a difference and writes revision 2. From then on
    // cache and saved value agree, and saving what get() returned leaves the revision at 2.
    store.save("wordpress", unsorted).get();
    store.save("wordpress", unsorted).get();
    EXPECT_EQ(vault->read().revision, 2u);
    store.save("wordpress", *store.get("wordpress")).get();
    EXPECT_EQ(vault->read().revision, 2u);
  }
  // A fresh store reads the sorted form from the vault, so the check for equal text also holds
  // across a restart.
  CredentialStore reloaded(std::make_shared<HostVaultBackend>(vault));
  reloaded.initialize();
  reloaded.save("wordpress", *reloaded.get("wordpress")).get();
  EXPECT_EQ(vault->read().revision, 2u);
}

TEST(CredentialStore, SessionModeKeepsNothingAcrossAReload) {
  {
    CredentialStore store(std::make_shared<MemoryVaultBackend>());
    store.initialize();
    EXPECT_EQ(store.mode(), "session");
    store.save("wordpress", kWordpress).get();
    EXPECT_EQ(store.get("wordpress"), kWordpress);
  }
  // The document lives inside the backend object, so a new backend stands for a new session and
  // starts without sections.
  CredentialStore reloaded(std::make_shared<MemoryVaultBackend>());
  reloaded.initialize();
  EXPECT_EQ(reloaded.get("wordpress"), std::nullopt);
}

TEST(MemoryVaultBackend, RefusesAStaleRevisionWithConflict) {
  MemoryVaultBackend backend;
  EXPECT_EQ(backend.write(Json::object(), 0).revision, 1u);
  // The write above moved the document to revision 1, which makes 0 stale. The refusal depends on
  // the revision alone: the data is the same both times.
  EXPECT_EQ(sentenceOf([&] { backend.write(Json::object(), 0); }), kMemoryConflictMessage);
  EXPECT_EQ(backend.read().mode, "session");
}

TEST(CredentialStoreImport, FirstStartWritesAnEmptyGeminiSectionAtRevisionOne) {
  TempFolder temp;
  auto vault = std::make_shared<SecretVault>(temp.path(), nullptr);
  CredentialStore store(std::make_shared<HostVaultBackend>(vault));
  store.initialize();
  // With nothing to import, the gemini section is still created, holding an empty key and an empty
  // list. No future is waited on afterwards, so the write must be finished when importMissing()
  // returns.
  store.importMissing("", {}, {});
  EXPECT_EQ(store.get("gemini"), Json::parse(R"({"geminiApiKey":"","geminiApiKeys":[]})"));
  EXPECT_EQ(vault->read().revision, 1u);
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "credentials.dpapi"));
}

TEST(CredentialStoreImport, MovesOnlyWhatTheVaultLacks) {
  auto backend = std::make_shared<RecordingBackend>();
  CredentialStore store(backend);
  store.initialize();
  store.save("haravan", Json::parse(R"({"shopDomain":"kept","accessToken":"t"})")).get();
  // The earlier haravan save made revision 1; gemini, wordpress and webhook add one write each,
  // which gives 4. The older haravan record is passed over because the vault already has that
  // section, so its shopDomain stays "kept".
  store.importMissing("k1", {"k1", "k2"},
                      {{"vellora_wp_config", kWordpress.dump()},
                       {"vellora_haravan_config", R"({"shopDomain":"legacy","accessToken":"x"})"},
                       {"vellora_webhook_config", R"({"webhookUrl":"https://h"})"}});
  EXPECT_EQ(store.get("gemini"), Json::parse(R"({"geminiApiKey":"k1","geminiApiKeys":["k1","k2"]})"));
  EXPECT_EQ(store.get("wordpress"), kWordpress);
  EXPECT_EQ((*store.get("haravan"))["shopDomain"], "kept");
  EXPECT_EQ(store.get("webhook"), Json::parse(R"({"webhookUrl":"https://h"})"));
  EXPECT_EQ(backend->read().revision, 4u);
  // A second start finds everything in place and writes nothing.
  store.importMissing("k1", {}, {{"vellora_wp_config", kWordpress.dump()}});
  EXPECT_EQ(backend->read().revision, 4u);
}

// The webhook text is imported alongside a good wordpress record, and whether wordpress was saved
// shows how far the import got.
struct LegacyCase {
  const char* name;
  const char* webhookText;
  const char* sentence;
};

class LegacyImportTest : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyImportTest, BadRecordStopsTheImport) {
  auto backend = std::make_shared<MemoryVaultBackend>();
  CredentialStore store(backend);
  store.initialize();
  EXPECT_EQ(sentenceOf([&] {
              store.importMissing(
                  "", {},
                  {{"vellora_wp_config", kWordpress.dump()}, {"vellora_webhook_config", GetParam().webhookText}});
            }),
            GetParam().sentence);
  // A record refused while collecting stops everything; one refused while saving keeps
  // what was saved before it.
  const bool failedWhileSaving = std::string(GetParam().sentence) == kInvalidSectionMessage;
  EXPECT_EQ(store.get("wordpress").has_value(), failedWhileSaving);
  EXPECT_EQ(store.get("webhook"), std::nullopt);
}

// The sentence tells which stage refused the record. Text that does not parse, empty text
// included, and JSON that is not an object are both caught while collecting, before anything is
// saved. {"webhookUrl":3} is an object and gets past that stage; the section rules refuse it when
// it is about to be saved, after wordpress has gone in.
INSTANTIATE_TEST_SUITE_P(Cases, LegacyImportTest,
                         ::testing::Values(LegacyCase{"unparseable", "{webhookUrl:", kLegacyUnparseableMessage},
                                           LegacyCase{"empty_text", "", kLegacyUnparseableMessage},
                                           LegacyCase{"array", "[]", kLegacyInvalidMessage},
                                           LegacyCase{"null", "null", kLegacyInvalidMessage},
                                           LegacyCase{"number", "12", kLegacyInvalidMessage},
                                           LegacyCase{"fails_validation", R"({"webhookUrl":3})",
                                                      kInvalidSectionMessage}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoteCase {
  const char* mode;
  const char* language;
  const char* note;
  // When left out, the protected note speaks of encryption for the user account and does not say
  // where the key is kept.
  std::optional<KeyLocation> keyPlace = std::nullopt;
};

class StorageModeNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(StorageModeNoteTest, NamesWhereTheSecretsLive) {
  EXPECT_EQ(storageModeNote(GetParam().mode, GetParam().language, GetParam().keyPlace), GetParam().note);
}

// The fr row shows that a language without its own text falls back to English, and the "anything"
// row that an unknown mode is described as session-only. No naming function is passed, so the
// cases are numbered by position and reordering the rows changes their test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageModeNoteTest,
    ::testing::Values(
        NoteCase{"protected", "vi",
                 "API key và mật khẩu kết nối được mã hóa; khóa để mở chúng nằm trong kho khóa (keyring) của tài khoản "
                 "người dùng. Bản sao lưu bài viết không chứa thông tin này.",
                 KeyLocation::kKeyring},
        NoteCase{
            "protected", "en",
            "API keys and connection passwords are encrypted; the key that opens them is in Vellora's own key file "
            "(credentials.key), readable by your account alone. They are excluded from article backups.",
            KeyLocation::kKeyFile},
        NoteCase{"protected", "vi",
                 "API key và mật khẩu kết nối được mã hóa bằng tài khoản người dùng của bạn. Bản sao lưu bài viết "
                 "không chứa thông tin này."},
        NoteCase{"protected", "en",
                 "API keys and connection passwords are encrypted for your user account and excluded from article "
                 "backups."},
        NoteCase{"keychain", "vi",
                 "API key và mật khẩu kết nối được lưu trong Keychain của tài khoản macOS. Bản sao lưu bài viết không "
                 "chứa thông tin này."},
        NoteCase{"session", "fr",
                 "Preview mode: credentials are kept only for this session. Enter them again in a new session."},
        NoteCase{"anything", "vi",
                 "Chế độ xem trước: API key và mật khẩu chỉ được giữ trong phiên đang mở. Bạn cần nhập lại khi mở "
                 "phiên mới."}));

}  // namespace
}  // namespace vellora::vault
