// Finding bytes and rewriting text in the conversions' hot loops: the next byte of a small set,
// sixteen bytes at a time where the processor has SSE2 (every x86-64), and a text rewritten in
// place of some of its stretches that is copied only once a replacement changes something.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellora::content {

// The first position at or after `from` holding one of `Set`, or npos.
template <char... Set>
std::size_t findAnyOf(std::string_view s, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    const __m128i hits = (_mm_cmpeq_epi8(chunk, _mm_set1_epi8(Set)) | ...);
    if (const int mask = _mm_movemask_epi8(hits))
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < s.size(); ++i) {
    if (((s[i] == Set) || ...)) return i;
  }
  return std::string_view::npos;
}

// The first "<" at or after `from` directly followed by the letter `a` or `b` in either case
// (both lower-case ASCII letters; pass the same twice for one): where a tag of a name starting
// so may open or, with "/" for a letter, close.
inline std::size_t findTagStart(std::string_view s, std::size_t from, char a, char b) {
  const auto fits = [&](std::size_t i) {
    const char next = static_cast<char>(s[i + 1] | 0x20);
    return s[i] == '<' && (next == a || next == b);
  };
  std::size_t i = from;
#if defined(__SSE2__)
  for (; i + 17 <= s.size(); i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    const __m128i next =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i + 1)), _mm_set1_epi8(0x20));
    const __m128i letter = _mm_or_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8(a)), _mm_cmpeq_epi8(next, _mm_set1_epi8(b)));
    if (const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('<')), letter))) {
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
  }
#endif
  for (; i + 1 < s.size(); ++i) {
    if (fits(i)) return i;
  }
  return std::string_view::npos;
}

// `source` with stretches replaced, left to right. Until a replacement differs from what it
// replaces, nothing is copied, and the result is `source` itself.
class Rewrite {
 public:
  // `storage` holds the rewritten text once there is one.
  Rewrite(std::string_view source, std::string& storage) : source_(source), out_(storage) {}

  // [from, to) of the source becomes `with`. REQUIRES: from at or after the last `to`.
  void replace(std::size_t from, std::size_t to, std::string_view with) {
    if (source_.substr(from, to - from) == with) return;
    open(from).append(with);
    close(to);
  }

  // The source from `from` on is being replaced: returns the text to append the replacement
  // to, then close(to) says where the source resumes. REQUIRES: from at or after the last `to`.
  std::string& open(std::size_t from) {
    if (!changed_) {
      changed_ = true;
      out_.clear();
      out_.reserve(source_.size() + source_.size() / 64 + 16);
    }
    out_.append(source_.substr(copied_, from - copied_));
    return out_;
  }
  void close(std::size_t to) { copied_ = to; }

  bool changed() const { return changed_; }

  // The rewritten text; no more replacements after this.
  std::string_view result() {
    if (!changed_) return source_;
    out_.append(source_.substr(copied_));
    copied_ = source_.size();
    return out_;
  }

 private:
  std::string_view source_;
  std::string& out_;
  bool changed_ = false;
  std::size_t copied_ = 0;
};

}  // namespace vellora::content
