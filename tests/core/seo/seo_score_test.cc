/*
 * Checks the scoring of an article: nine checks, each with an id, a weight, points and a feedback
 * text, and the total they add up to. Most tests fill only the input fields one check reads, score
 * the article and look up that check by id. Cases sit just on and just beyond each limit. The
 * later tests cover how text is prepared before matching, namely lower-casing, removal of Markdown
 * marks, and Vietnamese spellings that differ in tone placement or Unicode composition.
 */
#include "seo/seo_score.h"

#include <gtest/gtest.h>

namespace vellora::seo {
namespace {

// n filler words, none of which contains the test keywords.
std::string filler(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += i == 0 ? "chữ" : " chữ";
  return s;
}

// The copies are parted by one space, so n copies of a phrase give n separate occurrences and n
// times its words.
std::string repeat(const std::string& piece, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += (i == 0 ? "" : " ") + piece;
  return s;
}

// Returns a copy, so the result outlives the report it came from. An unknown id throws and fails
// the test.
SeoCheck find(const SeoReport& r, const std::string& id) {
  for (const SeoCheck& c : r.checklist) {
    if (c.id == id) return c;
  }
  throw std::runtime_error("no check " + id);
}

TEST(ScoreArticleSeo, EmptyArticleScoresTwentyEight) {
  const SeoReport r = ScoreArticleSeo({});
  // An empty article still earns points: an empty keyword counts as found in the opening words, a
  // missing list of related keywords counts as fully covered, and low density keeps 8 points.
  EXPECT_EQ(r.totalScore, 28);
  ASSERT_EQ(r.checklist.size(), 9u);
  // Ids and groups are parallel lists in checklist order, and that order is part of what is
  // tested.
  const char* ids[] = {"TITLE_KEYWORD",      "META_LENGTH",    "FIRST_100_WORDS", "KEYWORD_DENSITY", "HEADING_H1",
                       "HEADING_H2_KEYWORD", "CONTENT_LENGTH", "FAQ_SECTION",     "LSI_COVERAGE"};
  const char* groups[] = {"onpage", "onpage",  "content", "density", "onpage",
                          "onpage", "content", "content", "density"};
  int weights = 0;
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(r.checklist[i].id, ids[i]);
    EXPECT_EQ(r.checklist[i].group, groups[i]);
    weights += r.checklist[i].weight;
  }
  // Since the weights add up to 100, the total reads as a score out of 100.
  EXPECT_EQ(weights, 100);
  EXPECT_TRUE(find(r, "FIRST_100_WORDS").passed);
  EXPECT_EQ(find(r, "KEYWORD_DENSITY").points, 8);
  EXPECT_EQ(find(r, "KEYWORD_DENSITY").feedback,
            "Mật độ từ khóa hơi thấp (0%). Bạn nên bổ sung thêm từ khóa vào nội dung một cách tự nhiên.");
  EXPECT_EQ(find(r, "LSI_COVERAGE").feedback, "Độ phủ LSI đạt 100%.");
  // This sentence says 1 word for an empty body, while the report's own wordCount is 0.
  EXPECT_EQ(find(r, "CONTENT_LENGTH").feedback, "Bài viết hiện tại (1 từ) còn ngắn so với tiêu chuẩn bài chuyên sâu.");
  EXPECT_EQ(find(r, "META_LENGTH").feedback, "Chưa có đoạn mô tả Meta Description.");
  EXPECT_EQ(find(r, "HEADING_H1").feedback, "Bài viết đang thiếu thẻ H1.");
  EXPECT_EQ(find(r, "TITLE_KEYWORD").feedback, "Tiêu đề chưa chứa từ khóa chính.");
}

// The title and description tests share this shape; the field holds whichever of the two is under
// test.
struct LengthCase {
  std::string field;
  std::string keyword;
  int points;
  std::string feedback;
};

// The length is in bytes, which equals the character count for the ASCII keywords used here. It
// must not be shorter than the keyword, or the subtraction wraps to a huge size.
std::string padded(const std::string& keyword, std::size_t length) {
  return keyword + std::string(length - keyword.size(), 'x');
}

TEST(ScoreArticleSeo, TitleLengthAndKeyword) {
  // Full points need the keyword and a length from 35 to 70, both ends included; this is wider
  // than the 40-65 the message recommends. The keyword with another length earns 8, and no keyword
  // earns 0 whatever the length. An empty keyword is not treated as found in a title.
  const LengthCase cases[] = {
      {padded("seo", 35), "SEO", 15, "Tuyệt vời! Tiêu đề đạt 35 ký tự và chứa từ khóa chính."},
      {padded("seo", 70), "seo", 15, "Tuyệt vời! Tiêu đề đạt 70 ký tự và chứa từ khóa chính."},
      {padded("seo", 34), "seo", 8, "Độ dài tiêu đề (34 ký tự) chưa tối ưu cho SERP (khuyến nghị 40-65 ký tự)."},
      {padded("seo", 71), "seo", 8, "Độ dài tiêu đề (71 ký tự) chưa tối ưu cho SERP (khuyến nghị 40-65 ký tự)."},
      {"   " + padded("Seo", 66) + "  ", " seo ", 8,  // measured with its spaces: 71
       "Độ dài tiêu đề (71 ký tự) chưa tối ưu cho SERP (khuyến nghị 40-65 ký tự)."},
      {"Đường phố Hà Nội đẹp nhất vào mùa thu năm nay", "HÀ NỘI", 15,  // 45 UTF-16 units
       "Tuyệt vời! Tiêu đề đạt 45 ký tự và chứa từ khóa chính."},
      {padded("seo", 40), "", 0, "Tiêu đề chưa chứa từ khóa chính."},
      {padded("abc", 40), "seo", 0, "Tiêu đề chưa chứa từ khóa chính."},
  };
  for (const LengthCase& c : cases) {
    // The reference binds to the copy that find returns and keeps it alive, although the report
    // itself is gone after this line.
    const SeoCheck& check = find(ScoreArticleSeo({.title = c.field, .focusKeyword = c.keyword}), "TITLE_KEYWORD");
    EXPECT_EQ(check.points, c.points) << c.field;
    // Partial points never count as a pass.
    EXPECT_EQ(check.passed, c.points == 15) << c.field;
    EXPECT_EQ(check.feedback, c.feedback) << c.field;
  }
}

TEST(ScoreArticleSeo, MetaDescriptionLengthAndKeyword) {
  // The accepted range is 120 to 165 inclusive. A missing keyword is reported before a bad length,
  // as the 130-character cases show. Three spaces are not an empty description: they are measured
  // as 3 characters and then fail on the keyword.
  const LengthCase cases[] = {
      {padded("seo", 120), "seo", 15, "Meta description chuẩn On-page (120 ký tự)."},
      {padded("seo", 165), "seo", 15, "Meta description chuẩn On-page (165 ký tự)."},
      {padded("seo", 119), "seo", 8, "Đoạn Meta (119 ký tự) quá ngắn hoặc quá dài."},
      {padded("seo", 166), "seo", 8, "Đoạn Meta (166 ký tự) quá ngắn hoặc quá dài."},
      {padded("abc", 130), "seo", 0, "Đoạn Meta (130 ký tự) chưa chứa từ khóa chính."},
      {"   ", "seo", 0, "Đoạn Meta (3 ký tự) chưa chứa từ khóa chính."},
      {padded("seo", 130), "", 0, "Đoạn Meta (130 ký tự) chưa chứa từ khóa chính."},
      {"", "seo", 0, "Chưa có đoạn mô tả Meta Description."},
  };
  for (const LengthCase& c : cases) {
    const SeoCheck& check =
        find(ScoreArticleSeo({.metaDescription = c.field, .focusKeyword = c.keyword}), "META_LENGTH");
    EXPECT_EQ(check.points, c.points) << c.field;
    EXPECT_EQ(check.feedback, c.feedback) << c.field;
  }
}

struct DensityCase {
  std::string keyword;
  std::string content;
  int points;
  std::string feedback;
};

TEST(ScoreArticleSeo, DensityStatusAtItsBoundaries) {
  const std::string note = " Lưu ý: Từ khóa chính nên xuất hiện trong 100 từ đầu tiên của bài viết (phần mở bài).";
  // Density is occurrences times the keyword's words, over all words, in percent. Seven of 200 is
  // 3.5 and four of 500 is 0.8, and both limits still pass; 13 of 370 is 3.51 and 3 of 380 is
  // 0.79, and both fail. A phrase of three words found ten times in 1000 words gives 3. The note
  // about the opening words is added from 50 words on, so the 49-word text goes without it.
  const DensityCase cases[] = {
      {"seo", repeat("seo", 7) + " " + filler(193), 15, "Mật độ từ khóa đạt chuẩn SEO lý tưởng."},  // 3.5
      {"seo", repeat("seo", 4) + " " + filler(496), 15, "Mật độ từ khóa đạt chuẩn SEO lý tưởng."},  // 0.8
      {"seo", repeat("seo", 13) + " " + filler(357), 0,                                             // 3.51
       "Mật độ từ khóa quá cao (3.51%). Bạn nên giảm tần suất xuất hiện xuống khoảng 1.0% - 2.5% để tránh "
       "bị Google phạt lỗi nhồi nhét từ khóa (Keyword Stuffing)."},
      {"seo", repeat("seo", 3) + " " + filler(377), 8,  // 0.79
       "Mật độ từ khóa hơi thấp (0.79%). Bạn nên bổ sung thêm từ khóa vào nội dung một cách tự nhiên."},
      {"seo", "seo " + filler(199), 8,  // 0.5
       "Mật độ từ khóa hơi thấp (0.5%). Bạn nên bổ sung thêm từ khóa vào nội dung một cách tự nhiên."},
      {"tối ưu seo", repeat("tối ưu seo", 10) + " " + filler(970), 15,  // 3
       "Mật độ từ khóa đạt chuẩn SEO lý tưởng."},
      {"seo", "seo", 0,  // one word that is the keyword: 100
       "Mật độ từ khóa quá cao (100%). Bạn nên giảm tần suất xuất hiện xuống khoảng 1.0% - 2.5% để tránh "
       "bị Google phạt lỗi nhồi nhét từ khóa (Keyword Stuffing)."},
      {"vắng", filler(50), 15, "Mật độ từ khóa đạt chuẩn SEO lý tưởng." + note},
      {"vắng", filler(49), 15, "Mật độ từ khóa đạt chuẩn SEO lý tưởng."},
      {"seo", filler(130) + " seo", 8,  // found late: low, with the note
       "Mật độ từ khóa hơi thấp (0.76%). Bạn nên bổ sung thêm từ khóa vào nội dung một cách tự nhiên." + note},
  };
  for (const DensityCase& c : cases) {
    const SeoCheck& check = find(ScoreArticleSeo({.focusKeyword = c.keyword, .content = c.content}), "KEYWORD_DENSITY");
    EXPECT_EQ(check.points, c.points) << c.feedback;
    // As with the title, passing means the full 15 points.
    EXPECT_EQ(check.passed, c.points == 15);
    EXPECT_EQ(check.feedback, c.feedback);
  }
}

TEST(ScoreArticleSeo, KeywordInsideALongerWordCounts) {
  // Matching is by substring, so "ai" is found inside "hair". The body is then one occurrence in
  // one word, a density of 100%, which earns nothing.
  const SeoReport r = ScoreArticleSeo({.title = padded("hair", 40), .focusKeyword = "ai", .content = "hair"});
  EXPECT_EQ(find(r, "TITLE_KEYWORD").points, 15);
  EXPECT_TRUE(find(r, "FIRST_100_WORDS").passed);
  EXPECT_EQ(find(r, "KEYWORD_DENSITY").points, 0);  // one occurrence in one word
}

TEST(ScoreArticleSeo, LowerCasingIsTheFullDefaultMapping) {
  // The opening-words check serves as a probe here: it passes only if keyword and text come out
  // alike after lower-casing.
  const auto first100 = [](const std::string& keyword, const std::string& content) {
    return find(ScoreArticleSeo({.focusKeyword = keyword, .content = content}), "FIRST_100_WORDS").passed;
  };
  // A capital sigma at the end of a word becomes "ς" and elsewhere "σ", so letters can't be
  // lowered one by one without looking at their neighbours.
  EXPECT_TRUE(first100("ΟΔΟΣ", "đường οδος"));          // final sigma
  EXPECT_TRUE(first100("İstanbul", "i\u0307stanbul"));  // İ lower-cases to two characters
  EXPECT_TRUE(first100("ĐÀ NẴNG", "Đà Nẵng"));
  // The marks go before the lower-casing: without the "*", this sigma is not final.
  EXPECT_TRUE(first100("ασβ", "ΑΣ*Β"));
  // The counterpart of the line above: the form with a final sigma must not match.
  EXPECT_FALSE(first100("ας", "ΑΣ*Β"));
  // Ill-formed bytes read as U+FFFD, one per bad sequence, and count one unit each.
  EXPECT_EQ(find(ScoreArticleSeo({.title = "seo\xff\xe1\xba", .focusKeyword = "seo"}), "TITLE_KEYWORD").feedback,
            "Độ dài tiêu đề (5 ký tự) chưa tối ưu cho SERP (khuyến nghị 40-65 ký tự).");
}

TEST(ScoreArticleSeo, PlainTextDropsMarkdownMarks) {
  // Hash runs, emphasis marks and link targets are not words; list markers are.
  const SeoReport r = ScoreArticleSeo(
      {.focusKeyword = "từ khóa", .content = "#\n\n## **Từ** _khóa_\n[liên kết](https://x.vn/a b)\n- mục"});
  // The six words are "Từ", "khóa", "liên", "kết", the list dash and "mục". The lone hash and the
  // link's target, with the space inside it, leave nothing behind.
  EXPECT_EQ(find(r, "CONTENT_LENGTH").feedback, "Bài viết hiện tại (6 từ) còn ngắn so với tiêu chuẩn bài chuyên sâu.");
  EXPECT_EQ(r.wordCount, 6u) << "the count the screens show is the one the checks read";
  // One occurrence of two words in six gives 33.33%. The keyword is found although its two words
  // carry different marks in the source.
  EXPECT_EQ(find(r, "KEYWORD_DENSITY").feedback,
            "Mật độ từ khóa quá cao (33.33%). Bạn nên giảm tần suất xuất hiện xuống khoảng 1.0% - 2.5% để "
            "tránh bị Google phạt lỗi nhồi nhét từ khóa (Keyword Stuffing).");
  EXPECT_TRUE(find(r, "FIRST_100_WORDS").passed);
  // The heading test reads the raw line, where the marks still split the keyword.
  EXPECT_FALSE(find(r, "HEADING_H2_KEYWORD").passed);
}

TEST(ScoreArticleSeo, FirstHundredWords) {
  // The keyword is word 100 here and still counts; in the next case it is word 101 and does not.
  // The line break before it parts words as a space does.
  EXPECT_TRUE(
      find(ScoreArticleSeo({.focusKeyword = "đích", .content = filler(99) + "\n đích"}), "FIRST_100_WORDS").passed);
  EXPECT_FALSE(
      find(ScoreArticleSeo({.focusKeyword = "đích", .content = filler(100) + " đích"}), "FIRST_100_WORDS").passed);
  // Words of a heading belong to the opening words too.
  EXPECT_TRUE(
      find(ScoreArticleSeo({.focusKeyword = "Tiêu Đề", .content = "# tiêu đề\n\n" + filler(300)}), "FIRST_100_WORDS")
          .passed);
}

TEST(ScoreArticleSeo, Headings) {
  const auto h1 = [](const std::string& content) { return find(ScoreArticleSeo({.content = content}), "HEADING_H1"); };
  // Spaces before the hash are allowed, so both lines are H1 headings, and a second one costs all
  // the points.
  EXPECT_EQ(h1("# Một\n  # Hai").feedback, "Phát hiện 2 thẻ H1 (chỉ nên có duy nhất 1 thẻ H1).");
  EXPECT_EQ(h1("# Một\n  # Hai").points, 0);
  // A heading needs a space after its hash, so "#Một" is plain text, and the H2 line does not
  // stand in for an H1.
  EXPECT_EQ(h1("#Một\n## Hai").feedback, "Bài viết đang thiếu thẻ H1.");
  EXPECT_EQ(h1("  # Một  \n#Hai").feedback, "Đạt chuẩn cấu trúc phân cấp H1.");

  const auto h2 = [](const std::string& keyword, const std::string& content) {
    return find(ScoreArticleSeo({.focusKeyword = keyword, .content = content}), "HEADING_H2_KEYWORD").passed;
  };
  // With no keyword, any H2 satisfies this check.
  EXPECT_TRUE(h2("", "## Bất kỳ"));
  EXPECT_TRUE(h2("Hà Nội", "đoạn\n ## Du lịch HÀ NỘI"));
  // Only level two counts: the same words in an H3 or an H1 do not help.
  EXPECT_FALSE(h2("hà nội", "### Hà Nội\n# Hà Nội"));
  EXPECT_FALSE(h2("", "##Không"));
}

TEST(ScoreArticleSeo, ContentLengthThresholds) {
  // Both thresholds are inclusive: 600 words earn 10 points, 300 earn 5 and 299 none.
  const std::pair<std::size_t, int> cases[] = {{600, 10}, {599, 5}, {300, 5}, {299, 0}};
  for (const auto& [words, points] : cases) {
    EXPECT_EQ(find(ScoreArticleSeo({.content = filler(words)}), "CONTENT_LENGTH").points, points) << words;
  }
  EXPECT_EQ(find(ScoreArticleSeo({.content = filler(600)}), "CONTENT_LENGTH").feedback,
            "Bài viết có dung lượng tốt (600 từ).");
}

TEST(ScoreArticleSeo, FaqMentions) {
  // Any one of the three phrases is enough, in any letter case, and "FAQ" may be part of a longer
  // word.
  for (const char* content : {"Các FAQs", "Câu Hỏi Thường Gặp", "mọi thắc mắc xin gửi"}) {
    EXPECT_TRUE(find(ScoreArticleSeo({.content = content}), "FAQ_SECTION").passed) << content;
  }
  EXPECT_EQ(find(ScoreArticleSeo({.content = "không có"}), "FAQ_SECTION").feedback,
            "Nên bổ sung 2-3 câu hỏi thường gặp ở cuối bài.");
}

TEST(ScoreArticleSeo, RelatedKeywordCoverage) {
  const auto lsi = [](std::vector<std::string> keywords) {
    return find(ScoreArticleSeo({.lsiKeywords = std::move(keywords), .content = "Du lịch Đà Nẵng"}), "LSI_COVERAGE");
  };
  // Related keywords are trimmed and compared without regard to case. One of two found is 50%,
  // which already passes.
  EXPECT_EQ(lsi({" ĐÀ NẴNG ", "Huế"}).feedback, "Độ phủ LSI đạt 50%.");
  EXPECT_EQ(lsi({" ĐÀ NẴNG ", "Huế"}).points, 10);
  const SeoCheck third = lsi({"Đà Nẵng", "Huế", "Hội An"});
  EXPECT_FALSE(third.passed);
  // Coverage below the pass mark still earns 4 points; the last case below shows the same when
  // nothing is found.
  EXPECT_EQ(third.points, 4);
  EXPECT_EQ(third.feedback, "Độ phủ LSI mới đạt 33%, cần bổ sung thêm các từ khóa liên quan.");
  // Repeated keywords are counted each time: "Huế" twice and one hit make one in three.
  EXPECT_EQ(lsi({"Huế", "Huế", "Đà Nẵng"}).feedback,  // 33.3… rounds down, 66.6… up
            "Độ phủ LSI mới đạt 33%, cần bổ sung thêm các từ khóa liên quan.");
  EXPECT_EQ(lsi({"Đà Nẵng", "du lịch", "Huế"}).feedback, "Độ phủ LSI đạt 67%.");
  EXPECT_EQ(lsi({"Huế", "   "}).feedback, "Độ phủ LSI đạt 50%.");  // a blank keyword is always found
  EXPECT_EQ(lsi({"Huế"}).points, 4);
}

TEST(ScoreArticleSeo, PartialPointsLeaveChecksFailed) {
  const SeoReport r =
      ScoreArticleSeo({.title = "seo", .metaDescription = "seo", .focusKeyword = "seo", .content = filler(300)});
  int passedWeights = 0;
  for (const SeoCheck& c : r.checklist) passedWeights += c.passed ? c.weight : 0;
  EXPECT_FALSE(find(r, "TITLE_KEYWORD").passed);
  EXPECT_EQ(find(r, "TITLE_KEYWORD").points, 8);
  // The three-letter title contains the keyword but is too short, so its 8 points enter the total
  // without a pass. Adding up the weights of passed checks would therefore give too little.
  EXPECT_GT(r.totalScore, passedWeights);
}

// Letters outside the table stay composed, so the result may mix both forms. For "ệ" the
// circumflex comes before the dot below; the two marks may stand in either order, and normalising
// gives the same letter.
std::string nfd(const std::string& nfc) {
  // The decompositions of the letters these tests use.
  const std::pair<const char*, const char*> letters[] = {
      {"ò", "o\u0300"}, {"ì", "i\u0300"},       {"ọ", "o\u0323"}, {"ạ", "a\u0323"},      {"ệ", "e\u0302\u0323"},
      {"ủ", "u\u0309"}, {"ả", "a\u0309"},       {"á", "a\u0301"}, {"ư", "u\u031B"},      {"ấ", "a\u0302\u0301"},
      {"Ò", "O\u0300"}, {"ờ", "o\u031B\u0300"}, {"ó", "o\u0301"}, {"ể", "e\u0302\u0309"}};
  std::string s = nfc;
  for (const auto& [composed, decomposed] : letters) {
    for (std::size_t at = s.find(composed); at != std::string::npos; at = s.find(composed, at)) {
      s.replace(at, std::string(composed).size(), decomposed);
      // Skipping past the inserted text keeps the search from reading it again.
      at += std::string(decomposed).size();
    }
  }
  return s;
}

// Every figure of a report but the preview and the insights that name spellings.
void expectSameScore(const SeoReport& a, const SeoReport& b) {
  EXPECT_EQ(a.totalScore, b.totalScore);
  // A fatal failure here leaves this helper but not the calling test; it stops the loop from
  // indexing a shorter list.
  ASSERT_EQ(a.checklist.size(), b.checklist.size());
  for (std::size_t i = 0; i < a.checklist.size(); ++i) {
    EXPECT_EQ(a.checklist[i].points, b.checklist[i].points) << a.checklist[i].id;
    EXPECT_EQ(a.checklist[i].feedback, b.checklist[i].feedback) << a.checklist[i].id;
  }
}

TEST(ScoreArticleSeo, FindsTheKeywordInEitherTonePlacementOrComposition) {
  const SeoInput article{
      .title = "Hòa bình: vì sao hòa bình là khát vọng của mọi người",
      .metaDescription =
          "Hòa bình là khát vọng chung. Bài viết giải thích vì sao hòa bình quan trọng và chúng ta "
          "có thể làm gì để giữ gìn hòa bình.",
      .focusKeyword = "hòa bình",
      .lsiKeywords = {"thủy chung", "sức khỏe"},
      .content =
          "# Hòa bình cho mọi người\n\nHòa bình là khát vọng. Thủy chung và sức khỏe.\n\n## Vì sao hòa bình "
          "quan trọng\n\n" +
          repeat("hòa bình", 2) + " " + filler(120)};
  const SeoReport expected = ScoreArticleSeo(article);
  // Fixing the baseline first makes the comparisons below meaningful: two reports that both missed
  // the keyword would also agree.
  ASSERT_EQ(expected.totalScore, 70);

  // Only the keywords change their tone placement; the article keeps the old one, so a match needs
  // both sides brought to one form.
  SeoInput newPlacement = article;
  newPlacement.focusKeyword = "hoà bình";
  newPlacement.lsiKeywords = {"thuỷ chung", "sức khoẻ"};
  expectSameScore(ScoreArticleSeo(newPlacement), expected);

  SeoInput decomposed = article;
  decomposed.title = nfd(article.title);
  decomposed.metaDescription = nfd(article.metaDescription);
  decomposed.content = nfd(article.content);
  // Proves that the rewriting changed the text, without which the next comparison would test
  // nothing.
  ASSERT_NE(decomposed.content, article.content);
  expectSameScore(ScoreArticleSeo(decomposed), expected);  // lengths are counted in NFC too

  SeoInput bothNew = article;
  bothNew.focusKeyword = "hoà bình";
  // The pointers aim at this copy's own fields, so the shared article stays as it was for the
  // expected report.
  for (std::string* field : {&bothNew.title, &bothNew.metaDescription, &bothNew.content}) {
    // The search may resume at the same position: "oà" does not begin with "òa", so each
    // replacement moves the loop forward.
    for (std::size_t at = field->find("òa"); at != std::string::npos; at = field->find("òa", at)) {
      field->replace(at, std::string("òa").size(), "oà");
    }
  }
  expectSameScore(ScoreArticleSeo(bothNew), expected);
}

TEST(ScoreArticleSeo, ReportAsJson) {
  const Json j = toJson(ScoreArticleSeo({}));
  EXPECT_EQ(j["totalScore"], 28);
  EXPECT_EQ(j["wordCount"], 0);
  ASSERT_EQ(j["checklist"].size(), 9u);
  // Comparing the dumped text also fixes the order of the members, with "id" first and "group"
  // last. The raw strings use the delimiter j because the title contains a closing bracket
  // followed by a quote, which would end a plain raw string early.
  EXPECT_EQ(
      j["checklist"][0].dump(),
      R"j({"id":"TITLE_KEYWORD","title":"Tiêu đề (Title) chứa từ khóa chính và độ dài hợp lý (40-65 ký tự)",)j"
      R"j("passed":false,"weight":15,"points":0,"feedback":"Tiêu đề chưa chứa từ khóa chính.","group":"onpage"})j");
}

}  // namespace
}  // namespace vellora::seo
