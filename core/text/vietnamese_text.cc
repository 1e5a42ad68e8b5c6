#include "text/vietnamese_text.h"

#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace vellora::text {
namespace {

// Tone marks in the order of their index in Letter::tone (1 to 5), and the marks that shape
// a vowel (â, ă, ê, ô, ơ, ư).
constexpr std::array<char32_t, 5> kToneMarks = {0x0300, 0x0301, 0x0303, 0x0309, 0x0323};
constexpr std::array<char32_t, 3> kShapeMarks = {0x0302, 0x0306, 0x031B};

// Decodes the code point at s[i] and moves i past it; an ill-formed sequence reads as U+FFFD.
char32_t next(std::string_view s, std::size_t& i) {
  int32_t at = static_cast<int32_t>(i);
  UChar32 c;
  U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(s.data()), at, static_cast<int32_t>(s.size()), c);
  i = static_cast<std::size_t>(at);
  return static_cast<char32_t>(c);
}

void append(std::string& out, char32_t c) {
  char buf[U8_MAX_LENGTH];
  int32_t n = 0;
  U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buf), n, static_cast<UChar32>(c));
  out.append(buf, static_cast<std::size_t>(n));
}

const icu::Normalizer2& nfc() {
  static const icu::Normalizer2* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFCInstance(status);
  }();
  return *instance;
}

const icu::Normalizer2& nfd() {
  static const icu::Normalizer2* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFDInstance(status);
  }();
  return *instance;
}

std::u32string decompose(char32_t c) {
  icu::UnicodeString d;
  if (!nfd().getDecomposition(static_cast<UChar32>(c), d)) d = icu::UnicodeString(static_cast<UChar32>(c));
  std::u32string out;
  for (int32_t k = 0; k < d.length(); k = d.moveIndex32(k, 1)) out.push_back(static_cast<char32_t>(d.char32At(k)));
  return out;
}

// What the tone rule needs to know of one character of a word.
struct Letter {
  char base = 0;  // the lower-case ASCII letter it is built on; 0 when it is not one
  bool upper = false;
  bool shaped = false;  // carries a circumflex, breve or horn
  int tone = 0;         // 0 for none, else 1 + the index in kToneMarks
};

Letter describe(char32_t c) {
  Letter l;
  const std::u32string d = decompose(c);
  if (d.empty() || d[0] >= 0x80 || !((d[0] | 0x20) >= 'a' && (d[0] | 0x20) <= 'z')) return l;
  for (std::size_t k = 1; k < d.size(); ++k) {
    const char32_t m = d[k];
    bool known = false;
    for (std::size_t t = 0; t < kToneMarks.size(); ++t) {
      if (m == kToneMarks[t] && l.tone == 0) l.tone = static_cast<int>(t) + 1, known = true;
    }
    for (char32_t s : kShapeMarks) {
      if (m == s && !l.shaped) l.shaped = known = true;
    }
    if (!known) return {};
  }
  l.base = static_cast<char>(d[0] | 0x20);
  l.upper = d[0] < 'a';
  return l;
}

// Latin letters with their marks all sit below U+0250 or in U+1E00–U+1EFF.
constexpr char32_t kLatinEnd = 0x250;
constexpr char32_t kExtendedStart = 0x1E00, kExtendedEnd = 0x1F00;

std::size_t latinSlot(char32_t c) {
  if (c < kLatinEnd) return c;
  if (c >= kExtendedStart && c < kExtendedEnd) return kLatinEnd + (c - kExtendedStart);
  return SIZE_MAX;
}
constexpr std::size_t kLatinSlots = kLatinEnd + (kExtendedEnd - kExtendedStart);

const Letter& letterOf(char32_t c) {
  static const auto table = [] {
    std::array<Letter, kLatinSlots> t{};
    for (char32_t c = 0; c < kLatinEnd; ++c) t[latinSlot(c)] = describe(c);
    for (char32_t c = kExtendedStart; c < kExtendedEnd; ++c) t[latinSlot(c)] = describe(c);
    return t;
  }();
  static const Letter none;
  const std::size_t slot = latinSlot(c);
  return slot == SIZE_MAX ? none : table[slot];
}

bool isVowel(char base) {
  return base == 'a' || base == 'e' || base == 'i' || base == 'o' || base == 'u' || base == 'y';
}

// Letters and marks make up words; anything else ends one.
bool inWord(char32_t c) {
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return u_isalpha(static_cast<UChar32>(c)) || u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK;
}

bool isConsonant(char32_t c) {
  const Letter& l = letterOf(c);
  return (l.base != 0 && !isVowel(l.base)) || c == 0x0110 || c == 0x0111;  // đ, Đ
}

// In NFC, an open oa, oe or uy rhyme toned on its second vowel is a bare o or u (one byte)
// followed by a precomposed a, e or y with a tone. `at` is the o or u; returns the end of the
// rhyme when the word is such a syllable (consonants before the rhyme, nothing after it),
// else 0.
std::size_t newPlacementRhymeEnd(std::string_view s, std::size_t at) {
  const char first = static_cast<char>(s[at] | 0x20);
  std::size_t end = at + 1;
  const Letter& second = letterOf(next(s, end));
  const bool oa = first == 'o' && (second.base == 'a' || second.base == 'e');
  const bool uy = first == 'u' && second.base == 'y';
  if (!(oa || uy) || second.shaped || second.tone == 0) return 0;
  if (std::size_t after = end; end < s.size() && inWord(next(s, after))) return 0;  // the rhyme goes on
  // Back to the start of the word: consonants only, and for uy no q (qu- + y: "quý").
  bool firstBefore = true;
  for (int32_t i = static_cast<int32_t>(at); i > 0;) {
    UChar32 c;
    U8_PREV_OR_FFFD(reinterpret_cast<const uint8_t*>(s.data()), 0, i, c);
    const auto cp = static_cast<char32_t>(c);
    if (!inWord(cp)) break;
    if (!isConsonant(cp) || (uy && firstBefore && (cp | 0x20) == 'q')) return 0;
    firstBefore = false;
  }
  return end;
}

// Whether a character leaves any text it is in NFC on its own: NFC_QC Yes and no combining
// class. Text made only of such characters is NFC.
bool composedAlone(char32_t c) {
  return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NFC_QUICK_CHECK) == UNORM_YES &&
         u_getCombiningClass(static_cast<UChar32>(c)) == 0;
}

bool composedAloneCached(char32_t c) {
  static const auto table = [] {
    std::array<bool, kLatinSlots> t{};
    for (char32_t c = 0; c < kLatinEnd; ++c) t[latinSlot(c)] = composedAlone(c);
    for (char32_t c = kExtendedStart; c < kExtendedEnd; ++c) t[latinSlot(c)] = composedAlone(c);
    return t;
  }();
  const std::size_t slot = latinSlot(c);
  return slot == SIZE_MAX ? composedAlone(c) : table[slot];
}

// Could the character at s[at] be the toned second vowel of an oa, oe or uy rhyme?
bool mayEndNewPlacement(std::string_view s, std::size_t at, char32_t c) {
  if (at == 0) return false;
  const char before = static_cast<char>(s[at - 1] | 0x20);
  const Letter& l = letterOf(c);
  return (before == 'o' || before == 'u') && l.tone != 0 && (l.base == 'a' || l.base == 'e' || l.base == 'y');
}

struct Scan {
  bool wellFormedNfc = true;              // NFC as it stands: what nearly all text is
  std::size_t firstCandidate = SIZE_MAX;  // the o or u of the first rhyme that may need its tone moved
};

// One pass, eight ASCII bytes at a time; stops at the first character that is not NFC.
Scan scan(std::string_view s) {
  Scan result;
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto size = static_cast<int32_t>(s.size());
  for (int32_t i = 0; i < size;) {
    if (std::uint64_t word; i + 8 <= size && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(p, i, size, c);
    if (c < 0 || !composedAloneCached(static_cast<char32_t>(c))) {
      result.wellFormedNfc = false;
      return result;
    }
    if (result.firstCandidate == SIZE_MAX &&
        mayEndNewPlacement(s, static_cast<std::size_t>(start), static_cast<char32_t>(c))) {
      result.firstCandidate = static_cast<std::size_t>(start) - 1;
    }
  }
  return result;
}

// REQUIRES: s is not well-formed NFC.
std::string toNfc(std::string_view s) {
  // ICU copies ill-formed bytes through: they read as U+FFFD first, as everywhere else.
  std::string wellFormed;
  wellFormed.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) append(wellFormed, next(s, i));
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(wellFormed.size()));
  UErrorCode status = U_ZERO_ERROR;
  nfc().normalizeUTF8(0, icu::StringPiece(wellFormed.data(), static_cast<int32_t>(wellFormed.size())), sink, nullptr,
                      status);
  return U_SUCCESS(status) ? out : wellFormed;
}

// The fold of one character, as UTF-8: lower-cased, then, when its decomposition holds marks,
// its letters without them.
std::string foldOf(char32_t c) {
  icu::UnicodeString lower(static_cast<UChar32>(c));
  lower.toLower(icu::Locale::getRoot());
  std::string out;
  for (int32_t k = 0; k < lower.length(); k = lower.moveIndex32(k, 1)) {
    const auto l = static_cast<char32_t>(lower.char32At(k));
    const std::u32string d = decompose(l);
    bool marked = false;
    for (char32_t p : d) marked = marked || u_charType(static_cast<UChar32>(p)) == U_NON_SPACING_MARK;
    if (!marked) {
      append(out, l == 0x0111 ? U'd' : l);
      continue;
    }
    for (char32_t p : d) {
      if (u_charType(static_cast<UChar32>(p)) != U_NON_SPACING_MARK) append(out, p);
    }
  }
  return out;
}

const std::string& latinFold(std::size_t slot) {
  static const auto table = [] {
    std::array<std::string, kLatinSlots> t;
    for (char32_t c = 0; c < kLatinEnd; ++c) t[latinSlot(c)] = foldOf(c);
    for (char32_t c = kExtendedStart; c < kExtendedEnd; ++c) t[latinSlot(c)] = foldOf(c);
    return t;
  }();
  return table[slot];
}

template <typename Emit>
void foldEach(std::string_view s, Emit&& emit) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      emit(start, std::string_view(b >= 'A' && b <= 'Z' ? &"abcdefghijklmnopqrstuvwxyz"[b - 'A'] : &s[start], 1));
      continue;
    }
    const char32_t c = next(s, i);
    const std::size_t slot = latinSlot(c);
    if (slot != SIZE_MAX) {
      emit(start, std::string_view(latinFold(slot)));
    } else if (c != 0xFFFD && u_charType(static_cast<UChar32>(c)) != U_NON_SPACING_MARK &&
               !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CHANGES_WHEN_LOWERCASED) &&
               nfd().isInert(static_cast<UChar32>(c))) {
      emit(start, s.substr(start, i - start));  // a character the fold keeps as it is
    } else {
      const std::string folded = foldOf(c);
      emit(start, std::string_view(folded));
    }
  }
}

}  // namespace

std::string normalizeVietnamese(std::string_view utf8) {
  const Scan scanned = scan(utf8);
  if (scanned.wellFormedNfc && scanned.firstCandidate == SIZE_MAX) return std::string(utf8);
  const std::string s = scanned.wellFormedNfc ? std::string(utf8) : toNfc(utf8);
  // The tone moves from the second vowel to the first: "oà" becomes "òa".
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = scanned.wellFormedNfc ? scanned.firstCandidate : 0; at + 1 < s.size(); ++at) {
    const char c = static_cast<char>(s[at] | 0x20);
    const auto lead = static_cast<unsigned char>(s[at + 1]);
    if ((c != 'o' && c != 'u') || (lead != 0xC3 && lead != 0xE1)) continue;
    const std::size_t end = newPlacementRhymeEnd(s, at);
    if (end == 0) continue;
    std::size_t i = at + 1;
    const Letter& second = letterOf(next(s, i));
    out.append(s, copied, at - copied);
    append(out, static_cast<char32_t>(
                    nfc().composePair(static_cast<UChar32>(s[at]), static_cast<UChar32>(kToneMarks[second.tone - 1]))));
    out.push_back(second.upper ? static_cast<char>(second.base - 32) : second.base);
    copied = end;
    at = end - 1;
  }
  if (copied == 0) return s;
  out.append(s, copied);
  return out;
}

std::string foldVietnameseMarks(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  foldEach(utf8, [&out](std::size_t, std::string_view piece) { out += piece; });
  return out;
}

FoldedText foldVietnameseMarksMapped(std::string_view utf8) {
  FoldedText folded;
  folded.text.reserve(utf8.size());
  folded.source.reserve(utf8.size() + 1);
  foldEach(utf8, [&folded](std::size_t from, std::string_view piece) {
    folded.text += piece;
    folded.source.insert(folded.source.end(), piece.size(), from);
  });
  folded.source.push_back(utf8.size());
  return folded;
}

}  // namespace vellora::text
