// JSON as records travel between the page, the vault and storage: member order is kept as
// received (ordered_json), so a record written back is byte-for-byte what was read.
//
// Copying, comparing and writing a JSON value recurse once per level of nesting, so every
// text from outside (files, server and AI replies, the page's calls, standard input) is read
// through parseJson or parseJsonOrDiscarded, which refuse anything nested deeper than
// kMaxJsonDepth before a value is built. Values built from such texts stay within the limit
// plus the few levels of the record they are put into.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "text/user_error.h"

namespace vellora {

using Json = nlohmann::ordered_json;

// Arrays and objects inside one another; far more than any record of ours needs.
inline constexpr std::size_t kMaxJsonDepth = 512;
inline constexpr const char* kJsonTooDeepMessage = "Dữ liệu JSON lồng nhau quá sâu (quá 512 cấp), không thể đọc.";

struct JsonTooDeep : UserError {
  JsonTooDeep() : UserError(kJsonTooDeepMessage) {}
};

// True when arrays and objects in `text` nest more than `limit` levels (texts inside strings
// do not count). Linear, no recursion; on a text that is not JSON the answer is a best guess.
bool nestsDeeperThan(std::string_view text, std::size_t limit = kMaxJsonDepth);

// Json::parse for a text from outside. Throws JsonTooDeep past kMaxJsonDepth and
// Json::parse_error (or another Json::exception) when the text is not JSON.
Json parseJson(std::string_view text);

// The same, never throwing: a discarded value (is_discarded()) when the text is not JSON or
// nests too deep.
Json parseJsonOrDiscarded(std::string_view text);

// value.dump() (compact, UTF-8 written as it is, throwing as dump does on ill-formed UTF-8),
// written faster: a string is copied in runs between the bytes JSON escapes, where dump looks
// at every byte. For the large records the store writes on every save.
std::string writeJson(const Json& value);

}  // namespace vellora
