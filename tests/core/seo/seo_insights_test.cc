/*
 * Checks the advisory insights that come with a score report. Small articles are scored in full,
 * one insight is picked out by its id, and its state, pass flag and message are compared. The
 * table of cases walks through the states on both sides of each limit; later tests look at the
 * figures quoted in the messages, the fixed order of the insights and their lack of effect on the
 * total.
 */
#include "seo/seo_insights.h"

#include <gtest/gtest.h>

#include "seo/seo_score.h"

namespace vellora::seo {
namespace {

// n syllables, ending a sentence when `sentence` is set.
std::string syllables(std::size_t n, bool sentence = true) {
  // The full stop is joined to the last syllable, so it ends the sentence without adding to the
  // count.
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += (i == 0 ? "" : " ") + std::string("chữ");
  return sentence ? s + "." : s;
}

SeoInsight insight(const SeoInput& input, const std::string& id) {
  // The report is a temporary, but binding the loop to its member keeps the whole of it alive
  // until the loop ends.
  for (SeoInsight& i : ScoreArticleSeo(input).insights) {
    if (i.id == id) return i;
  }
  // A misspelt id stops the test here instead of comparing a default value.
  throw std::runtime_error("no insight " + id);
}

// The state is the word stored in the insight's figures. Several states can pass, so the pass flag
// is listed separately.
struct Case {
  const char* id;
  SeoInput input;
  const char* state;
  bool passed;
};

TEST(SeoInsights, EachPassesAndFails) {
  // Sixty of a very wide letter: the limit is on drawn width in pixels, not on the number of
  // characters.
  const std::string longTitle(60, 'W');
  const std::string description = "Cách chọn máy lọc không khí cho phòng ngủ, phòng khách và văn phòng nhỏ.";
  const std::string longDescription = description + " " + description;
  // One long sentence in four is exactly a quarter and fits; one in three does not. Lines of 100
  // and 51 syllables with a single break between them form one paragraph of 151, just over 150. An
  // H1 does not divide the text, so 200 and 101 around it make 301, over the limit of 300. An H3
  // does divide it, yet the 150 and 151 after "### B" still add up to 301. For "an", the "an"
  // inside "Bán" is not reported as a marked form.
  const Case cases[] = {
      {"KEYWORD_WITHOUT_MARKS",
       {.focusKeyword = "loc khong khi", .content = "Máy lọc không khí tốt."},
       "markedInText",
       false},
      {"KEYWORD_WITHOUT_MARKS", {.focusKeyword = "duong", .content = "Con đường nhỏ."}, "markedInText", false},
      {"KEYWORD_WITHOUT_MARKS", {.focusKeyword = "lọc không khí", .content = "Máy lọc không khí."}, "marked", true},
      {"KEYWORD_WITHOUT_MARKS", {.focusKeyword = "seo", .content = "Học SEO."}, "unmarkedThroughout", true},
      // Neither form in the text: nothing to say about how the article writes it.
      {"KEYWORD_WITHOUT_MARKS", {.focusKeyword = "an", .content = "Bán hàng."}, "absent", true},
      {"KEYWORD_WITHOUT_MARKS", {.content = "Máy lọc."}, "noKeyword", true},

      {"KEYWORD_SPELLING_VARIANT", {.focusKeyword = "hoà bình", .content = "Hòa bình và hoà bình."}, "variant", false},
      {"KEYWORD_SPELLING_VARIANT", {.focusKeyword = "hòa bình", .content = "Ho\u0300a bi\u0300nh."}, "variant", false},
      {"KEYWORD_SPELLING_VARIANT", {.focusKeyword = "Hòa Bình", .content = "Hòa bình."}, "asTyped", true},
      {"KEYWORD_SPELLING_VARIANT", {.focusKeyword = "hoà bình", .content = "Hoà bình."}, "asTyped", true},
      {"KEYWORD_SPELLING_VARIANT", {.focusKeyword = "hòa bình", .content = "Chiến tranh."}, "absent", true},

      // A quarter of the sentences may run long; 40 syllables is not long yet.
      {"SENTENCE_LENGTH",
       {.content = syllables(41) + " " + syllables(40) + " " + syllables(5) + " " + syllables(5)},
       "fits",
       true},
      {"SENTENCE_LENGTH",
       {.content = syllables(41) + " " + syllables(5) + "\n\n" + syllables(5, false)},
       "tooMany",
       false},
      {"SENTENCE_LENGTH", {.content = "# Tiêu đề"}, "noSentences", true},

      {"PARAGRAPH_LENGTH", {.content = syllables(150) + "\n\n- " + syllables(100)}, "fits", true},
      {"PARAGRAPH_LENGTH", {.content = syllables(100, false) + "\n" + syllables(51)}, "tooLong", false},
      {"PARAGRAPH_LENGTH", {.content = "## Chỉ đề mục"}, "noParagraphs", true},

      {"SUBHEADING_DISTRIBUTION", {.content = "# Tên\n\n" + syllables(300)}, "fits", true},
      {"SUBHEADING_DISTRIBUTION", {.content = syllables(200) + "\n\n## Hai\n\n" + syllables(200)}, "fits", true},
      {"SUBHEADING_DISTRIBUTION", {.content = syllables(200) + "\n\n# Một\n\n" + syllables(101)}, "tooLong", false},
      {"SUBHEADING_DISTRIBUTION",
       {.content = "## A\n\n" + syllables(100) + "\n\n### B\n\n" + syllables(150) + "\n\n" + syllables(151)},
       "tooLong",
       false},

      {"IMAGE_ALT", {.focusKeyword = "máy lọc", .content = "Chữ."}, "noImages", true},
      {"IMAGE_ALT", {.focusKeyword = "máy lọc", .content = "![Máy lọc](a.png)\n\n![ ](b.png)"}, "altMissing", false},
      {"IMAGE_ALT", {.focusKeyword = "máy lọc", .content = "![Con mèo](a.png)"}, "keywordMissing", false},
      {"IMAGE_ALT", {.focusKeyword = "máy lọc", .content = "![Con mèo](a.png) ![MÁY LỌC tốt](b.png)"}, "fits", true},
      {"IMAGE_ALT", {.content = "![Con mèo](a.png)"}, "fits", true},

      {"SERP_TITLE_WIDTH", {.title = "Máy lọc không khí"}, "fits", true},
      {"SERP_TITLE_WIDTH", {.title = longTitle}, "cut", false},
      {"SERP_TITLE_WIDTH", {.title = "   "}, "empty", false},
      {"SERP_DESCRIPTION_WIDTH", {.metaDescription = description}, "fits", true},
      {"SERP_DESCRIPTION_WIDTH",
       {.metaDescription = description + " Giá tốt, giao hàng nhanh trên toàn quốc, bảo hành dài."},
       "fitsDesktop",
       true},
      {"SERP_DESCRIPTION_WIDTH", {.metaDescription = longDescription}, "cut", false},
      {"SERP_DESCRIPTION_WIDTH", {}, "empty", false},
  };
  for (const Case& c : cases) {
    const SeoInsight i = insight(c.input, c.id);
    // The message is printed on failure because several cases share one id, and the id alone would
    // not tell them apart.
    EXPECT_EQ(i.figures["state"], c.state) << c.id << ": " << i.message;
    EXPECT_EQ(i.passed, c.passed) << c.id << ": " << i.message;
    EXPECT_FALSE(i.message.empty()) << c.id;
    // Braces left in the text would mean a placeholder of the message template was never filled.
    EXPECT_EQ(i.message.find("{{"), std::string::npos) << i.message;
  }
}

TEST(SeoInsights, NameWhatTheyFound) {
  const SeoInsight marks = insight(
      {.focusKeyword = "loc khong khi", .content = "Lọc không khí. Máy lọc không khí. Lọc Không Khí! loc khong khi"},
      "KEYWORD_WITHOUT_MARKS");
  EXPECT_EQ(marks.figures["markedForm"], "lọc không khí");
  // The count takes in the marked form in any letter case, three times here; the unmarked fourth
  // mention is left out.
  EXPECT_EQ(marks.figures["markedCount"], 3);
  EXPECT_EQ(marks.message,
            "Từ khóa “loc khong khi” không có dấu, nhưng bài viết viết “lọc không khí” (3 lần). Cụm có dấu không được "
            "tính là khớp: hãy gõ từ khóa có dấu.");
  // Not counted as a match: one occurrence of three words in six words.
  const SeoReport r = ScoreArticleSeo({.focusKeyword = "loc khong khi", .content = "Lọc không khí. loc khong khi"});
  // Index 3 is the density check in the checklist's fixed order. Finding the text at position 0
  // means the feedback starts with it, whatever follows.
  EXPECT_EQ(r.checklist[3].feedback.find("Mật độ từ khóa quá cao (50%)"), 0u);

  const SeoInsight variant =
      insight({.focusKeyword = "hoà bình", .content = "Hòa bình, hoà bình, hòa bình."}, "KEYWORD_SPELLING_VARIANT");
  // Only the two "hòa" spellings differ from the keyword; the capital H is no variant. The
  // occurrences count all three.
  EXPECT_EQ(variant.figures["variants"], 2);
  EXPECT_EQ(variant.figures["occurrences"], 3);

  const SeoInsight title = insight({.title = std::string(60, 'W')}, "SERP_TITLE_WIDTH");
  // The exact width depends on letter measurements, so the test asks only that it pass the limit.
  EXPECT_GT(title.figures["widthPx"].get<double>(), 580);
  EXPECT_EQ(title.figures["limitPx"], 580);
}

TEST(SeoInsights, TheTableHoldsEveryInsightOnce) {
  const char* ids[] = {"KEYWORD_WITHOUT_MARKS", "KEYWORD_SPELLING_VARIANT", "SENTENCE_LENGTH",
                       "PARAGRAPH_LENGTH",      "SUBHEADING_DISTRIBUTION",  "IMAGE_ALT",
                       "SERP_TITLE_WIDTH",      "SERP_DESCRIPTION_WIDTH"};
  const SeoReport r = ScoreArticleSeo({});
  // The size must be right before the loop below indexes the list.
  ASSERT_EQ(r.insights.size(), std::size(ids));
  for (std::size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(r.insights[i].id, ids[i]);
  // This is the total of an empty article although some insights fail for it, such as the one for
  // the empty title.
  EXPECT_EQ(r.totalScore, 28);  // the insights earn no points
}

}  // namespace
}  // namespace vellora::seo
