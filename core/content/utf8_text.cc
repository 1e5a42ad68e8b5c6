#include "content/utf8_text.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/utf16.h"
#include "text/utf8_check.h"

namespace vellora::content::utf8 {

namespace {

// Bits set in a sixteen-bit mask, without the library call a build for any x86-64 makes of the
// builtin.
unsigned bitsSet(unsigned mask) {
  mask = mask - ((mask >> 1) & 0x5555u);
  mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
  mask = (mask + (mask >> 4)) & 0x0F0Fu;
  return (mask + (mask >> 8)) & 0x1Fu;
}

}  // namespace

std::size_t wordCount(std::string_view s) {
  std::size_t words = 0;
  bool afterSpace = true;  // the text's start counts as white space before it
  std::size_t i = 0;
  // Byte by byte up to `end` and on to the end of the character there.
  const auto bytewise = [&](std::size_t end) {
    while (i < end) {
      if (const std::size_t n = spaceAt(s, i)) {
        afterSpace = true;
        i += n;
      } else {
        words += afterSpace;
        afterSpace = false;
        ++i;
      }
    }
  };
#if defined(__SSE2__)
  // A white space of more than one byte starts with one of these pairs; any other byte is
  // white space exactly when it is 0x09 to 0x0D or 0x20.
  const auto pair = [](__m128i here, __m128i next, char lead, char second) {
    return _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(lead)), _mm_cmpeq_epi8(next, _mm_set1_epi8(second)));
  };
  while (i + 17 <= s.size()) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + 1));
    const __m128i longSpace =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(pair(here, next, '\xC2', '\xA0'), pair(here, next, '\xE1', '\x9A')),
                                  _mm_or_si128(pair(here, next, '\xE2', '\x80'), pair(here, next, '\xE2', '\x81'))),
                     _mm_or_si128(pair(here, next, '\xE3', '\x80'), pair(here, next, '\xEF', '\xBB')));
    if (_mm_movemask_epi8(longSpace) != 0) {
      bytewise(i + 16);
      continue;
    }
    const __m128i control = _mm_sub_epi8(here, _mm_set1_epi8(0x09));
    const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(' ')),
                                       _mm_cmpeq_epi8(_mm_min_epu8(control, _mm_set1_epi8(4)), control));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(space));
    const unsigned before = ((mask << 1) | (afterSpace ? 1u : 0u)) & 0xFFFFu;
    words += static_cast<std::size_t>(bitsSet(~mask & before & 0xFFFFu));
    afterSpace = (mask >> 15) & 1u;
    i += 16;
  }
#endif
  bytewise(s.size());
  return words;
}

std::size_t utf16Units(std::string_view s) {
  std::size_t units = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    // As signed bytes, continuations (0x80-0xBF) are below -64 and four-byte leads (0xF0-0xF4)
    // above -17.
    const int continuations = _mm_movemask_epi8(_mm_cmplt_epi8(chunk, _mm_set1_epi8(-64)));
    const int fourByteLeads = _mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8(-17)), _mm_cmplt_epi8(chunk, _mm_setzero_si128())));
    units += 16 - bitsSet(static_cast<unsigned>(continuations)) + bitsSet(static_cast<unsigned>(fourByteLeads));
  }
#endif
  for (; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    units += (b & 0xC0) == 0x80 ? 0 : b >= 0xF0 ? 2 : 1;
  }
  return units;
}

WellFormed::WellFormed(std::string_view s) : view_(s) {
  if (!text::isWellFormedUtf8(s)) {
    repaired_ = text::toUtf8(text::toUtf16(s));
    view_ = repaired_;
  }
}

}  // namespace vellora::content::utf8
