// The store against what the world does to it: processes killed mid-save, a second process on
// the same database, a full disk, and secrets that must never reach a byte on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "core/storage/storage_test_support.h"
#include "storage/backup_file.h"
#include "storage/sqlite_project_store.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

using testing::failureOf;
using testing::library;

constexpr int kLibrarySize = 20;

// The content that save number `revision` gives the article it touches.
std::string contentOf(std::int64_t revision) { return "bản " + std::to_string(revision); }

// What the library must hold at `revision` when save r (r ≥ 2) wrote contentOf(r) into article
// (r - 1) % kLibrarySize.
ProjectData expectedAt(std::int64_t revision) {
  ProjectData data = library(kLibrarySize);
  for (std::int64_t r = 2; r <= revision; ++r) data.articles[(r - 1) % kLibrarySize].content = contentOf(r);
  return data;
}

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string readAll(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

TEST(StoreUnderSigkill, EverySaveThatCompletedIsThereAndTheStoreAlwaysLoads) {
  testing::TempDir dir;
  const auto file = dir.path() / "db";
  SqliteProjectStore(file).load(library(kLibrarySize), {}, {});
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 25000);
  SCOPED_TRACE("seed " + std::to_string(seed));

  std::int64_t lastRevision = 1;
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      try {
        SqliteProjectStore store(file);
        const LoadedProject loaded = store.load(library(kLibrarySize), {}, {});
        ProjectData data = loaded.data;
        std::int64_t revision = loaded.revision;
        for (;;) {
          data.articles[revision % kLibrarySize].content = contentOf(revision + 1);
          revision = store.save(data, revision).revision;
          // Reported only once the save has returned, that is once it is on disk.
          writeAll(report[1], std::to_string(revision) + "\n");
        }
      } catch (const std::exception& e) {
        writeAll(report[1], std::string("failed: ") + e.what() + "\n");
      }
      _exit(0);
    }
    close(report[1]);
    // Kill at a random moment after the first save, so the kills land among saves.
    std::string reported;
    char c = 0;
    while (c != '\n' && ::read(report[0], &c, 1) == 1) reported += c;
    usleep(static_cast<useconds_t>(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    reported += readAll(report[0]);
    close(report[0]);
    std::int64_t lastCompleted = lastRevision;
    for (std::size_t pos = 0, end; (end = reported.find('\n', pos)) != std::string::npos; pos = end + 1) {
      const std::string line = reported.substr(pos, end - pos);
      ASSERT_EQ(line.find("failed"), std::string::npos) << line;
      lastCompleted = std::stoll(line);
    }

    SqliteProjectStore store(file);
    LoadedProject loaded;
    ASSERT_EQ(failureOf([&] { loaded = store.load(library(kLibrarySize), {}, {}); }), "") << "round " << round;
    EXPECT_FALSE(loaded.recovered) << "round " << round;
    // The save in flight at the kill may or may not have landed; none before it may be lost.
    ASSERT_GE(loaded.revision, lastCompleted) << "round " << round;
    ASSERT_LE(loaded.revision, lastCompleted + 1) << "round " << round;
    ASSERT_EQ(loaded.data, expectedAt(loaded.revision)) << "round " << round;
    lastRevision = loaded.revision;
  }
  EXPECT_GT(lastRevision, kRounds);  // every round saved at least once before its kill
}

// A child process that loads the database, waits for the word, saves, and reports the outcome.
struct Saver {
  pid_t pid = -1;
  int go = -1;       // parent → child
  int outcome = -1;  // child → parent: "loaded\n", then the save's failure text (empty: saved)

  static Saver start(const std::filesystem::path& file, const std::string& title) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
    Saver s;
    s.pid = fork();
    if (s.pid == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      SqliteProjectStore store(file);
      LoadedProject loaded;
      try {
        loaded = store.load(library(1), {}, {});
      } catch (const std::exception&) {
        _exit(1);
      }
      writeAll(fromChild[1], "loaded\n");
      char word;
      if (::read(toChild[0], &word, 1) != 1) _exit(1);
      ProjectData mine = loaded.data;
      mine.articles[0].title = title;
      std::string failure;
      try {
        store.save(mine, loaded.revision);
      } catch (const std::exception& e) {
        failure = e.what();
      }
      // The unsaved edit is still in memory for the user to download.
      writeAll(fromChild[1], failure + (mine.articles[0].title == title ? "|kept" : "|lost"));
      _exit(0);
    }
    close(toChild[0]);
    close(fromChild[1]);
    s.go = toChild[1];
    s.outcome = fromChild[0];
    char buffer[7];
    if (::read(s.outcome, buffer, sizeof buffer) != sizeof buffer) throw std::runtime_error("child did not load");
    return s;
  }

  void release() const { writeAll(go, "g"); }

  std::string finish() {
    const std::string result = readAll(outcome);
    close(go);
    close(outcome);
    waitpid(pid, nullptr, 0);
    return result;
  }
};

TEST(StoreInTwoProcesses, TheSecondSaveAfterTheFirstWindowSavedIsAConflict) {
  testing::TempDir dir;
  const auto file = dir.path() / "db";
  SqliteProjectStore(file).load(library(1), {}, {});
  Saver second = Saver::start(file, "second window");
  SqliteProjectStore first(file);
  const LoadedProject loaded = first.load(library(1), {}, {});
  ProjectData edit = loaded.data;
  edit.articles[0].title = "first window";
  ASSERT_EQ(first.save(edit, loaded.revision).revision, 2);
  second.release();
  EXPECT_EQ(second.finish(), std::string(kRevisionConflictMessage) + "|kept");
  const LoadedProject after = SqliteProjectStore(file).load(library(1), {}, {});
  EXPECT_EQ(after.revision, 2);
  EXPECT_EQ(after.data.articles[0].title, "first window");
}

TEST(StoreInTwoProcesses, OfTwoConcurrentSaversExactlyOneWins) {
  testing::TempDir dir;
  const auto file = dir.path() / "db";
  SqliteProjectStore(file).load(library(1), {}, {});
  for (int round = 0; round < 5; ++round) {
    Saver a = Saver::start(file, "a");
    Saver b = Saver::start(file, "b");
    a.release();
    b.release();
    const std::string outcomes[] = {a.finish(), b.finish()};
    int wins = 0, conflicts = 0;
    for (const auto& o : outcomes) {
      wins += o == "|kept";
      conflicts += o == std::string(kRevisionConflictMessage) + "|kept";
    }
    EXPECT_EQ(wins, 1) << outcomes[0] << " / " << outcomes[1];
    EXPECT_EQ(conflicts, 1) << outcomes[0] << " / " << outcomes[1];
  }
  EXPECT_EQ(SqliteProjectStore(file).load(library(1), {}, {}).revision, 6);
}

// Runs `body` in a child process that sees a small tmpfs mounted over `dir` (a private mount
// namespace; a user namespace when not root). Returns the child's report, or nullopt when this
// machine does not allow the mount.
std::optional<std::string> inSmallFilesystem(const std::filesystem::path& dir,
                                             const std::function<std::string()>& body) {
  int report[2];
  if (pipe(report) != 0) return std::nullopt;
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (unshare(flags) != 0) _exit(77);
    if (uid != 0) {
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") != 0) _exit(77);
    try {
      writeAll(report[1], body());
    } catch (const std::exception& e) {
      writeAll(report[1], std::string("threw: ") + e.what());
    }
    _exit(0);
  }
  close(report[1]);
  const std::string out = readAll(report[0]);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  return out;
}

TEST(StoreOnAFullDisk, SaysSoAndChangesNothingStored) {
  testing::TempDir dir;
  const auto report = inSmallFilesystem(dir.path(), [&] {
    const auto file = dir.path() / "db";
    std::string out;
    SqliteProjectStore store(file);
    const LoadedProject loaded = store.load(library(3), {}, {});
    const std::int64_t saved = store.save(expectedAt(2), loaded.revision).revision;
    // Fill what is left of the file system.
    {
      const int fd = ::open((dir.path() / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
      const std::string block(64 * 1024, 'f');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      ::close(fd);
    }
    ProjectData big = expectedAt(2);
    big.articles[0].content = std::string(2 * 1024 * 1024, 'x');
    out += failureOf([&] { store.save(big, saved); }) + "\n";
    out += std::to_string(store.history().size()) + "\n";
    const LoadedProject after = SqliteProjectStore(file).load(library(3), {}, {});
    out += std::to_string(after.revision) + (after.data == expectedAt(2) ? " same" : " changed") + "\n";
    // With room again the same store saves.
    std::filesystem::remove(dir.path() / "filler");
    out += failureOf([&] { store.save(expectedAt(3), saved); }) + "|\n";
    return out;
  });
  if (!report) GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(*report, std::string(kDiskFullMessage) + "\n2\n2 same\n|\n");
}

TEST(Secrets, NeverReachTheDatabaseABackupOrTheRecoveryData) {
  testing::TempDir dir;
  const std::string key = "AIzaSyRecognisableKey0123456789";
  const std::string otherKey = "AIzaSyAnotherRecognisable9876";
  const auto file = dir.path() / kProjectDatabaseFileName;
  SqliteProjectStore store(file);
  const std::string legacySettings = R"({"geminiApiKey":")" + key + R"(","language":"vi"})";
  const LoadedProject loaded = store.load(library(2), {std::nullopt, legacySettings}, {});
  ASSERT_EQ(loaded.data.settings.geminiApiKeys, std::vector<std::string>{key});
  ProjectData data = loaded.data;
  data.settings.geminiApiKeys.push_back(otherKey);
  std::int64_t revision = loaded.revision;
  for (int i = 0; i < 5; ++i) {
    data.articles[0].content += " thêm";
    revision = store.save(data, revision, i % 2 ? SaveKind::Checkpoint : SaveKind::Change).revision;
  }
  store.scrubSecrets();
  exportBackup(data.articles, dir.path(), 1797701400000);
  Json dump = Json::array();
  for (const RawSnapshot& raw : store.recoveryData())
    dump.push_back({{"revision", raw.revision}, {"articles", raw.articles}});
  std::ofstream(dir.path() / "recovery.json") << dump.dump(2);
  for (const auto& h : store.history()) EXPECT_TRUE(store.snapshot(h.revision).data.settings.geminiApiKeys.empty());

  int filesSearched = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    ++filesSearched;
    const std::string bytes = testing::readFile(entry.path());
    for (const std::string& secret : {key, otherKey, std::string("Recognisable")}) {
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << entry.path();
    }
  }
  EXPECT_GE(filesSearched, 3);  // the database (with its journal), the backup, the recovery data
}

}  // namespace
}  // namespace vellora::storage
