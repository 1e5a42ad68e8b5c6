// What one store connection knows it has already written: the library of its last save (or
// load), each article with the hash of its stored version (internal to the SQLite store).
// A save asks it for every article; an article equal to the remembered one at the same
// position (or, when the library was reordered, with the same id) needs no new version.
#pragma once

#include <sodium.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "storage/article.h"

namespace vellora::storage {

using ArticleHash = std::array<unsigned char, crypto_generichash_BYTES>;

class SavedArticleCache {
 public:
  void clear();
  // The library as stored; nullopt where this program's JSON of the article is not what is
  // stored (so it is written again on the next save).
  void assign(const std::vector<Article>& articles, const std::vector<std::optional<ArticleHash>>& hashes);
  // The stored version of `article`, found at `position` or by id, when it is unchanged.
  std::optional<ArticleHash> find(std::size_t position, const Article& article) const;
  // After a save of `articles` stored under `hashes`.
  void update(const std::vector<Article>& articles, const std::vector<ArticleHash>& hashes);

 private:
  struct Entry {
    Article article;
    std::optional<ArticleHash> hash;
  };
  const Entry* entryFor(std::size_t position, const std::string& id) const;
  void reindex();

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> positionOf_;
};

}  // namespace vellora::storage
