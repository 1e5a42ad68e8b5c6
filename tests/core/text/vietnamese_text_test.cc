/*
 * Pins down two text transforms with pairs of input and expected output. normalizeVietnamese
 * composes decomposed letters and moves tones to the old placement; foldVietnameseMarks
 * lower-cases and strips the marks. The mapped variant also returns byte offsets into the input,
 * which are checked by cutting the original words back out. Both transforms turn ill-formed bytes
 * into U+FFFD and carry on.
 */
#include "text/vietnamese_text.h"

#include <gtest/gtest.h>

namespace vellora::text {
namespace {

struct Case {
  const char* input;
  const char* expected;
};

TEST(NormalizeVietnamese, PutsTheToneOfAnOpenOaOeUyRhymeOnItsFirstVowel) {
  // The unchanged rows bound the rule: toán and hoặc close the rhyme with a consonant, so their
  // tone stays put, and abcdefgoà has the right ending but is no syllable.
  const Case cases[] = {
      // Every tone of every pair, new placement → old.
      {"oà oá oã oả oạ", "òa óa õa ỏa ọa"},
      {"oè oé oẽ oẻ oẹ", "òe óe õe ỏe ọe"},
      {"uỳ uý uỹ uỷ uỵ", "ùy úy ũy ủy ụy"},
      {"hoà bình", "hòa bình"},
      {"thuỷ khoẻ hoá tuỳ xoè", "thủy khỏe hóa tùy xòe"},
      {"Uỷ ban", "Ủy ban"},
      {"HOÀ BÌNH, Khoẻ! KHOẺ", "HÒA BÌNH, Khỏe! KHỎE"},
      {"(thuỷ)", "(thủy)"},
      {"đoà", "đòa"},
      // Already in the old placement, or with only one placement: unchanged.
      {"hòa bình khỏe thủy", "hòa bình khỏe thủy"},
      {"hoàng toán khuya thuyền khuỷu hoặc ngoài thuế", "hoàng toán khuya thuyền khuỷu hoặc ngoài thuế"},
      // qu- and gi- keep their vowels in the onset.
      {"quý quỳ quỷ quả qua", "quý quỳ quỷ quả qua"},
      {"gia già giá gìn", "gia già giá gìn"},
      // Not Vietnamese syllables.
      {"boa hoax", "boa hoax"},
      {"abcdefgoà", "abcdefgoà"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normalizeVietnamese(c.input), c.expected) << c.input;
}

TEST(NormalizeVietnamese, ComposesDecomposedText) {
  EXPECT_EQ(normalizeVietnamese("hoa\u0300 bi\u0300nh"), "hòa bình");  // NFD, new placement
  EXPECT_EQ(normalizeVietnamese("ho\u0300a"), "hòa");                  // NFD, old placement
  EXPECT_EQ(normalizeVietnamese("lo\u0323c kho\u0302ng khi\u0301"), "lọc không khí");
  EXPECT_EQ(normalizeVietnamese("Vie\u0302\u0323t"), "Việt");  // NFD with the marks in either order
  EXPECT_EQ(normalizeVietnamese("Vie\u0323\u0302t"), "Việt");
}

TEST(NormalizeVietnamese, ReadsIllFormedBytesAsReplacementCharacters) {
  // The bad byte separates o from à, so no oa rhyme is left and the tone stays where it is.
  EXPECT_EQ(normalizeVietnamese("ho\xff"
                                "à"),
            "ho\uFFFDà");
  EXPECT_EQ(normalizeVietnamese("\xe1\xba hoà"), "\uFFFD hòa");
}

TEST(FoldVietnameseMarks, StripsEveryMarkAndReadsDAsD) {
  const Case cases[] = {
      {"Lọc KHÔNG khí", "loc khong khi"},
      {"đường Dương duong ĐƯỜNG", "duong duong duong duong"},
      {"hoà hòa hoa\u0300", "hoa hoa hoa"},
      {"Ưu đãi ở Huế", "uu dai o hue"},
      {"ΟΔΟΣ", "οδοσ"},                  // lower-cased one character at a time
      {"한국 😀 – “x”", "한국 😀 – “x”"},  // nothing to fold
      {"İ", "i"},
      {"a\xff"
       "b",
       "a\uFFFDb"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(foldVietnameseMarks(c.input), c.expected) << c.input;
}

TEST(FoldVietnameseMarks, MapsEachFoldedByteToWhereItCameFrom) {
  const std::string input = "Máy lọc kho\u0302ng khí";  // "không" decomposed
  const FoldedText folded = foldVietnameseMarksMapped(input);
  ASSERT_EQ(folded.text, "may loc khong khi");
  // The extra entry holds the input's size, so the end of a word that closes the text can be
  // looked up too.
  ASSERT_EQ(folded.source.size(), folded.text.size() + 1);
  const auto span = [&](std::string_view word) {
    const std::size_t b = folded.text.find(word);
    // Offsets count bytes: á takes two bytes and folds to one, so "loc" starts at byte 4 of the
    // folded text and at byte 5 of the input. Taking the start of the following byte as the end
    // keeps a combining mark inside its word.
    return input.substr(folded.source[b], folded.source[b + word.size()] - folded.source[b]);
  };
  EXPECT_EQ(span("may"), "Máy");
  EXPECT_EQ(span("loc khong"), "lọc kho\u0302ng");
  EXPECT_EQ(span("khi"), "khí");
  EXPECT_EQ(folded.source.back(), input.size());
}

}  // namespace
}  // namespace vellora::text
