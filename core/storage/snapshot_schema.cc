#include "storage/snapshot_schema.h"

#include <string>
#include <utility>
#include <vector>

#include "storage/project_store.h"
#include "storage/snapshot_references.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

// Content-addressed rows: looked up by hash, stored in rowid order so that the large bodies
// stay out of the hash index.
constexpr const char* kCreateChunksTable =
    "CREATE TABLE article_chunks(id INTEGER PRIMARY KEY, hash BLOB NOT NULL UNIQUE, article_refs BLOB NOT NULL)";
constexpr const char* kCreateVersionsTable =
    "CREATE TABLE article_versions(id INTEGER PRIMARY KEY, hash BLOB NOT NULL UNIQUE, body TEXT NOT NULL)";

std::int64_t layoutVersion(SqliteConnection& db) {
  auto stmt = db.prepare("PRAGMA user_version");
  return stmt.step() ? stmt.columnInt(0) : 0;
}

void createLayout(SqliteConnection& db) {
  db.exec("CREATE TABLE snapshots(revision INTEGER PRIMARY KEY, record TEXT NOT NULL, chunk_refs BLOB NOT NULL)");
  db.exec(kCreateChunksTable);
  db.exec(kCreateVersionsTable);
  db.exec("PRAGMA user_version=2");
}

// Layout 1 kept each snapshot's whole list of article versions in its row, and the versions
// in a table keyed by hash alone. The lists are cut into chunks (a list of the wrong length
// stays as it is, as damaged as it was) and the versions move to the table of this layout.
// A chunk's key is the hash of its bytes, so two snapshots sharing one write the same row.
void upgradeFromListedVersions(SqliteConnection& db) {
  db.exec("ALTER TABLE snapshots RENAME COLUMN article_refs TO chunk_refs");
  db.exec("ALTER TABLE article_versions RENAME TO versions_of_layout_1");
  db.exec(kCreateChunksTable);
  db.exec(kCreateVersionsTable);
  db.exec("INSERT INTO article_versions(hash, body) SELECT hash, body FROM versions_of_layout_1");
  db.exec("DROP TABLE versions_of_layout_1");
  std::vector<std::pair<std::int64_t, std::vector<ContentHash>>> lists;
  auto select = db.prepare("SELECT revision, chunk_refs FROM snapshots");
  while (select.step()) {
    if (auto refs = splitHashes(select.columnBlob(1))) lists.emplace_back(select.columnInt(0), std::move(*refs));
  }
  auto insertChunk = db.prepare("INSERT OR IGNORE INTO article_chunks(hash, article_refs) VALUES(?, ?)");
  auto update = db.prepare("UPDATE snapshots SET chunk_refs = ? WHERE revision = ?");
  for (const auto& [revision, refs] : lists) {
    const std::vector<ContentHash> chunks = chunkHashes(refs);
    for (std::size_t j = 0; j < chunks.size(); ++j) {
      const std::string blob = chunkBytes(refs, j);
      insertChunk.bindBlob(1, chunks[j].data(), chunks[j].size()).bindBlob(2, blob.data(), blob.size()).run();
    }
    const std::string list = joinHashes(chunks);
    update.bindBlob(1, list.data(), list.size()).bind(2, revision).run();
  }
  db.exec("PRAGMA user_version=2");
}

}  // namespace

std::unique_ptr<SqliteConnection> openSnapshotDatabase(const std::filesystem::path& file,
                                                       std::chrono::milliseconds busyTimeout) {
  auto db = std::make_unique<SqliteConnection>(file, busyTimeout);
  db->exec("PRAGMA journal_mode=WAL");
  db->exec("PRAGMA synchronous=FULL");
  if (layoutVersion(*db) < kSnapshotLayoutVersion) {
    SqliteTransaction tx(*db, SqliteTransaction::Mode::Write);
    const std::int64_t found = layoutVersion(*db);  // another process may have got there first
    if (found == 0) createLayout(*db);
    if (found == 1) upgradeFromListedVersions(*db);
    tx.commit();
  }
  if (layoutVersion(*db) > kSnapshotLayoutVersion) throw UserError(kNewerVersionMessage);
  return db;
}

}  // namespace vellora::storage
