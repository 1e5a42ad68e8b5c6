// The snapshot database's tables and their upgrades (internal to the SQLite store).
//
// Layout 2 (PRAGMA user_version): `snapshots` rows (revision, record, chunk_refs) list chunks;
// `article_chunks` (hash, article_refs) and `article_versions` (hash, body) are content-addressed
// (storage/snapshot_references.h). Layout 1 kept each snapshot's whole list of article versions
// in its row; it is upgraded when opened.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "storage/sqlite_connection.h"

namespace vellora::storage {

// A higher user_version was written by a newer program.
inline constexpr std::int64_t kSnapshotLayoutVersion = 2;

// Opens (creating when missing) the database at `file` with a WAL journal and
// synchronous=FULL, creates the tables of an empty one or upgrades an earlier layout in one
// write transaction (another process may have done it first). Throws
// UserError(kNewerVersionMessage) for a newer layout, SqliteError when the engine fails.
std::unique_ptr<SqliteConnection> openSnapshotDatabase(const std::filesystem::path& file,
                                                       std::chrono::milliseconds busyTimeout);

}  // namespace vellora::storage
