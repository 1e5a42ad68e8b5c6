// The vault across processes: a writer killed at random moments, and writers racing on one
// revision. Children are forked and never return into the test framework.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "text/user_error.h"
#include "vault/secret_vault.h"
#include "vault/vault_messages.h"
#include "vault_test_support.h"

namespace vellora::vault {
namespace {

using testing::TempFolder;

// The data a writer stores for revision `revision`, so that a document proves its own consistency.
Json dataFor(std::uint64_t revision) {
  // The revision shows in both the key and the length of the list's string: revision 7 gives "k7"
  // and seven letters, revision 4000 an empty string. Neighbouring documents therefore differ in
  // size as well as content, and a mix of two would not match.
  return Json{{"gemini", Json{{"geminiApiKey", "k" + std::to_string(revision)},
                              {"geminiApiKeys", Json::array({std::string(revision % 4000, 'p')})}}}};
}

// Reaps the child and returns the raw wait status, which callers must take apart with WIFSIGNALED
// or WIFEXITED and WEXITSTATUS.
int waitFor(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(VaultProcesses, WriterKilledAtRandomMomentsLeavesTheOldOrTheNewDocument) {
  TempFolder temp;
  // The second argument is the revision the writer builds on. Writing on 0 stores revision 1,
  // where `last` starts.
  SecretVault(temp.path(), nullptr).write(dataFor(1), 0);
  // Printed on failure so that the same delays can be drawn again, though the exact moment of a
  // kill still depends on scheduling.
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  std::uint64_t last = 1;
  for (int kill = 0; kill < 200; ++kill) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(started[0]);
      SecretVault writer(temp.path(), nullptr);
      // Has no way out: the child keeps writing one revision on top of the last until SIGKILL ends
      // it.
      for (bool first = true;; first = false) {
        const std::uint64_t revision = writer.read().revision;
        writer.write(dataFor(revision + 1), revision);
        // Forking is slow under the sanitizers; the random delay counts from the first write.
        if (first) (void)::write(started[1], "w", 1);
      }
    }
    ::close(started[1]);
    char ignored;
    // Waits for the child's first finished write. The parent has closed its own write end, so a
    // child that dies early gives 0 here instead of a hang.
    ASSERT_EQ(::read(started[0], &ignored, 1), 1);
    ::close(started[0]);
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    // The child must be gone before the vault is read, or a later write could still change what is
    // checked.
    ASSERT_TRUE(WIFSIGNALED(waitFor(child)));

    VaultDocument document;
    ASSERT_NO_THROW(document = SecretVault(temp.path(), nullptr).read()) << "seed " << seed << ", kill " << kill;
    ASSERT_GE(document.revision, last) << "seed " << seed;
    ASSERT_EQ(document.data, dataFor(document.revision)) << "seed " << seed << ", kill " << kill;
    last = document.revision;
  }
  // Each of the 200 rounds waits for at least one finished write, so starting from 1 the last
  // revision is at least 201.
  EXPECT_GT(last, 200u);
  RecordProperty("lastRevision", std::to_string(last));
}

TEST(VaultProcesses, TwoWritersOnOneRevisionExactlyOneSucceeds) {
  TempFolder temp;
  constexpr int kWon = 0, kConflict = 3, kOther = 1;
  for (std::uint64_t revision = 0; revision < 40; ++revision) {
    // Holds both children until the parent closes the write end after the second fork, so that
    // they start close together. Each child must close its own copy first, or its read would never
    // see the end of the pipe.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[2];
    for (auto& child : children) {
      child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(gate[1]);
        char ignored;
        (void)::read(gate[0], &ignored, 1);  // returns when the parent closes its end
        try {
          // Both children name the same base revision, so whichever comes second finds it already
          // replaced and must get the conflict sentence.
          SecretVault(temp.path(), nullptr).write(dataFor(revision + 1), revision);
          ::_exit(kWon);
        } catch (const UserError& e) {
          ::_exit(std::string(e.what()) == kVaultConflictMessage ? kConflict : kOther);
        }
      }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int outcomes[2];
    for (int i = 0; i < 2; ++i) {
      const int status = waitFor(children[i]);
      ASSERT_TRUE(WIFEXITED(status));
      outcomes[i] = WEXITSTATUS(status);
    }
    EXPECT_TRUE((outcomes[0] == kWon && outcomes[1] == kConflict) || (outcomes[0] == kConflict && outcomes[1] == kWon))
        << "revision " << revision << ": " << outcomes[0] << ", " << outcomes[1];
    // One step up, not two, shows that the loser stored nothing; the next round builds on this
    // revision.
    ASSERT_EQ(SecretVault(temp.path(), nullptr).read().revision, revision + 1);
  }
}

}  // namespace
}  // namespace vellora::vault
