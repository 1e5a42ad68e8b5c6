// What one store connection knows it has already written: the library of its last save (or
// load), each article with the hash of its stored version (internal to the SQLite store).
// A save asks it for every article; an article equal to the remembered one at the same
// position (or, when the library was reordered, with the same id) needs no new version.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/article.h"
#include "storage/snapshot_references.h"

namespace vellora::storage {

class SavedArticleCache {
 public:
  void clear();
  // The library as stored; nullopt where this program's JSON of the article is not what is
  // stored (so it is written again on the next save).
  void assign(const std::vector<project::Article>& articles, const std::vector<std::optional<ContentHash>>& hashes);
  // The stored version of `article`, found at `position` or by id, when it is unchanged.
  std::optional<ContentHash> find(std::size_t position, const project::Article& article) const;
  std::size_t size() const { return entries_.size(); }
  // Whether `articles` has the remembered ids in the remembered order.
  bool sameIds(const std::vector<project::Article>& articles) const;
  std::optional<std::size_t> positionOf(const std::string& id) const;
  // After a save of `articles` stored under `hashes`.
  void update(const std::vector<project::Article>& articles, const std::vector<ContentHash>& hashes);
  // The same, when the save kept the ids and their order and only `positions` may differ.
  void updateAt(const std::vector<std::size_t>& positions, const std::vector<project::Article>& articles,
                const std::vector<ContentHash>& hashes);

 private:
  struct Entry {
    project::Article article;
    std::optional<ContentHash> hash;
  };
  const Entry* entryFor(std::size_t position, const std::string& id) const;
  void reindex();

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> positionOf_;
};

}  // namespace vellora::storage
