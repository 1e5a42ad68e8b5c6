/*
 * Turns JSON values into compact text and parses text behind a depth check. Writing recurses
 * through the value, and strings are copied in runs up to the next byte that needs an escape.
 * Reading first scans the raw text for nesting, so a text that is too deep is refused before the
 * parser builds anything; the two parse functions differ only in how they report failure.
 */
#include "text/json.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/utf8_check.h"

namespace vellora {

namespace {

// The next byte at or after `from` that JSON escapes in a string: '"', '\\' or a control
// character below 0x20.
std::size_t nextEscaped(std::string_view s, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  // Full 16-byte blocks only, so the load stays inside the text; the plain loop below finishes the
  // last 0 to 15 bytes.
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    // The unsigned maximum with 0x1F equals 0x1F just for bytes up to 0x1F. A signed comparison
    // would also catch UTF-8 bytes from 0x80 up, which count as negative.
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(chunk, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i escaped = _mm_or_si128(
        control, _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))));
    // Bit k of the mask stands for byte k, so the lowest set bit is the first hit; ctz needs the
    // mask to be non-zero.
    if (const int mask = _mm_movemask_epi8(escaped))
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == '"' || b == '\\') return i;
  }
  return std::string_view::npos;
}

void writeString(std::string& out, std::string_view s) {
  if (!text::isWellFormedUtf8(s)) {
    out += Json(std::string(s)).dump();  // throws dump's own error
    return;
  }
  out.push_back('"');
  std::size_t copied = 0;
  // For a"b the first hit is at 1: "a" is copied, the escape is written and copied becomes 2; the
  // next search finds nothing, and "b" is appended after the loop.
  for (std::size_t i = nextEscaped(s, 0); i != std::string_view::npos; i = nextEscaped(s, i + 1)) {
    out.append(s.substr(copied, i - copied));
    copied = i + 1;
    switch (s[i]) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(s[i]);
        out += "\\u00";
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
      }
    }
  }
  out.append(s.substr(copied));
  out.push_back('"');
}

// Appends to one shared buffer and calls itself once per nesting level, so stack use grows with
// the depth of the value.
void write(std::string& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out.push_back(',');
        first = false;
        writeString(out, key);
        out.push_back(':');
        write(out, member);
      }
      out.push_back('}');
      break;
    }
    case Json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const Json& item : value) {
        if (!first) out.push_back(',');
        first = false;
        write(out, item);
      }
      out.push_back(']');
      break;
    }
    case Json::value_t::string:
      writeString(out, value.get_ref<const std::string&>());
      break;
    default:
      out += value.dump();  // numbers, booleans and null as dump writes them
  }
}

}  // namespace

std::string writeJson(const Json& value) {
  std::string out;
  write(out, value);
  return out;
}

// Counts brackets without pairing their kinds, so "[}" returns to depth 0. With a limit of 2, "[["
// passes and the third "[" returns true.
bool nestsDeeperThan(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The byte after a backslash is skipped whatever it is, so an escaped quote does not end the
      // string.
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
        // The count is unsigned: without this test "]][" would wrap it round and be reported as
        // too deep rather than left to the parser.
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
  // Same result as a syntax error, so the caller has one is_discarded() test for both.
  if (nestsDeeperThan(text)) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace vellora
