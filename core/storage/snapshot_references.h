// How a stored snapshot refers to its articles (internal to the SQLite store).
//
// Every article version and every chunk is keyed by the BLAKE2b hash of its bytes. A snapshot
// lists chunks; a chunk lists up to kArticlesPerChunk article versions, in library order. The
// library is cut at fixed positions, so an edit of one article makes one new chunk and the
// others are shared with the previous snapshot: a save writes a few hundred bytes of
// references however large the library.
//
// ReferenceCounts knows, for everything a stored snapshot reaches, how many stored snapshots
// (for a chunk) or referenced chunks (for an article version) list it, so retention finds what
// it may delete without reading every other snapshot.
#pragma once

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vellora::storage {

using ContentHash = std::array<unsigned char, crypto_generichash_BYTES>;

struct ContentHashHasher {
  std::size_t operator()(const ContentHash& h) const {
    std::size_t v;
    std::memcpy(&v, h.data(), sizeof v);
    return v;
  }
};

inline constexpr std::size_t kArticlesPerChunk = 32;

ContentHash hashContent(std::string_view bytes);

// A list of hashes as one blob and back; a blob of the wrong length is nullopt (damaged).
std::string joinHashes(const ContentHash* first, std::size_t count);
inline std::string joinHashes(const std::vector<ContentHash>& hashes) {
  return joinHashes(hashes.data(), hashes.size());
}
std::optional<std::vector<ContentHash>> splitHashes(std::string_view blob);

// The chunk holding article position `position`, how many chunks a library has, and the
// positions [chunkBegin, chunkEnd) chunk `chunk` covers in a library of `articles`.
constexpr std::size_t chunkOf(std::size_t position) { return position / kArticlesPerChunk; }
constexpr std::size_t chunkCount(std::size_t articles) {
  return (articles + kArticlesPerChunk - 1) / kArticlesPerChunk;
}
constexpr std::size_t chunkBegin(std::size_t chunk) { return chunk * kArticlesPerChunk; }
constexpr std::size_t chunkEnd(std::size_t chunk, std::size_t articles) {
  return std::min(articles, chunkBegin(chunk + 1));
}

// Chunk `chunk` of a library's article versions as stored: the hashes it lists.
std::string chunkBytes(const std::vector<ContentHash>& refs, std::size_t chunk);
// The hash of every chunk of a library's article versions.
std::vector<ContentHash> chunkHashes(const std::vector<ContentHash>& refs);

class ReferenceCounts {
 public:
  // The article versions a chunk lists; nullptr when the chunk cannot be read.
  using ChunkContents = std::function<const std::vector<ContentHash>*(const ContentHash& chunk)>;

  struct Released {
    std::vector<ContentHash> chunks;
    std::vector<ContentHash> versions;
  };

  void clear();
  // How many stored snapshots list `chunk`.
  int uses(const ContentHash& chunk) const;

  // One more stored snapshot lists `chunks`.
  void addSnapshot(const std::vector<ContentHash>& chunks, const ChunkContents& contentsOf);
  // A stored snapshot listing `chunks` is gone; returns what nothing refers to any more.
  Released removeSnapshot(const std::vector<ContentHash>& chunks, const ChunkContents& contentsOf);

 private:
  std::unordered_map<ContentHash, int, ContentHashHasher> chunkUses_;
  std::unordered_map<ContentHash, int, ContentHashHasher> versionUses_;
};

}  // namespace vellora::storage
