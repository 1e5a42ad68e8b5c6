/*
 * Converts between UTF-8 and UTF-16, and measures, trims and lower-cases text by UTF-16 units.
 * Conversion to UTF-16 and length counting share one decoder, so utf16Length equals the size of
 * toUtf16's result without building it. The UTF-8 overloads of trim and toLower go to UTF-16 and
 * back, so ill-formed bytes come out of them as U+FFFD.
 */
#include "text/utf16.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace vellora::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Above 0xFFFF a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, whose top bits 0x3D
// and low ten bits 0x200 give D83D DE00.
void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Does not check for surrogates; toUtf8 replaces lone ones before calling. U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one code point at s[i], advancing i; maximal-subpart replacement as in WHATWG.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  // Needs i < s.size(). At least this byte is consumed, so the callers' loops move on even over
  // ill-formed input.
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int need;
  char32_t cp;
  // Range allowed for the second byte. The narrowed limits refuse overlong forms (E0, F0),
  // surrogates (ED) and values above U+10FFFF (F4); later bytes use the full range again.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < need; ++k) {
    if (i >= s.size()) return kReplacement;
    const auto b = static_cast<unsigned char>(s[i]);
    // The offending byte is not consumed and starts the next call: E2 82 41 gives one U+FFFD, then
    // "A".
    if (b < lo || b > hi) return kReplacement;
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  // No sequence yields more units than it has bytes, so this is enough for the whole result.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
    } else {
      appendUtf16(out, decodeUtf8(utf8, i));
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view s) {
  std::string out;
  // A starting size only: one unit can take three bytes, and the string then grows.
  out.reserve(s.size() + s.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Joins a pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra increment
      // skips the second half.
      appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      ++n;
    } else {
      n += decodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    }
  }
  return n;
}

// Each member is a single unit outside the surrogate range, so trimming cannot split a pair.
bool isWhiteSpace(char16_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0xA0) return false;
  return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Returns a view into the caller's text, as trimEnd and the UTF-16 trim do; it must not outlive
// that text.
std::u16string_view trimStart(std::u16string_view s) {
  std::size_t b = 0;
  while (b < s.size() && isWhiteSpace(s[b])) ++b;
  return s.substr(b);
}

std::u16string_view trimEnd(std::u16string_view s) {
  std::size_t e = s.size();
  while (e > 0 && isWhiteSpace(s[e - 1])) --e;
  return s.substr(0, e);
}

std::u16string_view trim(std::u16string_view s) { return trimEnd(trimStart(s)); }

// The temporary UTF-16 string lives until the full expression ends, so the trimmed view is still
// valid while toUtf8 reads it.
std::string trim(std::string_view utf8) { return toUtf8(trim(toUtf16(utf8))); }

std::u16string toLower(std::u16string_view s) {
  bool ascii = true;
  for (char16_t c : s) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  // Pure ASCII needs no ICU, and the result keeps its length.
  if (ascii) {
    std::u16string out(s);
    for (auto& c : out) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
    return out;
  }
  // Aliases the caller's units; false says they are not NUL-terminated. The length has to fit in
  // int32_t.
  icu::UnicodeString u(false, s.data(), static_cast<int32_t>(s.size()));
  icu::UnicodeString copy(u);
  // The root locale keeps "I" to "i" whatever the system language, where Turkish rules would give
  // a dotless i. The length can change: U+0130 becomes two units, hence copy.length() below.
  copy.toLower(icu::Locale::getRoot());
  return std::u16string(copy.getBuffer(), static_cast<std::size_t>(copy.length()));
}

std::string toLower(std::string_view utf8) { return toUtf8(toLower(toUtf16(utf8))); }

}  // namespace vellora::text
