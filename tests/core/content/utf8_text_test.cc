/*
 * Holds the byte-level UTF-8 helpers to the shared UTF-16 code: white space is compared over the
 * whole BMP, well-formedness over random byte strings. Both sides must change together if the
 * white-space set or the decoder's treatment of bad bytes changes.
 */
#include "content/utf8_text.h"

#include <gtest/gtest.h>

#include <random>

#include "text/utf16.h"

namespace vellora::content::utf8 {
namespace {

// The byte-level reading agrees with the UTF-16 one on every character of the BMP.
TEST(Utf8Text, WhiteSpaceMatchesTheSharedSet) {
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    // Surrogates are not characters and have no well-formed UTF-8 encoding.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    // The "x" puts a byte behind the character, so a scanner that reads too far gives a wrong
    // length. For U+00A0 the string has 3 bytes and the expected length is 2.
    const std::string s = text::toUtf8(std::u16string(1, static_cast<char16_t>(cp))) + "x";
    const std::size_t length = s.size() - 1;
    ASSERT_EQ(spaceAt(s, 0), text::isWhiteSpace(static_cast<char16_t>(cp)) ? length : 0) << static_cast<unsigned>(cp);
    ASSERT_EQ(spaceBefore(s, length), spaceAt(s, 0)) << static_cast<unsigned>(cp);
    ASSERT_EQ(lineTerminatorAt(s, 0), cp == 0x0A || cp == 0x0D || cp == 0x2028 || cp == 0x2029) << static_cast<unsigned>(cp);
  }
  EXPECT_EQ(trim("\xEF\xBB\xBF\xE3\x80\x80 a b\xC2\xA0\xE2\x80\xA9"), "a b");
}

// Well-formed exactly when decoding and encoding again gives the same bytes.
TEST(Utf8Text, WellFormedAgreesWithTheDecoder) {
  // Lead and continuation bytes from the edges of the ranges UTF-8 allows, where a wrong
  // comparison would show.
  const unsigned char bytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                 0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(bytes) - 1), len(0, 8);
  for (int round = 0; round < 50000; ++round) {
    std::string s(len(rng), '\0');
    for (char& c : s) c = static_cast<char>(bytes[pick(rng)]);
    const bool roundTrips = text::toUtf8(text::toUtf16(s)) == s;
    ASSERT_EQ(isWellFormed(s), roundTrips) << ::testing::PrintToString(s);
    // Ill-formed input must be repaired exactly as the decoder repairs it.
    ASSERT_EQ(WellFormed(s).view(), text::toUtf8(text::toUtf16(s)));
  }
}

}  // namespace
}  // namespace vellora::content::utf8
