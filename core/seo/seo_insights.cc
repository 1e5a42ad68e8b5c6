/*
 * Turns the figures counted in an article and its search result preview into eight insights, each
 * with a verdict, a Vietnamese message and the numbers behind it. judgeInsights walks the
 * kSeoInsights table and calls each row's function. That function builds its figures, picks a
 * state by name, and worded finds the state's row in the function's own table and has filled put
 * the figures into the text. State names and {{name}} keys are matched as strings at run time, so
 * a misspelt one still compiles. The functions keep no mutable state, and their order matters only
 * for the order of the result.
 */
#include "seo/seo_insights.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "seo/insight_thresholds.h"

namespace vellora::seo {

namespace {

using std::string;
using std::string_view;

// Strings come back without the quotes dump would add. Anything that is neither string nor number
// is dumped as JSON, so a null reads "null".
string numberText(const Json& v) {
  if (v.is_string()) return v.get<string>();
  if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
  if (v.is_number_float()) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double:
    // 600.0 gives "600" and 580.5 gives "580.5". That never fills 32 characters, so the error code
    // is not looked at.
    const auto r = std::to_chars(buf, buf + sizeof buf, v.get<double>());
    return string(buf, r.ptr);
  }
  return v.dump();
}

// The message: `text` with each {{name}} replaced by that figure.
string filled(string_view text, const Json& figures) {
  // One pass from left to right: inserted values are not scanned again, so a keyword that itself
  // holds "{{" stays as typed. An opening "{{" with no "}}" after it ends the loop, and the rest
  // is copied unchanged.
  string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find("{{", i);
    const std::size_t close = open == string_view::npos ? open : text.find("}}", open + 2);
    if (close == string_view::npos) break;
    out.append(text.substr(i, open - i));
    const string name(text.substr(open + 2, close - open - 2));
    // The key is tested first because operator[] on a const Json must not be given a missing key.
    // An unknown name goes back in with its braces, which leaves the mistake visible in the
    // message.
    out += figures.contains(name) ? numberText(figures[name]) : "{{" + name + "}}";
    i = close + 2;
  }
  out.append(text.substr(i));
  return out;
}

struct Wording {
  const char* state;
  bool passed;
  const char* message;
};

// The insight in the state `state`, worded by the row of `wordings` for that state.
// The id and group come from the insight's row.
template <std::size_t N>
SeoInsight worded(const std::array<Wording, N>& wordings, const char* state, Json figures) {
  for (const Wording& w : wordings) {
    if (string_view(w.state) == state) {
      // Needs figures to be a JSON object. The state travels with the figures, so a caller can
      // tell the cases apart without reading the message.
      figures["state"] = state;
      // A braced list is evaluated left to right, so the message is filled before figures is moved
      // from. Keep filled ahead of the move.
      return {"", w.passed, filled(w.message, figures), std::move(figures), ""};
    }
  }
  return {"", false, "", std::move(figures), ""};  // unreachable: every state has its wording
}

SeoInsight keywordWithoutMarks(const SeoFigures& f, const SerpPreview&) {
  static constexpr std::array<Wording, 5> kWordings = {{
      {"noKeyword", true, "Chưa có từ khóa chính."},
      {"marked", true, "Từ khóa chính được gõ có dấu."},
      {"absent", true, "Từ khóa “{{keyword}}” không dấu, và bài viết chưa dùng từ khóa này, có dấu hay không dấu."},
      {"unmarkedThroughout", true, "Từ khóa “{{keyword}}” không dấu, và bài viết cũng viết không dấu."},
      {"markedInText", false,
       "Từ khóa “{{keyword}}” không có dấu, nhưng bài viết viết “{{markedForm}}” ({{markedCount}} lần). Cụm có "
       "dấu không được tính là khớp: hãy gõ từ khóa có dấu."},
  }};
  const SoughtTerms& t = f.terms;
  Json figures = {{"keyword", t.keyword}};
  if (t.keyword.empty()) return worded(kWordings, "noKeyword", figures);
  if (!t.keywordUnmarked) return worded(kWordings, "marked", figures);
  // The message names the commonest marked form, while markedTotal covers all of them. With "áo
  // dài" 3 times and "áo dãi" once, markedForm is "áo dài", markedCount 3 and markedTotal 4. The
  // strict comparison keeps the earlier form on a tie.
  const FormCount* most = nullptr;
  std::size_t total = 0;
  for (const FormCount& form : f.body.unmarkedKeywordForms) {
    total += form.count;
    if (!most || form.count > most->count) most = &form;
  }
  if (!most) return worded(kWordings, f.body.keywordOccurrences == 0 ? "absent" : "unmarkedThroughout", figures);
  figures["markedForm"] = most->form;
  figures["markedCount"] = most->count;
  figures["markedTotal"] = total;
  return worded(kWordings, "markedInText", figures);
}

SeoInsight keywordSpellingVariant(const SeoFigures& f, const SerpPreview&) {
  static constexpr std::array<Wording, 3> kWordings = {{
      {"absent", true, "Bài viết chưa có từ khóa chính để so cách viết."},
      {"asTyped", true, "Bài viết viết từ khóa đúng như khi gõ ({{occurrences}} lần)."},
      {"variant", false,
       "Bài viết có {{variants}}/{{occurrences}} chỗ viết “{{keyword}}” theo cách khác (dấu thanh đặt khác hoặc mã "
       "Unicode khác). Các chỗ ấy vẫn được tính là khớp; nên thống nhất một cách viết trong toàn bài."},
  }};
  const std::size_t n = f.body.keywordOccurrences;
  // The two counts can come from searches of different texts, so the typed count is capped at n;
  // otherwise the unsigned n - asTyped could wrap round to a huge number. With 5 occurrences and 3
  // as typed, the message says 2/5.
  const std::size_t asTyped = std::min(f.body.keywordAsTyped, n);
  const Json figures = {{"keyword", f.terms.typedKeyword}, {"occurrences", n}, {"variants", n - asTyped}};
  const char* state = n == 0 ? "absent" : asTyped == n ? "asTyped" : "variant";
  return worded(kWordings, state, figures);
}

SeoInsight sentenceLength(const SeoFigures& f, const SerpPreview&) {
  static constexpr std::array<Wording, 3> kWordings = {{
      {"noSentences", true, "Chưa có câu nào để đo."},
      {"fits", true,
       "{{longSentences}}/{{sentences}} câu dài quá {{limitSyllables}} âm tiết, trong mức cho phép "
       "{{maxSharePercent}}%."},
      {"tooMany", false,
       "{{longSentences}}/{{sentences}} câu dài quá {{limitSyllables}} âm tiết, vượt mức "
       "{{maxSharePercent}}%: hãy tách bớt các câu dài."},
  }};
  const InsightThresholds& t = kInsightThresholds;
  const BodyFigures& b = f.body;
  // lround matters for the percentage: 0.29 * 100 is slightly below 29 in binary floating point
  // and would truncate to 28.
  const Json figures = {{"sentences", b.sentences},
                        {"longSentences", b.longSentences},
                        {"limitSyllables", t.longSentenceSyllables},
                        {"maxSharePercent", std::lround(t.longSentenceShare * 100)}};
  // Multiplying instead of dividing avoids a division by zero, and a share exactly at the limit
  // passes. If the share were 0.25, 20 sentences could hold 5 long ones but not 6. No sentences at
  // all would also pass here, hence the separate test first.
  const bool fits = static_cast<double>(b.longSentences) <= t.longSentenceShare * static_cast<double>(b.sentences);
  return worded(kWordings, b.sentences == 0 ? "noSentences" : fits ? "fits" : "tooMany", figures);
}

SeoInsight paragraphLength(const SeoFigures& f, const SerpPreview&) {
  static constexpr std::array<Wording, 3> kWordings = {{
      {"noParagraphs", true, "Chưa có đoạn văn nào để đo."},
      {"fits", true, "Đoạn dài nhất có {{longestSyllables}} âm tiết (tối đa {{limitSyllables}})."},
      {"tooLong", false,
       "{{longParagraphs}}/{{paragraphs}} đoạn dài quá {{limitSyllables}} âm tiết (dài nhất "
       "{{longestSyllables}}): hãy chia nhỏ."},
  }};
  const BodyFigures& b = f.body;
  const Json figures = {{"paragraphs", b.paragraphs},
                        {"longParagraphs", b.longParagraphs},
                        {"longestSyllables", b.longestParagraph},
                        {"limitSyllables", kInsightThresholds.longParagraphSyllables}};
  // One long paragraph is enough to fail; there is no allowed share as for sentences. A paragraph
  // of exactly the limit is not counted as long.
  const char* state = b.paragraphs == 0 ? "noParagraphs" : b.longParagraphs == 0 ? "fits" : "tooLong";
  return worded(kWordings, state, figures);
}

SeoInsight subheadingDistribution(const SeoFigures& f, const SerpPreview&) {
  static constexpr std::array<Wording, 2> kWordings = {{
      {"fits", true,
       "Quãng văn dài nhất không có đề mục phụ có {{longestStretch}} âm tiết (tối đa "
       "{{limitSyllables}})."},
      {"tooLong", false,
       "Có quãng văn {{longestStretch}} âm tiết liền không có đề mục phụ (tối đa "
       "{{limitSyllables}}): hãy thêm thẻ H2 hoặc H3."},
  }};
  // Without subheadings this is the whole body's text, so a short article passes with none.
  // Stretches of 120 before, 310 between and 90 after give 310. An empty body gives 0 and fits.
  const std::size_t longest = f.body.stretches.longest();
  const std::size_t limit = kInsightThresholds.subheadingStretchSyllables;
  const Json figures = {{"longestStretch", longest}, {"limitSyllables", limit}};
  return worded(kWordings, longest > limit ? "tooLong" : "fits", figures);
}

SeoInsight imageAlt(const SeoFigures& f, const SerpPreview&) {
  static constexpr std::array<Wording, 4> kWordings = {{
      {"noImages", true, "Bài viết chưa có hình ảnh."},
      {"altMissing", false, "{{withoutAlt}}/{{images}} hình chưa có văn bản thay thế (alt)."},
      {"keywordMissing", false, "Các hình đều có alt, nhưng chưa alt nào chứa từ khóa chính."},
      {"fits", true, "{{images}} hình đều có alt, {{withKeyword}} alt chứa từ khóa chính."},
  }};
  const BodyFigures& b = f.body;
  const Json figures = {{"images", b.images}, {"withoutAlt", b.imagesWithoutAlt}, {"withKeyword", b.imagesWithKeyword}};
  // The order carries meaning: the keywordMissing text says that all images have an alt, so
  // altMissing must be ruled out first. An empty keyword skips the keyword test and ends in
  // "fits".
  const char* state = b.images == 0                                          ? "noImages"
                      : b.imagesWithoutAlt > 0                               ? "altMissing"
                      : !f.terms.keyword.empty() && b.imagesWithKeyword == 0 ? "keywordMissing"
                                                                             : "fits";
  return worded(kWordings, state, figures);
}

constexpr const char* kUnmeasured = "Chưa đo được độ rộng: máy chưa có phông Liberation Sans (gói fonts-liberation2).";

// A width state: no font to measure with, nothing to show, or the width against the limit.
const char* widthState(const SerpLine& line, const char* within) {
  // Tested first, so a line without a measured width is "unmeasured" even when it is also empty.
  // The caller chooses the name of the passing state.
  if (!line.widthPx) return "unmeasured";
  if (line.shown.empty()) return "empty";
  return line.cut ? "cut" : within;
}

SeoInsight serpTitleWidth(const SeoFigures&, const SerpPreview& serp) {
  static constexpr std::array<Wording, 4> kWordings = {{
      {"unmeasured", false, kUnmeasured},
      {"empty", false, "Chưa có tiêu đề để hiện trên trang kết quả tìm kiếm."},
      {"fits", true, "Tiêu đề rộng {{widthPx}} px, vừa giới hạn {{limitPx}} px."},
      {"cut", false, "Tiêu đề rộng {{widthPx}} px, quá giới hạn {{limitPx}} px: trang kết quả sẽ cắt còn “{{shown}}”."},
  }};
  const SerpLine& l = serp.desktopTitle;
  // A missing width is stored as null rather than left out, so the key is there in each state. The
  // "unmeasured" wording does not use it, so no message prints "null".
  const Json figures = {
      {"widthPx", l.widthPx ? Json(*l.widthPx) : Json(nullptr)}, {"limitPx", l.limitPx}, {"shown", l.shown}};
  return worded(kWordings, widthState(l, "fits"), figures);
}

SeoInsight serpDescriptionWidth(const SeoFigures&, const SerpPreview& serp) {
  static constexpr std::array<Wording, 5> kWordings = {{
      {"unmeasured", false, kUnmeasured},
      {"empty", false, "Chưa có mô tả để hiện trên trang kết quả tìm kiếm."},
      {"fits", true,
       "Mô tả rộng {{widthPx}} px, vừa giới hạn {{limitPx}} px trên máy tính và {{mobileLimitPx}} px "
       "trên điện thoại."},
      {"fitsDesktop", true,
       "Mô tả rộng {{widthPx}} px, vừa giới hạn {{limitPx}} px trên máy tính; trên điện thoại "
       "({{mobileLimitPx}} px) sẽ bị cắt."},
      {"cut", false, "Mô tả rộng {{widthPx}} px, quá giới hạn {{limitPx}} px: trang kết quả sẽ cắt phần cuối."},
  }};
  const SerpLine& l = serp.desktopDescription;
  const Json figures = {{"widthPx", l.widthPx ? Json(*l.widthPx) : Json(nullptr)},
                        {"limitPx", l.limitPx},
                        {"mobileLimitPx", serp.mobileDescription.limitPx}};
  // Only the desktop line can fail this insight. A cut on the phone merely chooses between two
  // passing wordings, and is ignored once the desktop line is cut.
  return worded(kWordings, widthState(l, serp.mobileDescription.cut ? "fitsDesktop" : "fits"), figures);
}

}  // namespace

// The row order is the order of the results. Change the array size together with the rows: a size
// too large compiles and leaves blank rows that judgeInsights would still call.
const std::array<InsightRule, 8> kSeoInsights = {{
    {"KEYWORD_WITHOUT_MARKS", "density", keywordWithoutMarks},
    {"KEYWORD_SPELLING_VARIANT", "density", keywordSpellingVariant},
    {"SENTENCE_LENGTH", "readability", sentenceLength},
    {"PARAGRAPH_LENGTH", "readability", paragraphLength},
    {"SUBHEADING_DISTRIBUTION", "readability", subheadingDistribution},
    {"IMAGE_ALT", "content", imageAlt},
    {"SERP_TITLE_WIDTH", "onpage", serpTitleWidth},
    {"SERP_DESCRIPTION_WIDTH", "onpage", serpDescriptionWidth},
}};

// Passing insights are returned too, so the result has one entry per table row whatever the
// article holds.
std::vector<SeoInsight> judgeInsights(const SeoFigures& figures, const SerpPreview& serp) {
  std::vector<SeoInsight> insights;
  insights.reserve(kSeoInsights.size());
  for (const InsightRule& rule : kSeoInsights) {
    SeoInsight insight = rule.judge(figures, serp);
    // worded leaves id and group empty; they are set here from the row, so the table is the one
    // place that names them.
    insight.id = rule.id;
    insight.group = rule.group;
    insights.push_back(std::move(insight));
  }
  return insights;
}

}  // namespace vellora::seo
