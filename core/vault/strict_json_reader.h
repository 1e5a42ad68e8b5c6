// JSON text read strictly: a member repeated in any object makes the text invalid (a plain
// parser keeps one of them silently), and nesting is bounded so that no later recursive walk
// can exhaust the stack. White space is accepted. Thread-safe.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/json.h"

namespace vellora::vault {

// Member order is kept as written. nullopt: not JSON, a repeated member, or nesting deeper
// than kMaxJsonDepth (text/json.h).
std::optional<Json> readStrictJson(std::string_view text);

// Nesting depth of a value (a scalar is 0, [] or {} is 1).
std::size_t jsonDepth(const Json& value);

}  // namespace vellora::vault
