#include "vault/secret_vault.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <limits>

#include "text/user_error.h"
#include "vault/key_file_key_store.h"
#include "vault/vault_messages.h"
#include "vault/vault_seal.h"
#include "vault_test_support.h"

namespace vellora::vault {
namespace {

using testing::FakeKeyring;
using testing::permissions;
using testing::readFile;
using testing::sentenceOf;
using testing::TempFolder;
using testing::writeFile;

const Json kGemini = Json::parse(R"({"gemini":{"geminiApiKey":"AIzaSy-test-secret-7781","geminiApiKeys":[]}})");

// Names in the folder other than the vault's own files (a leftover temporary shows up here).
std::vector<std::string> strayFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto name = entry.path().filename().string();
    if (name != "credentials.dpapi" && name != "credentials.lock" && name != kKeyFileName) names.push_back(name);
  }
  return names;
}

class SecretVaultTest : public ::testing::Test {
 protected:
  std::filesystem::path folder() const { return temp_.path() / "share" / "com.vellora.desktop"; }
  std::filesystem::path vaultFile() const { return folder() / "credentials.dpapi"; }
  SecretVault vault(std::shared_ptr<VaultKeyStore> keyring = nullptr) const { return SecretVault(folder(), keyring); }

  // Seals `plainText` under this folder's key file, as a vault file would be.
  void plantSealed(const std::string& plainText) {
    auto key = KeyFileKeyStore(folder()).load();
    ASSERT_TRUE(key);
    auto sealed = seal(plainText, *key, KeyLocation::kKeyFile);
    writeFile(vaultFile(), std::string(sealed.view()));
  }

  TempFolder temp_;
};

TEST_F(SecretVaultTest, ReadWithoutFolderGivesTheDefaultAndCreatesOnlyFolderAndLock) {
  const VaultDocument document = vault().read();
  EXPECT_EQ(document.revision, 0u);
  EXPECT_EQ(document.mode, "protected");
  EXPECT_EQ(document.data, Json::object());
  EXPECT_EQ(permissions(folder()), 0700u);
  EXPECT_EQ(permissions(folder().parent_path()), 0700u);
  EXPECT_EQ(permissions(folder() / "credentials.lock"), 0600u);
  EXPECT_FALSE(std::filesystem::exists(vaultFile()));
  EXPECT_FALSE(std::filesystem::exists(folder() / kKeyFileName));
}

TEST_F(SecretVaultTest, FirstWriteIsRevisionOneAndASecondWriteAtZeroConflicts) {
  auto v = vault();
  const VaultDocument first = v.write(kGemini, 0);
  EXPECT_EQ(first.revision, 1u);
  EXPECT_EQ(first.mode, "protected");
  EXPECT_EQ(first.data, kGemini);
  EXPECT_EQ(sentenceOf([&] { v.write(Json::object(), 0); }), kVaultConflictMessage);
  const VaultDocument reread = vault().read();
  EXPECT_EQ(reread.revision, 1u);
  EXPECT_EQ(reread.data, kGemini);
}

TEST_F(SecretVaultTest, SizeLimitIsOnTheEncodedData) {
  const std::string overhead = R"({"gemini":{"k":""}})";
  const auto dataOfSize = [&](std::size_t bytes) {
    return Json{{"gemini", Json{{"k", std::string(bytes - overhead.size(), 'x')}}}};
  };
  auto v = vault();
  const VaultDocument atLimit = v.write(dataOfSize(kMaxSecretsBytes), 0);
  EXPECT_EQ(atLimit.revision, 1u);
  EXPECT_EQ(sentenceOf([&] { v.write(dataOfSize(kMaxSecretsBytes + 1), 1); }), kVaultTooLargeMessage);
  EXPECT_EQ(v.read().revision, 1u);
}

TEST_F(SecretVaultTest, ReturnsAndStoresMembersSortedAndDropsNullSections) {
  auto v = vault();
  const VaultDocument written =
      v.write(Json::parse(R"({"webhook":{"webhookUrl":"https://h","b":2,"a":1},"haravan":null})"), 0);
  const std::string expected = R"({"webhook":{"a":1,"b":2,"webhookUrl":"https://h"}})";
  EXPECT_EQ(written.data.dump(), expected);
  EXPECT_EQ(v.read().data.dump(), expected);
}

TEST_F(SecretVaultTest, FileHoldsNoPlainTextAndOnlyTheUserMayReadIt) {
  vault().write(kGemini, 0);
  const auto bytes = readFile(vaultFile());
  ASSERT_TRUE(bytes);
  for (const char* clear : {"AIzaSy-test-secret-7781", "geminiApiKey", "revision", "protected"}) {
    EXPECT_EQ(bytes->find(clear), std::string::npos) << clear;
  }
  EXPECT_EQ(permissions(vaultFile()), 0600u);
  EXPECT_EQ(permissions(folder() / kKeyFileName), 0600u);
  EXPECT_EQ(permissions(folder()), 0700u);
  EXPECT_TRUE(strayFiles(folder()).empty());
}

// Another user's vault (sealed under a key this user does not hold) and damaged files: both
// operations fail with the generic sentence and the file is left byte for byte.
struct UnreadableCase {
  const char* name;
  std::function<std::string(const std::string& good, const std::string& foreign)> bytes;
};

class UnreadableVaultTest : public SecretVaultTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableVaultTest, RefusedByReadAndWriteAndNeverOverwritten) {
  TempFolder otherUser;
  SecretVault(otherUser.path(), nullptr).write(kGemini, 0);
  const std::string foreign = *readFile(otherUser.path() / "credentials.dpapi");
  vault().write(kGemini, 0);
  const std::string good = *readFile(vaultFile());

  const std::string planted = GetParam().bytes(good, foreign);
  writeFile(vaultFile(), planted);
  EXPECT_EQ(sentenceOf([&] { vault().read(); }), kVaultUnavailableMessage);
  EXPECT_EQ(sentenceOf([&] { vault().write(Json::object(), 1); }), kVaultUnavailableMessage);
  EXPECT_EQ(readFile(vaultFile()), planted);
  EXPECT_TRUE(strayFiles(folder()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableVaultTest,
    ::testing::Values(
        UnreadableCase{"sealed_for_another_user", [](const auto&, const auto& foreign) { return foreign; }},
        UnreadableCase{"empty", [](const auto&, const auto&) { return std::string(); }},
        UnreadableCase{"truncated", [](const auto& good, const auto&) { return good.substr(0, good.size() - 1); }},
        UnreadableCase{"one_byte_flipped",
                       [](const auto& good, const auto&) {
                         std::string b = good;
                         b[b.size() / 2] ^= 0x01;
                         return b;
                       }},
        UnreadableCase{"key_location_altered",
                       [](const auto& good, const auto&) {
                         std::string b = good;
                         b[1] = static_cast<char>(KeyLocation::kKeyring);
                         return b;
                       }},
        UnreadableCase{
            "plain_json_instead_of_sealed",
            [](const auto&, const auto&) { return std::string(R"({"revision":1,"data":{},"mode":"protected"})"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Plain texts that open under the right key but are not valid documents.
class InvalidPlainTextTest : public SecretVaultTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InvalidPlainTextTest, RefusedByBothAndKept) {
  vault().write(kGemini, 0);
  plantSealed(GetParam());
  const auto planted = readFile(vaultFile());
  EXPECT_EQ(sentenceOf([&] { vault().read(); }), kVaultUnavailableMessage);
  EXPECT_EQ(sentenceOf([&] { vault().write(Json::object(), 1); }), kVaultUnavailableMessage);
  EXPECT_EQ(readFile(vaultFile()), planted);
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidPlainTextTest,
                         ::testing::Values("not json", R"({"revision":1,"data":{"other":{}},"mode":"protected"})",
                                           R"({"revision":1,"revision":1,"data":{},"mode":"protected"})",
                                           R"({"revision":1,"data":{}})"));

TEST_F(SecretVaultTest, RevisionCannotPassItsMaximum) {
  vault().write(kGemini, 0);
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  plantSealed(encodeVaultDocument({max - 1, kGemini, "protected"}));
  EXPECT_EQ(vault().write(Json::object(), max - 1).revision, max);
  const auto atMax = readFile(vaultFile());
  EXPECT_EQ(sentenceOf([&] { vault().write(Json::object(), max); }), kVaultUnavailableMessage);
  EXPECT_EQ(readFile(vaultFile()), atMax);
  EXPECT_EQ(vault().read().revision, max);
}

TEST_F(SecretVaultTest, WriteKeepsTheStoredMode) {
  vault().write(kGemini, 0);
  plantSealed(encodeVaultDocument({4, kGemini, "session"}));
  EXPECT_EQ(vault().write(Json::object(), 4).mode, "session");
  EXPECT_EQ(vault().read().mode, "session");
}

TEST_F(SecretVaultTest, LeftoverTemporaryFileIsIgnored) {
  vault().write(kGemini, 0);
  writeFile(folder() / ".tmpAb12Cd", "half a vault");
  EXPECT_EQ(vault().read().revision, 1u);
  EXPECT_EQ(vault().write(Json::object(), 1).revision, 2u);
  EXPECT_EQ(readFile(folder() / ".tmpAb12Cd"), "half a vault");
}

TEST_F(SecretVaultTest, UnusableFolderOrLockFileGivesTheGenericSentence) {
  std::filesystem::create_directories(folder().parent_path());
  writeFile(folder(), "a file where the folder should be");
  EXPECT_EQ(sentenceOf([&] { vault().read(); }), kVaultUnavailableMessage);
  EXPECT_EQ(sentenceOf([&] { vault().write(kGemini, 0); }), kVaultUnavailableMessage);

  std::filesystem::remove(folder());
  std::filesystem::create_directories(folder() / "credentials.lock");
  EXPECT_EQ(sentenceOf([&] { vault().read(); }), kVaultUnavailableMessage);
  EXPECT_EQ(sentenceOf([&] { vault().write(kGemini, 0); }), kVaultUnavailableMessage);
}

TEST_F(SecretVaultTest, AnExistingFolderOpenToOthersIsClosedToTheUserAlone) {
  std::filesystem::create_directories(folder());
  std::filesystem::permissions(folder(), std::filesystem::perms::all);
  std::filesystem::permissions(folder().parent_path(), std::filesystem::perms::owner_all |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::group_exec);
  EXPECT_EQ(vault().read().revision, 0u);
  EXPECT_EQ(permissions(folder()), 0700u);
  EXPECT_EQ(permissions(folder().parent_path()), 0750u);  // not ours to change
}

// A FIFO under the vault's name is refused at once instead of blocking the read (and the
// lock) until some writer opens it. In a child, so that a hang ends with the alarm.
TEST_F(SecretVaultTest, AFifoInPlaceOfTheVaultIsRefusedWithoutBlocking) {
  std::filesystem::create_directories(folder());
  ASSERT_EQ(::mkfifo(vaultFile().c_str(), 0600), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    const std::string read = sentenceOf([&] { SecretVault(folder(), nullptr).read(); });
    const std::string write = sentenceOf([&] { SecretVault(folder(), nullptr).write(kGemini, 0); });
    ::_exit(read == kVaultUnavailableMessage && write == kVaultUnavailableMessage ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the read blocked";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A write that cannot finish (here: the file-size limit stops the temporary file half way)
// leaves the old vault and no temporary file. Runs in a child so the limit stays there.
TEST_F(SecretVaultTest, FailedWriteRemovesItsTemporaryFileAndKeepsTheOldVault) {
  vault().write(kGemini, 0);
  const auto before = readFile(vaultFile());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Json big{{"gemini", Json{{"geminiApiKey", std::string(100000, 'k')}, {"geminiApiKeys", Json::array()}}}};
    const std::string sentence = sentenceOf([&] { SecretVault(folder(), nullptr).write(big, 1); });
    ::_exit(sentence == kVaultUnavailableMessage ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(vaultFile()), before);
  EXPECT_TRUE(strayFiles(folder()).empty());
  EXPECT_EQ(vault().read().revision, 1u);
}

TEST_F(SecretVaultTest, KeyIsLookedForWhereTheVaultSaysItWasPut) {
  auto keyring = std::make_shared<FakeKeyring>();
  EXPECT_EQ(vault(keyring).keyLocation(), std::nullopt) << "no vault file yet";
  vault(keyring).write(kGemini, 0);
  EXPECT_FALSE(std::filesystem::exists(folder() / kKeyFileName));
  EXPECT_EQ(vault().keyLocation(), KeyLocation::kKeyring) << "read from the file, whoever asks";
  EXPECT_EQ(vault(keyring).read().revision, 1u);
  // The same vault where no keyring answers: never silently re-keyed, never overwritten.
  const auto sealed = readFile(vaultFile());
  EXPECT_EQ(sentenceOf([&] { vault().read(); }), kVaultUnavailableMessage);
  EXPECT_EQ(sentenceOf([&] { vault().write(Json::object(), 1); }), kVaultUnavailableMessage);
  EXPECT_EQ(readFile(vaultFile()), sealed);
  EXPECT_EQ(vault(keyring).write(Json::object(), 1).revision, 2u);
}

TEST_F(SecretVaultTest, KeyringThatRefusesTheKeyFallsBackToTheKeyFile) {
  auto refusing = std::make_shared<FakeKeyring>();
  refusing->refuseStore = true;
  vault(refusing).write(kGemini, 0);
  EXPECT_TRUE(std::filesystem::exists(folder() / kKeyFileName));
  EXPECT_EQ(vault(refusing).keyLocation(), KeyLocation::kKeyFile);
  // Once a keyring answers, the vault still opens with the key file it records.
  auto working = std::make_shared<FakeKeyring>();
  EXPECT_EQ(vault(working).write(Json::object(), 1).revision, 2u);
  EXPECT_FALSE(working->load());
  EXPECT_EQ(vault().read().revision, 2u);
}

}  // namespace
}  // namespace vellora::vault
