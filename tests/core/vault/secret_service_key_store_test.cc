// The vault key in a real Secret Service keyring. The test starts its own keyring daemon on
// its own session bus (and runs itself again inside it), so it never touches the user's.
#include "vault/secret_service_key_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "vault/key_file_key_store.h"
#include "vault/secret_vault.h"
#include "vault/vault_seal.h"
#include "vault_test_support.h"

namespace vellora::vault {
namespace {

using testing::readFile;
using testing::TempFolder;

constexpr const char* kInsideSession = "VELLORA_TEST_INSIDE_KEYRING_SESSION";
const Json kData = Json::parse(R"({"haravan":{"accessToken":"shpat_live_0042","shopDomain":"d"}})");

int runChild(const std::function<void()>& inChild) {
  const pid_t child = ::fork();
  if (child == 0) {
    inChild();
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<KeyLocation> recordedLocation(const std::filesystem::path& folder) {
  const auto bytes = readFile(folder / "credentials.dpapi");
  if (!bytes) return std::nullopt;
  return sealedKeyLocation(SecretBytes(*bytes));
}

TEST(SecretServiceKeyStore, VaultKeyIsKeptInTheKeyringWhenOneAnswers) {
  if (std::getenv(kInsideSession) == nullptr) {
    if (::access("/usr/bin/dbus-run-session", X_OK) != 0 || ::access("/usr/bin/gnome-keyring-daemon", X_OK) != 0) {
      GTEST_SKIP() << "no dbus-run-session or gnome-keyring-daemon on this machine";
    }
    TempFolder home;
    const auto runtime = home.path() / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const int exitCode = runChild([&] {
      ::setenv("HOME", home.path().c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
      ::setenv(kInsideSession, home.path().c_str(), 1);
      ::execl("/usr/bin/dbus-run-session", "dbus-run-session", "--", "/bin/sh", "-c",
              "echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 && "
              "exec \"$0\" --gtest_filter=SecretServiceKeyStore.VaultKeyIsKeptInTheKeyringWhenOneAnswers",
              self.c_str(), static_cast<char*>(nullptr));
    });
    EXPECT_EQ(exitCode, 0) << "the run inside the keyring session failed";
    return;
  }

  const std::filesystem::path folder = std::filesystem::path(std::getenv(kInsideSession)) / "vault";
  SecretVault(folder, std::make_shared<SecretServiceKeyStore>()).write(kData, 0);
  EXPECT_EQ(recordedLocation(folder), KeyLocation::kKeyring);
  EXPECT_FALSE(std::filesystem::exists(folder / kKeyFileName));
  EXPECT_TRUE(SecretServiceKeyStore().load().has_value());
  // A later start finds the key in the keyring again.
  const VaultDocument reread = SecretVault(folder, std::make_shared<SecretServiceKeyStore>()).read();
  EXPECT_EQ(reread.revision, 1u);
  EXPECT_EQ(reread.data, kData);
}

TEST(SecretServiceKeyStore, NoSessionBusMeansTheKeyFile) {
  TempFolder temp;
  const int exitCode = runChild([&] {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    SecretServiceKeyStore keyring;
    const bool answered = keyring.load().has_value() || keyring.store(SecretBytes(32));
    SecretVault(temp.path(), std::make_shared<SecretServiceKeyStore>()).write(kData, 0);
    ::_exit(answered ? 1 : 0);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(recordedLocation(temp.path()), KeyLocation::kKeyFile);
  EXPECT_TRUE(std::filesystem::exists(temp.path() / kKeyFileName));
  EXPECT_EQ(SecretVault(temp.path(), nullptr).read().data, kData);
}

}  // namespace
}  // namespace vellora::vault
