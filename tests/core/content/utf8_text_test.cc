/*
 * Checks the byte-level UTF-8 helpers against slower readings of the same text. White space is
 * compared with the shared UTF-16 set, well-formedness and UTF-16 length with the decoder, and the
 * word count with a simple loop. That loop is built on spaceAt, so its verdict rests on the
 * white-space test holding. The random texts come from fixed seeds, which makes a failure
 * repeatable.
 */
#include "content/utf8_text.h"

#include <gtest/gtest.h>

#include <random>

#include "text/utf16.h"
#include "text/utf8_check.h"

namespace vellora::content::utf8 {
namespace {

// The byte-level reading agrees with the UTF-16 one on every character of the BMP.
TEST(Utf8Text, WhiteSpaceMatchesTheSharedSet) {
  // The counter is wider than 16 bits because a char16_t would wrap at 0xFFFF and the loop would
  // never end.
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    // Surrogates are not characters and have no UTF-8 form of their own.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    // The trailing x puts a byte after the character, so its own byte count is one less than the
    // size: 3 for U+3000. That count is also the offset at which spaceBefore must find the
    // character ending.
    const std::string s = text::toUtf8(std::u16string(1, static_cast<char16_t>(cp))) + "x";
    const std::size_t length = s.size() - 1;
    ASSERT_EQ(spaceAt(s, 0), text::isWhiteSpace(static_cast<char16_t>(cp)) ? length : 0) << static_cast<unsigned>(cp);
    ASSERT_EQ(spaceBefore(s, length), spaceAt(s, 0)) << static_cast<unsigned>(cp);
    ASSERT_EQ(lineTerminatorAt(s, 0), cp == 0x0A || cp == 0x0D || cp == 0x2028 || cp == 0x2029)
        << static_cast<unsigned>(cp);
  }
  // Strips several different kinds at both ends and keeps the space between a and b.
  EXPECT_EQ(trim("\xEF\xBB\xBF\xE3\x80\x80 a b\xC2\xA0\xE2\x80\xA9"), "a b");
}

// Well-formed exactly when decoding and encoding again gives the same bytes.
TEST(Utf8Text, WellFormedAgreesWithTheDecoder) {
  const unsigned char bytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                 0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(bytes) - 1), len(0, 8);
  for (int round = 0; round < 50000; ++round) {
    std::string s(len(rng), '\0');
    for (char& c : s) c = static_cast<char>(bytes[pick(rng)]);
    // Decoding puts U+FFFD in place of ill-formed bytes, so encoding again gives different bytes
    // and the comparison turns false.
    const bool roundTrips = text::toUtf8(text::toUtf16(s)) == s;
    ASSERT_EQ(text::isWellFormedUtf8(s), roundTrips) << ::testing::PrintToString(s);
    // Holds for good and bad input alike: the view is the text as the decoder would repair it.
    ASSERT_EQ(WellFormed(s).view(), text::toUtf8(text::toUtf16(s)));
  }
}

// The word count, sixteen bytes at a time, against pieces split off at white space one
// character at a time: texts of words, every kind of white space (the multi-byte ones at every
// offset of a chunk and across its end) and look-alikes that are not white space.
TEST(Utf8Text, WordCountSplitsAtWhiteSpace) {
  const std::string pieces[] = {"từ",
                                "a",
                                "ưu",
                                "—",
                                "\xE2\x80\x9C",
                                "\xE1\xBB\x87",
                                " ",
                                "\n",
                                "\t",
                                "\r\n",
                                "\v\f",
                                "\xC2\xA0",
                                "\xE1\x9A\x80",
                                "\xE2\x80\x8A",
                                "\xE2\x80\xA8",
                                "\xE2\x80\xAF",
                                "\xE2\x81\x9F",
                                "\xE3\x80\x80",
                                "\xEF\xBB\xBF",
                                "\xC2\xA1",
                                "\xE2\x80\x8B"};
  // Counts a word wherever a byte that is not white space follows white space or the start.
  // Stepping by single bytes through other characters works because a continuation byte can never
  // start a character. For "a", U+00A0, "b" it counts at offset 0, skips two bytes at offset 1 and
  // counts again at offset 3.
  const auto reference = [](std::string_view s) {
    std::size_t words = 0;
    bool afterSpace = true;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = spaceAt(s, i);
      if (n == 0 && afterSpace) ++words;
      afterSpace = n > 0;
      i += n > 0 ? n : 1;
    }
    return words;
  };
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), len(0, 60);
  for (int round = 0; round < 100000; ++round) {
    std::string s;
    // Joins whole pieces, so the text is well-formed however they fall.
    for (std::size_t n = len(rng); n > 0; --n) s += pieces[pick(rng)];
    ASSERT_EQ(wordCount(s), reference(s)) << ::testing::PrintToString(s);
  }
  EXPECT_EQ(wordCount(""), 0u);
  // Three words, since the dash between "ba" and "bốn" is not white space. The literal is broken
  // up because a hex escape takes in every hex digit that follows, and the b of the next word is
  // one.
  EXPECT_EQ(wordCount("  một\xE3\x80\x80hai\xC2\xA0"
                      "ba\xE2\x80\x94"
                      "bốn  "),
            3u);
}

// A character of four UTF-8 bytes counts as two units, as it takes a surrogate pair in UTF-16, and
// a shorter one as one.
TEST(Utf8Text, Utf16UnitsCountsAsTheDecoder) {
  const std::string pieces[] = {"a", "ư", "ố", "\xE2\x80\x94", "\xF0\x9D\x94\xB8", "\n", "\xF4\x8F\xBF\xBF"};
  std::mt19937 rng(3);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), len(0, 50);
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    for (std::size_t n = len(rng); n > 0; --n) s += pieces[pick(rng)];
    ASSERT_EQ(utf16Units(s), text::toUtf16(s).size()) << ::testing::PrintToString(s);
  }
}

}  // namespace
}  // namespace vellora::content::utf8
