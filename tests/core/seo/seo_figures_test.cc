/*
 * Checks the raw counts that the score is built on, before any points are given. The sought terms
 * are prepared once from the input and passed to measureBody, which can read a whole body or one
 * block of it. Figures of successive blocks, appended in order, must equal those of the whole.
 */
#include "seo/seo_figures.h"

#include <gtest/gtest.h>

namespace vellora::seo {
namespace {

std::string words(std::size_t n, const std::string& word = "chữ") {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += (i == 0 ? "" : " ") + word;
  return s;
}

TEST(MeasureSeo, CountsWhatTheChecksRead) {
  const SeoFigures f = measure({.title = "  Máy lọc không khí  ",
                                .metaDescription = "",
                                .focusKeyword = " Máy Lọc ",
                                .lsiKeywords = {"bụi mịn", "giá"},
                                .content = "# Máy lọc\n\n## Vì sao cần máy lọc\n\n**Máy lọc** giữ bụi mịn. FAQ"});
  EXPECT_EQ(f.terms.keyword, "máy lọc");
  EXPECT_EQ(f.keywordWords, 2u);
  // The title's 17 characters and its four outer spaces make 21: lengths include outer spaces,
  // while the keyword is trimmed and lower-cased.
  EXPECT_EQ(f.title, (FieldFigures{21, true}));
  EXPECT_EQ(f.meta, (FieldFigures{0, false}));
  // The headings give 2 and 5 words, the sentence 5 and "FAQ" 1.
  EXPECT_EQ(f.body.words, 13u);
  EXPECT_EQ(f.body.keywordOccurrences, 3u);
  EXPECT_EQ(f.body.leadingCount, 13u);
  EXPECT_EQ(f.body.leadingWords, "máy lọc vì sao cần máy lọc máy lọc giữ bụi mịn. faq");
  EXPECT_EQ(f.body.relatedFound, (std::vector<bool>{true, false}));
  EXPECT_EQ(f.body.h1Lines, 1u);
  EXPECT_EQ(f.body.h2LinesWithKeyword, 1u);
  EXPECT_TRUE(f.body.mentionsFaq);
}

// A body measured block by block, each with the blank line that ends it, gives the figures
// of the whole.
TEST(MeasureSeo, BodyFiguresOfBlocksAddUpToTheWhole) {
  // The joins are where adding up could go wrong. In the second body the hundredth word falls
  // inside the second block; in the fourth, 150 and 200 words form one stretch of 350 between
  // headings.
  const std::vector<std::vector<std::string>> bodies = {
      {"# Máy lọc\n\n", "Đoạn một có máy lọc và bụi. Câu hai!\n\n", "## Máy lọc tốt\n\n", "- mục\n- mục hai"},
      {words(60) + "\n\n", words(60, "máy lọc") + ".\n\n", "Câu hỏi thường gặp"},
      {"\n\n", "#\n\n", "## \n\n", "ΑΣ*Β đoạn\n\n"},
      {"[liên kết](https://x.vn) giá\n\n", "### Máy lọc\n\n", words(150) + "\n\n", words(200) + "\n\n", "## Hai\n\n",
       words(90) + "\n\n", "### Ba\n\n", words(20)},
      {"![Máy lọc](a.png) ![](b.png)\n\n", "Máy lọc, may loc và MÁY LỌC.\n\n", "Hoà bình. Ho\u0300a bình.\n\n",
       "> Trích dẫn dài " + words(45) + ".\n\n", "1. Một\n2. Hai"},
  };
  for (const char* keyword : {"máy lọc", "may loc", "hoà bình", ""}) {
    const SoughtTerms terms = soughtTerms({.focusKeyword = keyword, .lsiKeywords = {"bụi", "giá", ""}});
    for (const auto& blocks : bodies) {
      std::string whole;
      BodyFigures pieces;
      for (const std::string& block : blocks) {
        // Appending must follow text order, because the leading words and the stretches between
        // headings depend on it.
        pieces.append(measureBody(block, terms));
        whole += block;
      }
      EXPECT_EQ(pieces, measureBody(whole, terms)) << keyword << ": " << whole;
    }
  }
}

TEST(MeasureSeo, CountsSentencesParagraphsAndStretchesInSyllables) {
  const BodyFigures b = measureBody(
      "# Tiêu đề không tính\n\nCâu một có năm chữ. Câu hai, **đậm**! – ? Câu ba\nvẫn câu ba.\n\n## Đề mục\n\n"
      "- mục một\n- mục hai.\n\n![ảnh](a.png)",
      soughtTerms({}));
  EXPECT_EQ(b.sentences, 6u);   // "– ?" holds no syllable; list items and the image end theirs
  EXPECT_EQ(b.paragraphs, 4u);  // the paragraph, two list items, the image's line
  // The three sentences hold 5, 3 and 5 syllables; the single line break does not end the
  // paragraph.
  EXPECT_EQ(b.longestParagraph, 13u);
  // 13 syllables stand before the subheading. The 5 after it are two for each list item and one
  // for the image's text; list dashes are not syllables.
  EXPECT_EQ(b.stretches, (SubheadingStretches{true, 13, 0, 5}));
  EXPECT_EQ(b.images, 1u);
}

}  // namespace
}  // namespace vellora::seo
