/*
 * Takes isWellFormedUtf8ByteByByte as the reference and asks that isWellFormedUtf8 give the same
 * verdict; one direct check confirms that the long text is well formed before it gets broken. The
 * random rounds and the broken-text rounds share one seeded generator, so a change to the draws in
 * the first part also changes the inputs of the last.
 */
#include "text/utf8_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vellora::text {
namespace {

// The sixteen-byte check against the byte-by-byte one: random bytes from the values that
// matter at every length around the chunk size, hostile ones (every error at every offset of a
// chunk and across its end), and long well-formed Vietnamese text with one byte broken.
TEST(Utf8Check, SixteenBytesAtATimeAgreesByteByByte) {
  // The values lie at the edges of the UTF-8 byte classes. 0x8F, 0x90, 0x9F and 0xA0, for example,
  // are where the permitted second byte starts or stops after F4, F0, ED and E0.
  const unsigned char values[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                  0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(values) - 1), len(0, 70);
  std::bernoulli_distribution ascii(0.5);
  for (int round = 0; round < 200000; ++round) {
    std::string s(len(rng), '\0');
    // About half the bytes are a plain letter, which mixes ASCII runs with broken sequences.
    for (char& c : s) c = static_cast<char>(ascii(rng) ? 'a' : values[pick(rng)]);
    ASSERT_EQ(isWellFormedUtf8(s), isWellFormedUtf8ByteByByte(s)) << ::testing::PrintToString(s);
  }

  // The last four pieces are well formed and lie just inside the limits the others break: ED 9F BF
  // is legal, while ED A0 80 is a surrogate.
  const std::string hostile[] = {"\x80",
                                 "\xBF",
                                 "\xC0\x80",
                                 "\xC1\xBF",
                                 "\xC2",
                                 "\xE0\x80\x80",
                                 "\xE0\x9F\xBF",
                                 "\xE1\x80",
                                 "\xED\xA0\x80",
                                 "\xED\xBF\xBF",
                                 "\xF0\x80\x80\x80",
                                 "\xF0\x8F\xBF\xBF",
                                 "\xF4\x90\x80\x80",
                                 "\xF5\x80\x80\x80",
                                 "\xFF",
                                 "\xF0\x90\x80",
                                 "\xC2\x80\x80",
                                 "\xE0\xA0\x80",
                                 "\xED\x9F\xBF",
                                 "\xF0\x90\x80\x80",
                                 "\xF4\x8F\xBF\xBF"};
  for (const std::string& piece : hostile) {
    for (std::size_t at = 0; at < 40; ++at) {
      for (const char* around : {"a", "\xC3\xA1", "\xE1\xBB\x87"}) {
        std::string s;
        while (s.size() < at) s += around;
        // Cuts the filler so that the piece starts at exactly this offset. The two-byte filler
        // then leaves only even offsets to test, the three-byte one multiples of three.
        s = s.substr(0, at);
        if (!isWellFormedUtf8ByteByByte(s)) continue;  // the filler itself was cut inside a character
        s += piece;
        for (std::size_t n = 0; n < 3; ++n) s += around;
        ASSERT_EQ(isWellFormedUtf8(s), isWellFormedUtf8ByteByByte(s)) << ::testing::PrintToString(s);
        // Once more with nothing behind the piece, so an unfinished sequence meets the end of the
        // text instead of filler.
        ASSERT_EQ(isWellFormedUtf8(s.substr(0, at + piece.size())),
                  isWellFormedUtf8ByteByByte(s.substr(0, at + piece.size())));
      }
    }
  }

  std::string text;
  while (text.size() < 5000) text += "Tối ưu hóa công cụ tìm kiếm cho người mới bắt đầu năm 2025 — ẞ 𝔸 ";
  ASSERT_TRUE(isWellFormedUtf8(text));
  std::uniform_int_distribution<std::size_t> where(0, text.size() - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string broken = text;
    // The new byte may equal the old one or still leave valid text, so agreement is asserted, not
    // rejection.
    broken[where(rng)] = static_cast<char>(values[pick(rng)]);
    ASSERT_EQ(isWellFormedUtf8(broken), isWellFormedUtf8ByteByByte(broken));
  }
}

}  // namespace
}  // namespace vellora::text
