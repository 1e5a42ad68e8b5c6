/*
 * Remembers the stored articles with their hashes in entries_, in library order, and maps each id
 * to its position in positionOf_. Lookups try the given position first and fall back to the map.
 * Any change to the order or set of ids must end in reindex(), while replacing entries in place
 * leaves the map valid.
 */
#include "storage/saved_article_cache.h"

namespace vellora::storage {

void SavedArticleCache::clear() {
  entries_.clear();
  positionOf_.clear();
}

// `hashes` runs parallel to `articles` and must be at least as long.
void SavedArticleCache::assign(const std::vector<project::Article>& articles,
                               const std::vector<std::optional<ContentHash>>& hashes) {
  entries_.clear();
  entries_.reserve(articles.size());
  for (std::size_t i = 0; i < articles.size(); ++i) entries_.push_back({articles[i], hashes[i]});
  reindex();
}

// The position check spares a map lookup while the order is unchanged. The returned pointer holds
// only until entries_ is next modified.
const SavedArticleCache::Entry* SavedArticleCache::entryFor(std::size_t position, const std::string& id) const {
  if (position < entries_.size() && entries_[position].article.id == id) return &entries_[position];
  const auto it = positionOf_.find(id);
  return it == positionOf_.end() ? nullptr : &entries_[it->second];
}

std::optional<ContentHash> SavedArticleCache::find(std::size_t position, const project::Article& article) const {
  const Entry* entry = entryFor(position, article.id);
  // The id only locates the entry; the whole article must be equal before its hash is reused.
  if (!entry || !entry->hash || !(entry->article == article)) return std::nullopt;
  return entry->hash;
}

bool SavedArticleCache::sameIds(const std::vector<project::Article>& articles) const {
  if (entries_.size() != articles.size()) return false;
  for (std::size_t i = 0; i < articles.size(); ++i) {
    if (entries_[i].article.id != articles[i].id) return false;
  }
  return true;
}

std::optional<std::size_t> SavedArticleCache::positionOf(const std::string& id) const {
  const auto it = positionOf_.find(id);
  return it == positionOf_.end() ? std::nullopt : std::optional(it->second);
}

void SavedArticleCache::update(const std::vector<project::Article>& articles, const std::vector<ContentHash>& hashes) {
  if (sameIds(articles)) {
    // An edit: only entries whose version changed are copied.
    for (std::size_t i = 0; i < articles.size(); ++i) {
      // An entry without a hash differs from every real hash, so it is refreshed here too.
      if (entries_[i].hash != hashes[i]) entries_[i] = {articles[i], hashes[i]};
    }
    return;
  }
  // Articles were added, removed or moved. Entries with an unchanged hash are moved over instead
  // of copying their text, and ids no longer in the library drop out.
  std::vector<Entry> next;
  next.reserve(articles.size());
  for (std::size_t i = 0; i < articles.size(); ++i) {
    const auto it = positionOf_.find(articles[i].id);
    if (it != positionOf_.end() && entries_[it->second].hash == hashes[i]) {
      next.push_back(std::move(entries_[it->second]));
    } else {
      next.push_back({articles[i], hashes[i]});
    }
  }
  entries_ = std::move(next);
  reindex();
}

// Each position must lie within entries_, `articles` and `hashes`; none is checked. Ids stay where
// they were, so no reindex is needed.
void SavedArticleCache::updateAt(const std::vector<std::size_t>& positions,
                                 const std::vector<project::Article>& articles,
                                 const std::vector<ContentHash>& hashes) {
  for (std::size_t i : positions) {
    if (entries_[i].hash != hashes[i]) entries_[i] = {articles[i], hashes[i]};
  }
}

void SavedArticleCache::reindex() {
  positionOf_.clear();
  positionOf_.reserve(entries_.size());
  // emplace keeps the first position if an id occurs twice.
  for (std::size_t i = 0; i < entries_.size(); ++i) positionOf_.emplace(entries_[i].article.id, i);
}

}  // namespace vellora::storage
