/*
 * Bounds the nesting of a text with one flat scan before nlohmann::json sees it; the two parse
 * functions differ only in how they report a refusal.
 */
#include "text/json.h"

namespace vellora {

bool nestsDeeperThan(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // In "\\" the second backslash clears the flag, so a quote after it closes the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        // Without this check "]]" would wrap the unsigned depth, and the next "[" would count as
        // too deep.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

Json parseJson(std::string_view text) {
  if (nestsDeeperThan(text)) throw JsonTooDeep();
  return Json::parse(text);
}

Json parseJsonOrDiscarded(std::string_view text) {
  if (nestsDeeperThan(text)) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace vellora
