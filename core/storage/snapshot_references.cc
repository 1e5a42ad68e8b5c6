/*
 * Hashes bytes, packs lists of hashes into blobs and back, and counts references at two levels.
 * Snapshots count towards chunks, and chunks with at least one use count towards article versions.
 * Adding and removing snapshots must therefore mirror each other, with the same chunk lists.
 */
#include "storage/snapshot_references.h"

namespace vellora::storage {

// No key is passed, so equal bytes give the same hash in every process.
ContentHash hashContent(std::string_view bytes) {
  ContentHash h;
  crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                     0);
  return h;
}

std::string joinHashes(const ContentHash* first, std::size_t count) {
  std::string blob(count * sizeof(ContentHash), '\0');
  if (count) std::memcpy(blob.data(), first, blob.size());
  return blob;
}

std::optional<std::vector<ContentHash>> splitHashes(std::string_view blob) {
  // An empty blob passes and gives an empty list; only a partial trailing hash is refused.
  if (blob.size() % sizeof(ContentHash) != 0) return std::nullopt;
  std::vector<ContentHash> hashes(blob.size() / sizeof(ContentHash));
  if (!hashes.empty()) std::memcpy(hashes.data(), blob.data(), blob.size());
  return hashes;
}

// With 70 articles, chunk 2 starts at 64 and ends at 70, giving 6 hashes. `chunk` must be below
// chunkCount, or the subtraction could wrap around.
std::string chunkBytes(const std::vector<ContentHash>& refs, std::size_t chunk) {
  const std::size_t begin = chunkBegin(chunk);
  return joinHashes(refs.data() + begin, chunkEnd(chunk, refs.size()) - begin);
}

std::vector<ContentHash> chunkHashes(const std::vector<ContentHash>& refs) {
  std::vector<ContentHash> chunks;
  chunks.reserve(chunkCount(refs.size()));
  for (std::size_t j = 0; j < chunkCount(refs.size()); ++j) chunks.push_back(hashContent(chunkBytes(refs, j)));
  return chunks;
}

void ReferenceCounts::clear() {
  chunkUses_.clear();
  versionUses_.clear();
}

int ReferenceCounts::uses(const ContentHash& chunk) const {
  const auto it = chunkUses_.find(chunk);
  return it == chunkUses_.end() ? 0 : it->second;
}

void ReferenceCounts::addSnapshot(const std::vector<ContentHash>& chunks, const ChunkContents& contentsOf) {
  for (const auto& chunk : chunks) {
    // Only a chunk's first use counts its versions, so a chunk shared by ten snapshots adds one
    // use to each version it lists.
    if (chunkUses_[chunk]++ > 0) continue;
    if (const auto* versions = contentsOf(chunk)) {
      for (const auto& v : *versions) ++versionUses_[v];
    }
  }
}

ReferenceCounts::Released ReferenceCounts::removeSnapshot(const std::vector<ContentHash>& chunks,
                                                          const ChunkContents& contentsOf) {
  Released released;
  for (const auto& chunk : chunks) {
    const auto use = chunkUses_.find(chunk);
    // Versions are let go only with the chunk's last use; an unknown chunk is skipped.
    if (use == chunkUses_.end() || --use->second > 0) continue;
    chunkUses_.erase(use);
    released.chunks.push_back(chunk);
    // contentsOf must still be able to read the chunk here, so its stored row may be deleted only
    // after this call. If it cannot be read, the chunk is released but its versions keep their
    // counts.
    const auto* versions = contentsOf(chunk);
    if (!versions) continue;
    for (const auto& v : *versions) {
      const auto vuse = versionUses_.find(v);
      if (vuse == versionUses_.end() || --vuse->second > 0) continue;
      versionUses_.erase(vuse);
      released.versions.push_back(v);
    }
  }
  return released;
}

}  // namespace vellora::storage
