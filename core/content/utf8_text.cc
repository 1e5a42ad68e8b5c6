#include "content/utf8_text.h"

#include <cstdint>
#include <cstring>

#include "text/utf16.h"

namespace vellora::content::utf8 {

namespace {

// UTF-8 as a state machine over byte classes: a table look-up per byte and no branch, which
// suits text that mixes one-, two- and three-byte characters word by word.
enum State : std::uint8_t { kAccept, kReject, kNeed1, kNeed2, kAfterE0, kAfterED, kAfterF0, kNeed3, kAfterF4, kStates };
enum Class : std::uint8_t { kAscii, kCont80, kCont90, kContA0, kBad, kLead2, kE0, kLead3, kED, kF0, kLead4, kF4, kClasses };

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
  m.next[kAfterE0][kContA0] = kNeed1;                                   // no overlong forms
  m.next[kAfterED][kCont80] = m.next[kAfterED][kCont90] = kNeed1;       // no surrogates
  m.next[kAfterF0][kCont90] = m.next[kAfterF0][kContA0] = kNeed2;       // no overlong forms
  m.next[kAfterF4][kCont80] = kNeed2;                                   // nothing above U+10FFFF
  return m;
}

constexpr Machine kMachine = makeMachine();

std::uint8_t step(std::uint8_t state, char c) {
  return kMachine.next[state][kMachine.byteClass[static_cast<unsigned char>(c)]];
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool isWellFormed(std::string_view s) {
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

WellFormed::WellFormed(std::string_view s) : view_(s) {
  if (!isWellFormed(s)) {
    repaired_ = text::toUtf8(text::toUtf16(s));
    view_ = repaired_;
  }
}

}  // namespace vellora::content::utf8
