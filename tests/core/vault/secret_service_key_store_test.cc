// The vault key in a real Secret Service keyring. The tests start their own keyring daemon on
// their own session bus (and run themselves again inside it), so they never touch the user's.
#include "vault/secret_service_key_store.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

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

// A session bus that starts no service on demand: only the daemon the test runs answers.
constexpr const char* kPrivateBusConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// gnome-keyring-daemon in the foreground on the test's bus, its login keyring unlocked with a
// fixed password: started, killed and started again on the same keyring, or stopped and let go.
class KeyringDaemon {
 public:
  KeyringDaemon() { start(); }
  ~KeyringDaemon() { kill(); }
  KeyringDaemon(const KeyringDaemon&) = delete;
  KeyringDaemon& operator=(const KeyringDaemon&) = delete;

  void restart() {
    kill();
    start();
  }
  void freeze() { ::kill(pid_, SIGSTOP); }
  void thaw() { ::kill(pid_, SIGCONT); }

 private:
  void start() {
    int password[2];
    ASSERT_EQ(::pipe(password), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(password[0], 0);
      ::close(password[1]);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execl("/usr/bin/gnome-keyring-daemon", "gnome-keyring-daemon", "--foreground", "--unlock",
              "--components=secrets", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(password[0]);
    ASSERT_EQ(::write(password[1], "pw", 2), 2);
    ::close(password[1]);
    waitUntilServing();
  }

  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  static void waitUntilServing() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    bool serving = false;
    for (int i = 0; i < 200 && !serving; ++i) {
      GVariant* reply =
          g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                      G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (reply) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        serving = owned;
      }
      if (!serving) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    g_object_unref(bus);
    ASSERT_TRUE(serving) << "the keyring daemon did not come up";
  }

  pid_t pid_ = -1;
};

// True inside the run this test makes of itself on a private session bus (own HOME, runtime
// and data folders; the folder's path in kInsideSession). Outside, makes that run, expects it
// to pass, and returns false.
bool insidePrivateBus() {
  if (std::getenv(kInsideSession) != nullptr) return true;
  if (::access("/usr/bin/dbus-run-session", X_OK) != 0 || ::access("/usr/bin/gnome-keyring-daemon", X_OK) != 0) {
    [] { GTEST_SKIP() << "no dbus-run-session or gnome-keyring-daemon on this machine"; }();
    return false;
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  TempFolder home;
  const auto runtime = home.path() / "runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const auto config = home.path() / "bus.conf";
  std::ofstream(config) << kPrivateBusConfig;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const int exitCode = runChild([&] {
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    ::setenv(kInsideSession, home.path().c_str(), 1);
    const std::string configArgument = "--config-file=" + config.string();
    ::execl("/usr/bin/dbus-run-session", "dbus-run-session", configArgument.c_str(), "--", self.c_str(), filter.c_str(),
            static_cast<char*>(nullptr));
  });
  EXPECT_EQ(exitCode, 0) << "the run inside the private bus failed";
  return false;
}

TEST(SecretServiceKeyStore, VaultKeyIsKeptInTheKeyringWhenOneAnswers) {
  if (!insidePrivateBus()) return;
  KeyringDaemon daemon;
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

// A keyring daemon killed and started again (same keyring, unlocked) left the program unable
// to reach it until it was restarted itself, and a stopped one held every save for 50 s.
TEST(SecretServiceKeyStore, TheVaultKeepsWorkingWhenTheKeyringDaemonRestartsOrStops) {
  if (!insidePrivateBus()) return;
  KeyringDaemon daemon;
  const std::filesystem::path folder = std::filesystem::path(std::getenv(kInsideSession)) / "vault";
  const auto keyring = std::make_shared<SecretServiceKeyStore>();
  EXPECT_FALSE(keyring->load()) << "no key yet, but connected";
  daemon.restart();
  SecretVault vault(folder, keyring);
  vault.write(kData, 0);
  EXPECT_EQ(recordedLocation(folder), KeyLocation::kKeyring) << "the store reconnected to the new daemon";

  daemon.restart();
  EXPECT_EQ(vault.write(kData, 1).revision, 2u);
  EXPECT_TRUE(SecretServiceKeyStore().load()) << "the restarted daemon has the same keyring";

  daemon.freeze();
  EXPECT_EQ(vault.write(kData, 2).revision, 3u) << "a stopped daemon holds no save: the key is kept";
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_FALSE(SecretServiceKeyStore().load());
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 3 * kKeyringCallTimeout) << "a silent keyring is given up on";
  daemon.thaw();
  EXPECT_TRUE(SecretServiceKeyStore().load());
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
