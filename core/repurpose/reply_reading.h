// Tolerant reading of a structured AI reply, shared by the three channel parsers. Nothing
// here throws: a reply that is not JSON reads as nullopt, a member of an unexpected type
// reads as missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/json.h"

namespace vellora::repurpose::detail {

// extractJsonText, then a strict JSON read; nullopt when that fails, reads the literal null,
// or nests deeper than kMaxJsonDepth.
std::optional<Json> readReplyJson(std::string_view reply);

// A member as text: a string as it is, a number or boolean written out; nullopt when it is
// missing, null, an object or a list.
std::optional<std::string> memberText(const Json& object, std::string_view name);

// memberText, with `fallback` in place of a missing, null, empty or non-text member.
std::string textOr(const Json& object, std::string_view name, std::string_view fallback);

// The entries of a list member that read as text (others are dropped); nullopt when the
// member is not a list.
std::optional<std::vector<std::string>> memberTextList(const Json& object, std::string_view name);

// The reply as well-formed UTF-8 (ill-formed bytes become U+FFFD), so the records it goes
// into can always be written as JSON.
std::string wellFormed(std::string_view text);

// The first `count` UTF-16 code units of a text, one less where the cut would split a
// surrogate pair.
std::string leadingCodeUnits(std::string_view text, std::size_t count);

}  // namespace vellora::repurpose::detail
