/*
 * Stores article versions, and chunks listing their hashes, as rows keyed by the hash of their
 * content, and deletes a row when the reference counts release it. A write runs from beginWrite
 * through the write, add and remove calls to committed(); the transaction around it is the
 * caller's. What the write adds or releases waits in pending_ and reaches the caches only in
 * committed(), so an abandoned write leaves none of it there.
 */
#include "storage/chunk_store.h"

#include "text/json.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

// Content-addressed rows are written with their key; an existing row under the key is only
// rewritten when its bytes differ (it was damaged), so a save also repairs what it refers to.
constexpr const char* kUpsertVersion =
    "INSERT INTO article_versions(hash, body) VALUES(?, ?) "
    "ON CONFLICT(hash) DO UPDATE SET body = excluded.body WHERE body IS NOT excluded.body";
// IS NOT treats NULL as a value, so a NULL column counts as different; with <> the condition would
// be NULL and the row would stay as it was.
constexpr const char* kUpsertChunk =
    "INSERT INTO article_chunks(hash, article_refs) VALUES(?, ?) "
    "ON CONFLICT(hash) DO UPDATE SET article_refs = excluded.article_refs "
    "WHERE article_refs IS NOT excluded.article_refs";

}  // namespace

void ChunkStore::forget() {
  otherWriterCommitted();
  versionIds_.clear();
}

// versionIds_ is kept: an id is read from the very bytes its hash names, so another writer cannot
// change it.
void ChunkStore::otherWriterCommitted() {
  chunks_.clear();
  counts_.clear();
  countsCurrent_ = false;
}

const ChunkStore::Chunk* ChunkStore::readChunk(SqliteConnection& db, const ContentHash& hash) {
  if (const auto it = chunks_.find(hash); it != chunks_.end()) return &it->second;
  auto& stmt = db.cached("SELECT article_refs FROM article_chunks WHERE hash = ?");
  stmt.bindBlob(1, hash.data(), hash.size());
  if (!stmt.step()) return nullptr;
  const std::string blob = stmt.columnBlob(0);
  stmt.reset();
  std::optional<std::vector<ContentHash>> versions = splitHashes(blob);
  if (!versions) return nullptr;
  // A damaged blob that still splits into hashes is cached with intact false: versionsOf refuses
  // it, while contents() still hands its versions to the counting. An empty blob is never intact.
  Chunk chunk{std::move(*versions), hashContent(blob) == hash && !blob.empty()};
  return &chunks_.emplace(hash, std::move(chunk)).first->second;
}

std::optional<std::vector<ContentHash>> ChunkStore::versionsOf(SqliteConnection& db,
                                                               const std::vector<ContentHash>& chunks) {
  std::vector<ContentHash> refs;
  for (const auto& hash : chunks) {
    const Chunk* chunk = readChunk(db, hash);
    if (!chunk || !chunk->intact) return std::nullopt;
    refs.insert(refs.end(), chunk->versions.begin(), chunk->versions.end());
  }
  return refs;
}

std::optional<std::string> ChunkStore::readVersionText(SqliteConnection& db, const ContentHash& hash) {
  auto& stmt = db.cached("SELECT body FROM article_versions WHERE hash = ?");
  stmt.bindBlob(1, hash.data(), hash.size());
  if (!stmt.step()) return std::nullopt;
  std::string body = stmt.columnText(0);
  stmt.reset();
  return body;
}

std::optional<project::Article> ChunkStore::readVersion(SqliteConnection& db, const ContentHash& hash) {
  const std::optional<std::string> body = readVersionText(db, hash);
  if (!body || hashContent(*body) != hash) return std::nullopt;  // missing, or damaged on disk
  const Json j = parseJsonOrDiscarded(*body);
  try {
    return j.get<project::Article>();
  } catch (const UserError&) {
    return std::nullopt;
  }
}

const std::string* ChunkStore::versionId(SqliteConnection& db, const ContentHash& hash) {
  if (auto it = versionIds_.find(hash); it != versionIds_.end()) return &it->second;
  const std::optional<project::Article> article = readVersion(db, hash);
  // A failure is not cached, so the next call reads the row again.
  if (!article) return nullptr;
  return &versionIds_.emplace(hash, article->id).first->second;
}

// storedSnapshots must name every snapshot in the database, since removeSnapshot deletes rows by
// these counts. It is read only when the counts are stale: at first, after another writer, or
// after a write that never reached committed().
void ChunkStore::beginWrite(SqliteConnection& db, const std::vector<const std::vector<ContentHash>*>& storedSnapshots) {
  pending_ = {};
  if (!countsCurrent_) {
    counts_.clear();
    for (const auto* chunks : storedSnapshots) counts_.addSnapshot(*chunks, contents(db));
  }
  countsCurrent_ = false;  // until committed(), the counts run ahead of the database
}

ContentHash ChunkStore::writeVersion(SqliteConnection& db, const project::Article& article) {
  const std::string body = writeJson(Json(article));
  const ContentHash hash = hashContent(body);
  db.cached(kUpsertVersion).bindBlob(1, hash.data(), hash.size()).bindText(2, body).run();
  pending_.versions.emplace_back(hash, article.id);
  return hash;
}

// Each hash in chunks must be that of the matching slice of refs. Call this before addSnapshot,
// which finds the contents of new chunks through pending_.
void ChunkStore::writeChunks(SqliteConnection& db, const std::vector<ContentHash>& refs,
                             const std::vector<ContentHash>& chunks) {
  auto& upsert = db.cached(kUpsertChunk);
  for (std::size_t j = 0; j < chunks.size(); ++j) {
    if (isStoredIntact(chunks[j]) || pending_.chunks.contains(chunks[j])) continue;
    const std::string blob = chunkBytes(refs, j);
    upsert.bindBlob(1, chunks[j].data(), chunks[j].size()).bindBlob(2, blob.data(), blob.size()).run();
    pending_.chunks.emplace(
        chunks[j], std::vector<ContentHash>(refs.begin() + chunkBegin(j), refs.begin() + chunkEnd(j, refs.size())));
  }
}

void ChunkStore::addSnapshot(SqliteConnection& db, const std::vector<ContentHash>& chunks) {
  counts_.addSnapshot(chunks, contents(db));
}

// Add the new snapshot before removing the old one, so that rows both use keep a count and are not
// deleted.
void ChunkStore::removeSnapshot(SqliteConnection& db, const std::vector<ContentHash>& chunks) {
  const ReferenceCounts::Released released = counts_.removeSnapshot(chunks, contents(db));
  auto& deleteChunk = db.cached("DELETE FROM article_chunks WHERE hash = ?");
  auto& deleteVersion = db.cached("DELETE FROM article_versions WHERE hash = ?");
  for (const auto& h : released.chunks) {
    deleteChunk.bindBlob(1, h.data(), h.size()).run();
    pending_.releasedChunks.push_back(h);
  }
  for (const auto& h : released.versions) {
    deleteVersion.bindBlob(1, h.data(), h.size()).run();
    pending_.releasedVersions.push_back(h);
  }
}

// Call only once the database has committed; after a rollback, leaving it out makes the next
// beginWrite count afresh.
void ChunkStore::committed() {
  countsCurrent_ = true;
  // Releases go before additions: a hash released and then written again in one write is in both
  // lists and must end up cached.
  for (const auto& h : pending_.releasedChunks) chunks_.erase(h);
  for (auto& [hash, versions] : pending_.chunks) chunks_[hash] = Chunk{std::move(versions), true};
  for (const auto& h : pending_.releasedVersions) versionIds_.erase(h);
  for (auto& [hash, id] : pending_.versions) versionIds_[hash] = std::move(id);
  pending_ = {};
}

bool ChunkStore::isStoredIntact(const ContentHash& chunk) const {
  const auto known = chunks_.find(chunk);
  // A chunk released earlier in this write stays in chunks_ although its row is deleted; its count
  // of zero tells writeChunks to store it again.
  return known != chunks_.end() && known->second.intact && counts_.uses(chunk) > 0;
}

ReferenceCounts::ChunkContents ChunkStore::contents(SqliteConnection& db) {
  // The function captures db by reference and so must not outlive the call it is made for. Chunks
  // of the open write are looked up first.
  return [this, &db](const ContentHash& chunk) -> const std::vector<ContentHash>* {
    if (const auto fresh = pending_.chunks.find(chunk); fresh != pending_.chunks.end()) return &fresh->second;
    const Chunk* stored = readChunk(db, chunk);
    return stored ? &stored->versions : nullptr;
  };
}

}  // namespace vellora::storage
