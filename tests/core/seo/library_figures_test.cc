/*
 * Checks the per-article figures, the totals and the search that a library keeps over a list of
 * articles. Word counts and scores are compared with a direct ScoreArticleSeo call, so the two
 * can't drift apart. replaceAll sets the whole list; update then changes one article, and totals,
 * figures and search must all reflect it at once.
 */
#include "seo/library_figures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vellora::seo {
namespace {

// The library shows the word count the score reads (and the editor, the SEO report and the
// publish panel show the same one): Markdown marks dropped, a link read as its text.
TEST(LibraryFigures, CountsWordsAsTheScoreDoes) {
  struct Case {
    const char* markdown;
    std::int64_t words;
  };
  // The no-break space, the ideographic space and U+FEFF each part words, which gives 4 for "a b c
  // d". List dashes count as words: two dashes and four syllables make 6. A link's target adds
  // nothing.
  const Case cases[] = {
      {"", 0},
      {"  \n\t ", 0},
      {"## Tiêu đề\n\nMột **đoạn** văn.", 5},
      {"từ-khóa_seo", 1},
      {"a\u00a0b\u3000c\ufeffd", 4},
      {"- mục một\n- mục hai", 6},
      {"[liên kết](https://vi.example) và `mã`", 4},
      {"## --- *** > ~~ `` __", 2},
  };
  for (const auto& c : cases) {
    LibraryFigures library;
    library.replaceAll({{"art-1", {.content = c.markdown}}});
    EXPECT_EQ(library.figures()[0].wordCount, c.words) << c.markdown;
    EXPECT_EQ(ScoreArticleSeo({.content = c.markdown}).wordCount, static_cast<std::size_t>(c.words)) << c.markdown;
  }
}

SeoInput article(const std::string& keyword, const std::string& content) {
  return {.title = "Hướng dẫn " + keyword,
          .metaDescription = "",
          .focusKeyword = keyword,
          .lsiKeywords = {},
          .content = content};
}

TEST(LibraryFigures, KeepsEachArticlesFiguresInStoreOrderWithTotals) {
  const std::vector<LibraryArticle> list = {
      {"art-1", article("seo", "## seo\n\nseo là gì")},
      {"art-2", {}},
      {"art-3", article("cà phê", "cà phê sữa đá")},
  };
  LibraryFigures library;
  library.replaceAll(list);

  const auto figures = library.figures();
  ASSERT_EQ(figures.size(), 3u);
  std::int64_t scoreSum = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Figures are read by position, so they must come in the order of the list given to
    // replaceAll.
    EXPECT_EQ(figures[i].id, list[i].id);
    EXPECT_EQ(figures[i].seoScore, ScoreArticleSeo(list[i].input).totalScore);
    EXPECT_EQ(figures[i].wordCount, static_cast<std::int64_t>(ScoreArticleSeo(list[i].input).wordCount));
    scoreSum += figures[i].seoScore;
  }
  const LibraryTotals totals = library.totals();
  EXPECT_EQ(totals.articleCount, 3u);
  // "seo seo là gì" is 4 words once the hashes are dropped, the empty article has 0, and "cà phê
  // sữa đá" has 4.
  EXPECT_EQ(totals.totalWords, 4 + 0 + 4);
  // This is the sum over three, rounded to the nearest integer without floating point: a sum of
  // 100 gives 203 / 6 = 33, and 101 gives 205 / 6 = 34.
  EXPECT_EQ(totals.averageScore, (2 * scoreSum + 3) / 6);
}

TEST(LibraryFigures, AnEmptyLibraryReadsZero) {
  LibraryFigures library;
  library.replaceAll({});
  EXPECT_EQ(library.totals(), LibraryTotals{});
  EXPECT_TRUE(library.figures().empty());
}

TEST(LibraryFigures, OneArticlesChangeMovesTheTotalsByThatArticle) {
  LibraryFigures library;
  library.replaceAll({{"art-1", article("seo", "một hai")}, {"art-2", article("web", "ba")}});
  const LibraryTotals before = library.totals();

  EXPECT_EQ(library.update({"art-1", article("seo", "một hai")}), std::nullopt) << "nothing scored changed";
  EXPECT_EQ(library.update({"art-9", article("seo", "x")}), std::nullopt) << "not in the list";

  // The article grows from two words to five, hence the total's rise by 3 below.
  const auto changed = library.update({"art-1", article("seo", "một hai ba bốn năm")});
  ASSERT_TRUE(changed.has_value());
  EXPECT_EQ(changed->wordCount, 5);
  EXPECT_EQ(library.totals().totalWords, before.totalWords + 3);
  EXPECT_EQ(library.figures()[0], *changed);

  // A whole-list change keeps what it knows and drops what left.
  library.replaceAll({{"art-2", article("web", "ba")}});
  EXPECT_EQ(library.totals().totalWords, 1);
  EXPECT_EQ(library.totals().articleCount, 1u);
}

TEST(LibraryFigures, SearchFindsTextsWithOrWithoutTheirMarksExactOnesMarked) {
  LibraryFigures library;
  library.replaceAll({
      {"air", {.title = "Máy lọc không khí", .focusKeyword = "lọc không khí"}},
      {"road", {.title = "Con đường", .metaDescription = "Đi dạo"}},
      {"peace", {.title = "Hoà bình", .metaDescription = "khát vọng"}},
      {"plain", {.title = "Loc khong khi gia re"}},
  });
  using M = LibraryMatch;
  // The flag tells whether the text holds the query as typed, letter case aside. A match found
  // after dropping marks on both sides has it false, so "loc khong khi" is exact for the plain
  // title and "LỌC KHÔNG" for the marked one.
  EXPECT_EQ(library.search("loc khong khi"), (std::vector<M>{{"air", false}, {"plain", true}}));
  EXPECT_EQ(library.search("LỌC KHÔNG"), (std::vector<M>{{"air", true}, {"plain", false}}));
  // Folding also turns "đ" into "d"; stripping combining marks alone would miss this title.
  EXPECT_EQ(library.search("duong"), (std::vector<M>{{"road", false}}));
  EXPECT_EQ(library.search("hòa"), (std::vector<M>{{"peace", true}}));  // either tone placement
  EXPECT_EQ(library.search("dao"), (std::vector<M>{}));                 // a meta description only as written
  EXPECT_EQ(library.search("dạo"), (std::vector<M>{{"road", true}}));
  // An empty query leaves the list unfiltered.
  EXPECT_EQ(library.search("").size(), 4u);

  // An edit is searched as it now stands.
  library.update({"road", {.title = "Dương cầm"}});
  EXPECT_EQ(library.search("duong"), (std::vector<M>{{"road", false}}));
  EXPECT_EQ(library.search("đường"), (std::vector<M>{{"road", false}}));  // folded both sides: found, not exact
}

}  // namespace
}  // namespace vellora::seo
