// The article versions and chunks of the snapshot database, and how many stored snapshots
// reach each (internal to the SQLite store; the tables are storage/snapshot_schema.h's).
//
// Reads remember what they learn: a chunk's list and whether its bytes match its key, the id of
// an article version. The memory and the reference counts only ever describe committed data:
// between beginWrite() and committed() a save's additions and removals are held aside, and a
// save that never reaches committed() leaves them out (the next beginWrite counts again).
// One per connection; not thread-safe (the store serialises calls).
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "project/article.h"
#include "storage/snapshot_references.h"
#include "storage/sqlite_connection.h"

namespace vellora::storage {

class ChunkStore {
 public:
  // A stored chunk as read: the versions it lists, and whether its bytes match its key.
  struct Chunk {
    std::vector<ContentHash> versions;
    bool intact = false;
  };

  // After a new connection: nothing read so far is known.
  void forget();
  // Another connection has committed: it may have deleted or repaired chunks, and the counts
  // no longer hold. (An article version's id cannot change under its hash.)
  void otherWriterCommitted();

  // A stored chunk that parses, intact or not; nullptr when it is missing or unreadable.
  const Chunk* readChunk(SqliteConnection& db, const ContentHash& hash);
  // The article versions listed by `chunks`, in order, when every one of them is intact.
  std::optional<std::vector<ContentHash>> versionsOf(SqliteConnection& db, const std::vector<ContentHash>& chunks);
  // A stored version's text as it is, damaged or not; nullopt when there is none.
  std::optional<std::string> readVersionText(SqliteConnection& db, const ContentHash& hash);
  // An intact, valid stored article version; nullopt otherwise.
  std::optional<project::Article> readVersion(SqliteConnection& db, const ContentHash& hash);
  // The id of an intact, valid stored article version, or nullptr.
  const std::string* versionId(SqliteConnection& db, const ContentHash& hash);

  // The write path, inside the caller's write transaction. `storedSnapshots`: the chunk list of
  // every stored snapshot, for the counts when they are not current.
  void beginWrite(SqliteConnection& db, const std::vector<const std::vector<ContentHash>*>& storedSnapshots);
  // Stores `article`'s version (an existing row is rewritten only when its bytes differ: it was
  // damaged) and returns its hash.
  ContentHash writeVersion(SqliteConnection& db, const project::Article& article);
  // Stores each chunk of `refs` listed in `chunks` that is not already stored intact.
  void writeChunks(SqliteConnection& db, const std::vector<ContentHash>& refs, const std::vector<ContentHash>& chunks);
  // A new snapshot lists `chunks`; count it before removing any, so what it shares stays.
  void addSnapshot(SqliteConnection& db, const std::vector<ContentHash>& chunks);
  // A snapshot listing `chunks` is deleted: deletes the chunks and versions nothing else reaches.
  void removeSnapshot(SqliteConnection& db, const std::vector<ContentHash>& chunks);
  // The transaction since beginWrite() has committed.
  void committed();

 private:
  using HashMap = std::unordered_map<ContentHash, std::vector<ContentHash>, ContentHashHasher>;

  // What a save has written or released, until it is committed.
  struct Pending {
    std::vector<std::pair<ContentHash, std::string>> versions;  // written: hash, article id
    HashMap chunks;                                             // written: hash, versions
    std::vector<ContentHash> releasedChunks;
    std::vector<ContentHash> releasedVersions;
  };

  // A chunk some stored snapshot lists, read back intact (or written) by this connection.
  bool isStoredIntact(const ContentHash& chunk) const;
  // Chunk contents for the counts: the pending save's first, then as stored.
  ReferenceCounts::ChunkContents contents(SqliteConnection& db);

  std::unordered_map<ContentHash, Chunk, ContentHashHasher> chunks_;
  std::unordered_map<ContentHash, std::string, ContentHashHasher> versionIds_;
  ReferenceCounts counts_;
  bool countsCurrent_ = false;  // counts_ describes every stored snapshot
  Pending pending_;
};

}  // namespace vellora::storage
