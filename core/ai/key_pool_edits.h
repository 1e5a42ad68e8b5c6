// The Settings page's edits of the key pool: add one key, add many from a pasted text, delete
// one, make one active. Pure functions on the pool as the page shows it; the caller saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::ai {

inline constexpr const char* kDuplicateKeyMessage = "Key này đã có trong danh sách!";
// Gemini's keys run to 39 characters; one shorter than a redactable secret (vault/redaction.h)
// is no key, and could not be hidden where a reply quotes it.
inline constexpr const char* kShortKeyMessage = "API key quá ngắn: key Gemini dài 39 ký tự, bắt đầu bằng \"AIza\".";

struct KeyPoolEdit {
  std::vector<std::string> keys;
  std::size_t activeIndex = 0;
};

// What the page shows as the pool: the key list when it is not empty, else the single key when
// set, else nothing; the active index as stored (0 when negative).
KeyPoolEdit keyPoolOf(const std::string& geminiApiKey, const std::vector<std::string>& geminiApiKeys,
                      std::int64_t activeKeyIndex);

// The key the settings record as in use: the entry at the active index, else the first, else "".
std::string activeKeyOf(const KeyPoolEdit& pool);

// Appends the trimmed key. Returns false (nothing changed) for an empty one; throws
// UserError(kDuplicateKeyMessage) for one already listed, UserError(kShortKeyMessage) for one
// shorter than vault::kShortestRedactedSecret.
bool addKey(KeyPoolEdit& pool, std::string_view typed);

struct BulkAddResult {
  std::size_t lines = 0;  // non-empty lines after trimming; 0 means nothing happens
  std::size_t added = 0;
};
// Splits at line feeds, trims each line, drops blanks, and appends in order each key not yet
// listed and not too short to be one (a key repeated in the text goes in once).
BulkAddResult addKeys(KeyPoolEdit& pool, std::string_view text);

// Removes the key at `position` (a position past the end changes nothing). The active index
// stays as a position unless it is now past the end: then the last position (0 when empty).
void deleteKey(KeyPoolEdit& pool, std::size_t position);

// Makes `position` active; a position past the end changes nothing and returns false.
bool setActiveKey(KeyPoolEdit& pool, std::size_t position);

}  // namespace vellora::ai
