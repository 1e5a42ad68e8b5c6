// ProjectStore on SQLite: one database file (WAL journal, synchronous=FULL, so a save returns
// only once it is on disk; one IMMEDIATE transaction per save).
//
// Layout: each article version is kept once, keyed by a hash of its JSON, and a snapshot
// lists its articles in shared chunks of hashes (storage/snapshot_references.h), so a save
// writes the articles that changed, one chunk per changed stretch and one short row, and
// retention removes what no kept snapshot reaches any more in the same transaction. A
// database of the earlier layout (every snapshot listing all its hashes) is upgraded on open.
// A save's hint of changed articles is trusted only right after this connection's own
// successful save (not after a load, a failure or another process's write); otherwise every
// article is compared with the remembered library.
//
// Another process holding the database longer than a short wait: kOtherWindowMessage. A full
// disk: kDiskFullMessage. A database written by a newer layout: kNewerVersionMessage.
// The connection is opened on first use; after a failed open or a lost connection the next
// call opens again. Thread-safe.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "storage/project_store.h"

namespace vellora::storage {

inline constexpr const char* kProjectDatabaseFileName = "vellora-project.sqlite3";

struct SqliteProjectStoreOptions {
  // Milliseconds since the epoch, for `savedAt`.
  std::function<double()> now;  // empty: the system clock
};

class SqliteProjectStore final : public ProjectStore {
 public:
  explicit SqliteProjectStore(std::filesystem::path databaseFile, SqliteProjectStoreOptions options = {});
  ~SqliteProjectStore() override;

  LoadedProject load(const ProjectData& defaults, const LegacyStorage& legacy,
                     const BeforeFirstSave& beforeFirstSave) override;
  SnapshotInfo save(const ProjectData& data, std::int64_t expectedRevision, SaveKind kind = SaveKind::Change,
                    const ChangedArticles& changed = std::nullopt) override;
  std::vector<SnapshotInfo> history() override;
  std::vector<HistoryEntry> historyWithChanges(std::size_t namedChanges) override;
  ProjectSnapshot snapshot(std::int64_t revision) override;
  std::vector<RawSnapshot> recoveryData() override;
  void scrubSecrets() override;

 private:
  class Impl;
  std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vellora::storage
