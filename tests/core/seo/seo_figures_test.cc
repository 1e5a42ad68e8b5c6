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
  EXPECT_EQ(f.title, (FieldFigures{21, true}));
  EXPECT_EQ(f.meta, (FieldFigures{0, false}));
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
  const SoughtTerms terms = soughtTerms({.focusKeyword = "máy lọc", .lsiKeywords = {"bụi", "giá", ""}});
  const std::vector<std::vector<std::string>> bodies = {
      {"# Máy lọc\n\n", "Đoạn một có máy lọc và bụi.\n\n", "## Máy lọc tốt\n\n", "- mục\n- mục hai"},
      {words(60) + "\n\n", words(60, "máy lọc") + "\n\n", "Câu hỏi thường gặp"},
      {"\n\n", "#\n\n", "## \n\n", "ΑΣ*Β đoạn\n\n"},
      {"[liên kết](https://x.vn) giá\n\n", "### Máy lọc\n\n", words(150)},
  };
  for (const auto& blocks : bodies) {
    std::string whole;
    BodyFigures pieces;
    for (const std::string& block : blocks) {
      pieces.append(measureBody(block, terms));
      whole += block;
    }
    EXPECT_EQ(pieces, measureBody(whole, terms)) << whole;
  }
}

}  // namespace
}  // namespace vellora::seo
