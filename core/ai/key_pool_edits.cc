/*
 * Builds the Settings page's key pool from the stored values, edits it in place and reads back the
 * key in use. Both ways of adding share one duplicate test and one length test, but addKey throws
 * on a refusal where addKeys skips the line and counts it. The active index is a bare position, so
 * deleting can make it name another key.
 */
#include "ai/key_pool_edits.h"

#include <algorithm>

#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/redaction.h"

namespace vellora::ai {
namespace {

bool listed(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool tooShort(const std::string& key) { return text::utf16Length(key) < vault::kShortestRedactedSecret; }

}  // namespace

KeyPoolEdit keyPoolOf(const std::string& geminiApiKey, const std::vector<std::string>& geminiApiKeys,
                      std::int64_t activeKeyIndex) {
  KeyPoolEdit pool;
  if (!geminiApiKeys.empty()) {
    pool.keys = geminiApiKeys;
  } else if (!geminiApiKey.empty()) {
    pool.keys = {geminiApiKey};
  }
  // Not checked against the list: a stored 7 with two keys stays 7, and activeKeyOf then falls
  // back to the first key.
  pool.activeIndex = activeKeyIndex > 0 ? static_cast<std::size_t>(activeKeyIndex) : 0;
  return pool;
}

std::string activeKeyOf(const KeyPoolEdit& pool) {
  if (pool.activeIndex < pool.keys.size()) return pool.keys[pool.activeIndex];
  return pool.keys.empty() ? std::string() : pool.keys.front();
}

bool addKey(KeyPoolEdit& pool, std::string_view typed) {
  std::string key = text::trim(typed);
  if (key.empty()) return false;
  if (listed(pool.keys, key)) throw UserError(kDuplicateKeyMessage);
  if (tooShort(key)) throw UserError(kShortKeyMessage);
  pool.keys.push_back(std::move(key));
  return true;
}

BulkAddResult addKeys(KeyPoolEdit& pool, std::string_view text) {
  BulkAddResult result;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    // Without a further line feed, find gives npos and min cuts it to size(); begin then becomes
    // size() + 1, which ends the loop.
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    std::string key = text::trim(text.substr(begin, end - begin));
    begin = end + 1;
    if (key.empty()) continue;
    ++result.lines;
    if (listed(pool.keys, key) || tooShort(key)) continue;
    pool.keys.push_back(std::move(key));
    ++result.added;
  }
  return result;
}

void deleteKey(KeyPoolEdit& pool, std::size_t position) {
  if (position >= pool.keys.size()) return;
  pool.keys.erase(pool.keys.begin() + static_cast<std::ptrdiff_t>(position));
  // With three keys and index 2, deleting position 2 gives 1; deleting position 0 leaves two keys
  // and also gives 1, still the same key.
  if (pool.activeIndex >= pool.keys.size()) pool.activeIndex = pool.keys.empty() ? 0 : pool.keys.size() - 1;
}

bool setActiveKey(KeyPoolEdit& pool, std::size_t position) {
  if (position >= pool.keys.size()) return false;
  pool.activeIndex = position;
  return true;
}

}  // namespace vellora::ai
