// The white-space set and line terminators of text/utf16.h, read directly on UTF-8 bytes, so
// the conversions can scan their input without widening it first. Positions are byte offsets
// into well-formed UTF-8; WellFormed gives any input that form first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellora::content::utf8 {

// Bytes that can begin a white-space character; every other byte is decided by one look-up.
inline constexpr auto kMayBeginSpace = [] {
  struct Table {
    bool at[256] = {};
  } t;
  for (unsigned char b : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0xC2, 0xE1, 0xE2, 0xE3, 0xEF}) t.at[b] = true;
  return t;
}();

// Byte length of the white-space character starting at s[i], or 0 if there is none.
inline std::size_t spaceAt(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  const auto b = static_cast<unsigned char>(s[i]);
  if (!kMayBeginSpace.at[b]) return 0;
  if (b < 0x80) return 1;
  const auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  switch (b) {
    case 0xC2:
      return at(1) == 0xA0 ? 2 : 0;  // U+00A0
    case 0xE1:
      return at(1) == 0x9A && at(2) == 0x80 ? 3 : 0;  // U+1680
    case 0xE2: {
      const unsigned c1 = at(1), c2 = at(2);
      if (c1 == 0x80) {
        return (c2 <= 0x8A && c2 >= 0x80) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF ? 3 : 0;
      }
      return c1 == 0x81 && c2 == 0x9F ? 3 : 0;  // U+205F
    }
    case 0xE3:
      return at(1) == 0x80 && at(2) == 0x80 ? 3 : 0;  // U+3000
    case 0xEF:
      return at(1) == 0xBB && at(2) == 0xBF ? 3 : 0;  // U+FEFF
    default:
      return 0;
  }
}

// Byte length of the white-space character ending just before s[end], or 0.
inline std::size_t spaceBefore(std::string_view s, std::size_t end) {
  if (end == 0) return 0;
  if (static_cast<unsigned char>(s[end - 1]) < 0x80) return spaceAt(s, end - 1);
  if (end >= 2 && spaceAt(s, end - 2) == 2) return 2;
  if (end >= 3 && spaceAt(s, end - 3) == 3) return 3;
  return 0;
}

// The end of the run of white space starting at i.
inline std::size_t spaceEnd(std::string_view s, std::size_t i) {
  while (std::size_t n = spaceAt(s, i)) i += n;
  return i;
}

inline std::string_view trim(std::string_view s) {
  std::size_t b = 0;
  while (std::size_t n = spaceAt(s, b)) b += n;
  std::size_t e = s.size();
  while (e > b) {
    const std::size_t n = spaceBefore(s, e);
    if (n == 0) break;
    e -= n;
  }
  return s.substr(b, e - b);
}

// How many pieces splitting `s` at runs of white space gives that are not empty. Sixteen bytes
// at a time (SSE2) where they hold no byte pair that may begin a multi-byte white space.
std::size_t wordCount(std::string_view s);

// The length in UTF-16 code units of well-formed UTF-8 (every byte but a continuation byte
// begins one unit, a four-byte character two), sixteen bytes at a time.
std::size_t utf16Units(std::string_view wellFormed);

// LF, CR, U+2028 or U+2029 starting at s[i].
inline bool lineTerminatorAt(std::string_view s, std::size_t i) {
  const char c = s[i];
  if (c == '\n' || c == '\r') return true;
  return c == '\xE2' && i + 2 < s.size() && s[i + 1] == '\x80' && (s[i + 2] == '\xA8' || s[i + 2] == '\xA9');
}

// Text that is certainly well-formed UTF-8: the input itself when it is, else its decoding
// with U+FFFD for each ill-formed sequence (as the page's decoder does), re-encoded.
class WellFormed {
 public:
  explicit WellFormed(std::string_view s);
  std::string_view view() const { return view_; }

 private:
  std::string repaired_;
  std::string_view view_;
};

}  // namespace vellora::content::utf8
