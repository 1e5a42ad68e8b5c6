// Small JSON helpers shared by the storage records (internal).
#pragma once

#include <cmath>
#include <cstdint>

#include "text/json.h"

namespace vellora::project {

// Numbers the page writes as JavaScript numbers: an integral value goes out as a JSON integer
// (1734567890123, not 1734567890123.0), anything else as floating point.
inline Json jsonNumber(double value) {
  constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= kExactIntegerLimit) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

// The member `key` of an object, or nullptr (also when `j` is no object).
inline const Json* member(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

inline bool isTextList(const Json& j) {
  if (!j.is_array()) return false;
  for (const auto& e : j) {
    if (!e.is_string()) return false;
  }
  return true;
}

// Writes the members this program does not know after the known ones already in `j`.
inline void appendExtra(Json& j, const Json& extra) {
  for (auto it = extra.begin(); it != extra.end(); ++it) {
    if (!j.contains(it.key())) j[it.key()] = it.value();
  }
}

}  // namespace vellora::project
