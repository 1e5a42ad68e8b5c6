/*
 * Exercises conversion between UTF-8 and UTF-16, trimming and lower-casing on text where bytes,
 * code units and characters differ in number.
 */
#include "text/utf16.h"

#include <gtest/gtest.h>

namespace vellora::text {
namespace {

TEST(Utf16, RoundTripsVietnameseAndAstralText) {
  const std::string s = "Tiếng Việt 😀 ạ";
  const auto u = toUtf16(s);
  EXPECT_EQ(u.size(), utf16Length(s));
  EXPECT_EQ(toUtf8(u), s);
  EXPECT_EQ(utf16Length("😀"), 2u);
}

TEST(Utf16, IllFormedBytesBecomeReplacementCharacters) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(toUtf16("a\xff"
                    "b"),
            u"a\uFFFDb");
  // A three-byte character cut after two bytes gives one replacement character, not one per byte.
  EXPECT_EQ(toUtf16("\xe1\xba"), u"\uFFFD");
  EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Utf16, TrimsTheWhiteSpaceSetOnly) {
  EXPECT_EQ(trim(u"\uFEFF\u00A0\u3000 x y\u2029\t"), u"x y");
  EXPECT_EQ(trim(u"\u0085x\u200B"), u"\u0085x\u200B");  // NEL and ZWSP are not white space
  EXPECT_EQ(trim(std::string_view(" \xC2\xA0 ok \n")), "ok");
}

TEST(Utf16, LowerCasesByTheDefaultMapping) {
  EXPECT_EQ(toLower(std::string_view("ĐƯỜNG Phố")), "đường phố");
  EXPECT_EQ(toLower(std::string_view("ΟΔΟΣ")), "οδος");  // final sigma
  EXPECT_EQ(toLower(std::string_view("İ")).size(), 3u);  // i + combining dot
}

}  // namespace
}  // namespace vellora::text
