#include "text/utf8_check.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vellora::text {

namespace {

// UTF-8 as a state machine over byte classes: a table look-up per byte and no branch, which
// suits text that mixes one-, two- and three-byte characters word by word.
enum State : std::uint8_t { kAccept, kReject, kNeed1, kNeed2, kAfterE0, kAfterED, kAfterF0, kNeed3, kAfterF4, kStates };
enum Class : std::uint8_t {
  kAscii,
  kCont80,
  kCont90,
  kContA0,
  kBad,
  kLead2,
  kE0,
  kLead3,
  kED,
  kF0,
  kLead4,
  kF4,
  kClasses
};

struct Machine {
  std::uint8_t byteClass[256] = {};
  std::uint8_t next[kStates][kClasses] = {};
};

constexpr Machine makeMachine() {
  Machine m;
  for (int b = 0; b < 256; ++b) {
    m.byteClass[b] = b < 0x80    ? kAscii
                     : b < 0x90  ? kCont80
                     : b < 0xA0  ? kCont90
                     : b < 0xC0  ? kContA0
                     : b < 0xC2  ? kBad
                     : b < 0xE0  ? kLead2
                     : b == 0xE0 ? kE0
                     : b == 0xED ? kED
                     : b < 0xF0  ? kLead3
                     : b == 0xF0 ? kF0
                     : b < 0xF4  ? kLead4
                     : b == 0xF4 ? kF4
                                 : kBad;
  }
  for (auto& row : m.next) {
    for (auto& cell : row) cell = kReject;
  }
  auto& a = m.next[kAccept];
  a[kAscii] = kAccept;
  a[kLead2] = kNeed1;
  a[kE0] = kAfterE0;
  a[kLead3] = kNeed2;
  a[kED] = kAfterED;
  a[kF0] = kAfterF0;
  a[kLead4] = kNeed3;
  a[kF4] = kAfterF4;
  for (Class c : {kCont80, kCont90, kContA0}) {
    m.next[kNeed1][c] = kAccept;
    m.next[kNeed2][c] = kNeed1;
    m.next[kNeed3][c] = kNeed2;
  }
  m.next[kAfterE0][kContA0] = kNeed1;                              // no overlong forms
  m.next[kAfterED][kCont80] = m.next[kAfterED][kCont90] = kNeed1;  // no surrogates
  m.next[kAfterF0][kCont90] = m.next[kAfterF0][kContA0] = kNeed2;  // no overlong forms
  m.next[kAfterF4][kCont80] = kNeed2;                              // nothing above U+10FFFF
  return m;
}

constexpr Machine kMachine = makeMachine();

std::uint8_t step(std::uint8_t state, char c) {
  return kMachine.next[state][kMachine.byteClass[static_cast<unsigned char>(c)]];
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool isWellFormedUtf8ByteByByte(std::string_view s) {
  // Two halves read side by side, so the two chains of look-ups overlap. The second half
  // starts at a character boundary: after at most three continuation bytes, since four in a
  // row are ill-formed wherever the cut falls (and the second machine rejects the fourth).
  std::size_t mid = s.size() / 2;
  for (int k = 0; k < 3 && mid < s.size() && isContinuation(s[mid]); ++k) ++mid;
  const std::string_view a = s.substr(0, mid), b = s.substr(mid);
  std::uint8_t first = kAccept, second = kAccept;
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    first = step(first, a[i]);
    second = step(second, b[i]);
  }
  for (std::size_t i = common; i < a.size(); ++i) first = step(first, a[i]);
  for (std::size_t i = common; i < b.size(); ++i) second = step(second, b[i]);
  return first == kAccept && second == kAccept;
}

#if defined(__x86_64__)
namespace {

// Sixteen bytes at a time: each byte is judged with the three bytes before it by three table
// look-ups (its lead's high and low nibble, its own high nibble), whose flags meet only where a
// pair of bytes is ill-formed; the bytes that must be the second or third continuation of a
// three- or four-byte character are checked apart. A run of ASCII skips the look-ups.
// (Keiser and Lemire, "Validating UTF-8 in less than one instruction per byte", 2021.)
namespace flag {
constexpr std::uint8_t kTooShort = 1 << 0;      // 11______ 0_______, 11______ 11______
constexpr std::uint8_t kTooLong = 1 << 1;       // 0_______ 10______
constexpr std::uint8_t kOverlong3 = 1 << 2;     // 11100000 100_____
constexpr std::uint8_t kTooLarge = 1 << 3;      // 11110100 1001____, 11110100 101_____, 11110101+ 10______
constexpr std::uint8_t kSurrogate = 1 << 4;     // 11101101 101_____
constexpr std::uint8_t kOverlong2 = 1 << 5;     // 1100000_ 10______
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // 11110101+ 1000____
constexpr std::uint8_t kOverlong4 = 1 << 6;     // 11110000 1000____
constexpr std::uint8_t kTwoConts = 1 << 7;      // 10______ 10______
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;
}  // namespace flag

template <typename... Bytes>
__m128i bytes16(Bytes... b) {
  static_assert(sizeof...(b) == 16);
  return _mm_setr_epi8(static_cast<char>(b)...);
}

[[gnu::target("ssse3")]] __m128i highNibble(__m128i v) {
  return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

[[gnu::target("ssse3")]] __m128i pairErrors(__m128i input, __m128i prev1) {
  using namespace flag;
  const __m128i byte1High = _mm_shuffle_epi8(
      bytes16(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,  // 0_______
              kTwoConts, kTwoConts, kTwoConts, kTwoConts,                                      // 10______
              kTooShort | kOverlong2,                                                          // 1100____
              kTooShort,                                                                       // 1101____
              kTooShort | kOverlong3 | kSurrogate,                                             // 1110____
              kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),                             // 1111____
      highNibble(prev1));
  constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
  const __m128i byte1Low = _mm_shuffle_epi8(bytes16(kCarry | kOverlong3 | kOverlong2 | kOverlong4,  // ____0000
                                                    kCarry | kOverlong2,                            // ____0001
                                                    kCarry, kCarry,                                 // ____001_
                                                    kCarry | kTooLarge,                             // ____0100
                                                    kLarge, kLarge, kLarge,                  // ____0101, ____011_
                                                    kLarge, kLarge, kLarge, kLarge, kLarge,  // ____1000 to ____1100
                                                    kLarge | kSurrogate,                     // ____1101
                                                    kLarge, kLarge),                         // ____111_
                                            _mm_and_si128(prev1, _mm_set1_epi8(0x0F)));
  constexpr std::uint8_t kCont = kTooLong | kOverlong2 | kTwoConts;
  const __m128i byte2High = _mm_shuffle_epi8(
      bytes16(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,  // 0_______
              kCont | kOverlong3 | kTooLarge1000 | kOverlong4,                                         // 1000____
              kCont | kOverlong3 | kTooLarge,                                                          // 1001____
              kCont | kSurrogate | kTooLarge, kCont | kSurrogate | kTooLarge,                          // 101_____
              kTooShort, kTooShort, kTooShort, kTooShort),                                             // 11______
      highNibble(input));
  return _mm_and_si128(_mm_and_si128(byte1High, byte1Low), byte2High);
}

// Where a chunk's last three bytes leave a character unfinished: a lead of two or more bytes
// last, of three or more second to last, of four third to last.
struct Ssse3Check {
  __m128i error = _mm_setzero_si128();
  __m128i previous = _mm_setzero_si128();
  __m128i previousIncomplete = _mm_setzero_si128();

  [[gnu::target("ssse3")]] void chunk(__m128i input) {
    if (_mm_movemask_epi8(input) == 0) {
      error = _mm_or_si128(error, previousIncomplete);
    } else {
      const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
      const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
      const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
      const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
      const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
      const __m128i mustContinue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
      error = _mm_or_si128(error, _mm_xor_si128(mustContinue, pairErrors(input, prev1)));
      const __m128i incompleteAbove =
          bytes16(255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0xF0 - 1, 0xE0 - 1, 0xC0 - 1);
      previousIncomplete = _mm_subs_epu8(input, incompleteAbove);
    }
    previous = input;
  }
};

[[gnu::target("ssse3")]] bool isWellFormedSsse3(std::string_view s) {
  Ssse3Check check;
  std::size_t i = 0;
  for (; i + 16 <= s.size(); i += 16) check.chunk(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i)));
  if (i < s.size()) {
    alignas(16) char tail[16] = {};  // NULs after the last bytes: ASCII, which ends any character
    std::memcpy(tail, s.data() + i, s.size() - i);
    check.chunk(_mm_load_si128(reinterpret_cast<const __m128i*>(tail)));
  }
  const __m128i error = _mm_or_si128(check.error, check.previousIncomplete);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
}

}  // namespace
#endif

bool isWellFormedUtf8(std::string_view s) {
#if defined(__x86_64__)
  static const bool fast = __builtin_cpu_supports("ssse3");
  if (fast) return isWellFormedSsse3(s);
#endif
  return isWellFormedUtf8ByteByByte(s);
}

}  // namespace vellora::text
