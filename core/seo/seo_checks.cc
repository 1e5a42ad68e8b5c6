/*
 * Judges an article's figures against a table of nine checks and gives each check a verdict,
 * points and a Vietnamese sentence. judgeChecks walks the table and calls each row's judge, which
 * sees only the measured figures and not the article. A judge decides on passing and on partial
 * points, while the full points come from the row's weight. The small helpers at the top round
 * numbers and put them into the sentences.
 */
#include "seo/seo_checks.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vellora::seo {

namespace {

using std::string;
using std::string_view;

// Math.round: halves go up.
double roundHalfUp(double v) {
  // The fraction is compared instead of taking floor(v + 0.5), where the addition itself can round
  // a value just under 0.5 up to 1.
  const double r = std::floor(v);
  return v - r >= 0.5 ? r + 1 : r;
}

// The shortest decimal text that reads back as the same number ("4", "1.5", "0").
string shortestDecimal(double v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built up to result.ptr. The shortest
  // form of a double fits in 32 characters.
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return string(buf, result.ptr);
}

// Replaces the first "{{name}}" only; a text without that marker comes back unchanged, so a
// misspelt name would leave the marker in the sentence.
string withValue(string text, string_view name, const string& value) {
  const string marker = "{{" + string(name) + "}}";
  const std::size_t at = text.find(marker);
  if (at != string::npos) text.replace(at, marker.size(), value);
  return text;
}

// The body's word total as the checks use it: never below 1.
std::size_t totalWords(const SeoFigures& f) { return f.body.words > 0 ? f.body.words : 1; }

// An empty keyword is found at position 0, so it counts as present.
bool inFirst100(const SeoFigures& f) { return f.body.leadingWords.find(f.terms.keyword) != string::npos; }

CheckVerdict titleKeyword(const SeoFigures& f) {
  const string length = std::to_string(f.title.length);
  const bool keyword = f.title.hasKeyword;
  // The accepted range is 35 to 70, both included, which is wider than the 40-65 the sentences
  // recommend: a title of 37 characters with the keyword passes.
  const bool passed = keyword && f.title.length >= 35 && f.title.length <= 70;
  if (passed) {
    return {true, 0,
            withValue("Tuyệt vời! Tiêu đề đạt {{titleLength}} ký tự và chứa từ khóa chính.", "titleLength", length)};
  }
  // The keyword at a wrong length earns 8 of the 15 points; without the keyword the length earns
  // nothing.
  if (keyword) {
    return {false, 8,
            withValue("Độ dài tiêu đề ({{titleLength}} ký tự) chưa tối ưu cho SERP (khuyến nghị 40-65 ký tự).",
                      "titleLength", length)};
  }
  return {false, 0, "Tiêu đề chưa chứa từ khóa chính."};
}

CheckVerdict metaLength(const SeoFigures& f) {
  const string length = std::to_string(f.meta.length);
  const bool keyword = f.meta.hasKeyword;
  // Fills both markers of the shared sentence, the length first and then the reason.
  const auto problem = [&](const char* what) {
    return withValue(withValue("Đoạn Meta ({{metaLength}} ký tự) {{problem}}.", "metaLength", length), "problem", what);
  };
  // As with the title, the accepted range of 120 to 165 is wider than the 130-160 in the check's
  // title.
  if (keyword && f.meta.length >= 120 && f.meta.length <= 165) {
    return {true, 0, withValue("Meta description chuẩn On-page ({{metaLength}} ký tự).", "metaLength", length)};
  }
  // Tested before the partial points below, so an empty description gets 0 whatever hasKeyword
  // says.
  if (f.meta.length == 0) return {false, 0, "Chưa có đoạn mô tả Meta Description."};
  return {false, keyword ? 8 : 0, problem(keyword ? "quá ngắn hoặc quá dài" : "chưa chứa từ khóa chính")};
}

CheckVerdict first100Words(const SeoFigures& f) {
  if (inFirst100(f)) {
    return {true, 0, "Đạt chuẩn: Người đọc và công cụ tìm kiếm nhận biết chủ đề ngay từ phần mở bài."};
  }
  return {false, 0, "Cần bổ sung từ khóa chính vào đoạn mở đầu bài viết."};
}

CheckVerdict keywordDensityCheck(const SeoFigures& f) {
  // The density is already rounded to two decimals, and the limits are compared with that value:
  // 3.504 becomes 3.5 and is not above the limit, and 0.796 becomes 0.8 and is not below it. The
  // sentence shows the same number that was judged.
  const double density = keywordDensity(f);
  const string densityText = shortestDecimal(density);
  CheckVerdict v{true, 0, "Mật độ từ khóa đạt chuẩn SEO lý tưởng."};
  // An empty keyword is found everywhere, so its density (0) reads as low.
  if (density > 3.5) {
    v = {false, 0,
         withValue("Mật độ từ khóa quá cao ({{density}}%). Bạn nên giảm tần suất xuất hiện xuống khoảng 1.0% - "
                   "2.5% để tránh bị Google phạt lỗi nhồi nhét từ khóa (Keyword Stuffing).",
                   "density", densityText)};
  } else if (density < 0.8 && (f.body.keywordOccurrences > 0 || f.terms.keyword.empty())) {
    v = {false, 8,
         withValue("Mật độ từ khóa hơi thấp ({{density}}%). Bạn nên bổ sung thêm từ khóa vào nội dung một cách "
                   "tự nhiên.",
                   "density", densityText)};
  }
  // Adds a hint to whichever sentence was chosen, without touching the verdict or the points.
  // Bodies under 50 words don't get it.
  if (!inFirst100(f) && totalWords(f) >= 50) {
    v.feedback += " Lưu ý: Từ khóa chính nên xuất hiện trong 100 từ đầu tiên của bài viết (phần mở bài).";
  }
  return v;
}

CheckVerdict headingH1(const SeoFigures& f) {
  // No H1 and several H1 lines both give 0 points; only the sentence differs.
  const std::size_t n = f.body.h1Lines;
  if (n == 1) return {true, 0, "Đạt chuẩn cấu trúc phân cấp H1."};
  if (n == 0) return {false, 0, "Bài viết đang thiếu thẻ H1."};
  return {false, 0,
          withValue("Phát hiện {{count}} thẻ H1 (chỉ nên có duy nhất 1 thẻ H1).", "count", std::to_string(n))};
}

CheckVerdict headingH2Keyword(const SeoFigures& f) {
  if (f.body.h2LinesWithKeyword > 0) {
    return {true, 0, "Rất tốt, thẻ H2 chứa từ khóa giúp bot tìm kiếm phân loại cấu trúc."};
  }
  return {false, 0, "Nên thêm từ khóa chính vào ít nhất 1 tiêu đề H2."};
}

CheckVerdict contentLength(const SeoFigures& f) {
  const std::size_t words = totalWords(f);
  const string count = std::to_string(words);
  // 600 words pass, 300 to 599 earn 5 of the 10 points, and fewer earn none.
  if (words >= 600) return {true, 0, withValue("Bài viết có dung lượng tốt ({{wordCount}} từ).", "wordCount", count)};
  return {
      false, words >= 300 ? 5 : 0,
      withValue("Bài viết hiện tại ({{wordCount}} từ) còn ngắn so với tiêu chuẩn bài chuyên sâu.", "wordCount", count)};
}

CheckVerdict faqSection(const SeoFigures& f) {
  if (f.body.mentionsFaq) return {true, 0, "Có phần FAQ giúp mở rộng Search Intent."};
  return {false, 0, "Nên bổ sung 2-3 câu hỏi thường gặp ở cuối bài."};
}

CheckVerdict lsiCoverage(const SeoFigures& f) {
  const std::vector<bool>& found = f.body.relatedFound;
  std::size_t n = 0;
  for (bool b : found) n += b ? 1 : 0;
  // With no related keywords the coverage counts as 100 and the check passes, which also avoids
  // dividing by zero. With 3 of 7 found it is 42.86, shown as 43%, and the check gives 4 points.
  const double coverage = found.empty() ? 100.0 : static_cast<double>(n) / static_cast<double>(found.size()) * 100;
  const string text = shortestDecimal(roundHalfUp(coverage));
  // The verdict uses the unrounded coverage; rounding serves the sentence only. Exactly half, such
  // as 1 of 2, passes.
  if (coverage >= 50) return {true, 0, withValue("Độ phủ LSI đạt {{coverage}}%.", "coverage", text)};
  return {false, 4,
          withValue("Độ phủ LSI mới đạt {{coverage}}%, cần bổ sung thêm các từ khóa liên quan.", "coverage", text)};
}

}  // namespace

// The partial points are written inside the judges (8, 5 and 4), so a weight lowered here must
// stay above those of its judge, or failing would pay as much as passing.
const std::array<CheckRule, 9> kSeoChecks = {{
    {"TITLE_KEYWORD", "Tiêu đề (Title) chứa từ khóa chính và độ dài hợp lý (40-65 ký tự)", 15, "onpage", titleKeyword},
    {"META_LENGTH", "Meta Description chứa từ khóa và độ dài chuẩn (130-160 ký tự)", 15, "onpage", metaLength},
    {"FIRST_100_WORDS", "Từ khóa chính xuất hiện trong 100 từ đầu tiên", 10, "content", first100Words},
    {"KEYWORD_DENSITY", "Mật độ từ khóa On-page trong khoảng tối ưu (1.0% - 2.5%)", 15, "density", keywordDensityCheck},
    {"HEADING_H1", "Có duy nhất 1 thẻ Heading 1 (H1)", 10, "onpage", headingH1},
    {"HEADING_H2_KEYWORD", "Từ khóa chính xuất hiện trong ít nhất một thẻ H2", 10, "onpage", headingH2Keyword},
    {"CONTENT_LENGTH", "Độ dài bài viết chuyên sâu (> 600 từ)", 10, "content", contentLength},
    {"FAQ_SECTION", "Có phần Câu Hỏi Thường Gặp (FAQ / Q&A)", 5, "content", faqSection},
    {"LSI_COVERAGE", "Độ phủ từ khóa phụ (LSI Keywords) đạt trên 50%", 10, "density", lsiCoverage},
}};

double keywordDensity(const SeoFigures& f) {
  const double occurrences = static_cast<double>(f.body.keywordOccurrences);
  const double keywordWords = static_cast<double>(f.keywordWords);
  // Six uses of a three-word keyword in 800 words give 18 / 800, or 2.25%. The second factor of
  // 100 moves two decimals in front of the point for rounding, and the division by 100 moves them
  // back. totalWords is at least 1, so an empty body gives no division by zero.
  return roundHalfUp(occurrences * keywordWords / static_cast<double>(totalWords(f)) * 100 * 100) / 100;
}

std::vector<SeoCheck> judgeChecks(const SeoFigures& figures) {
  std::vector<SeoCheck> checks;
  checks.reserve(kSeoChecks.size());
  for (const CheckRule& rule : kSeoChecks) {
    CheckVerdict v = rule.judge(figures);
    // A passed check gets the full weight and its partialPoints are ignored. A title of 80
    // characters with the keyword is listed as not passed, with 8 of 15 points.
    checks.push_back({rule.id, rule.title, v.passed, rule.weight, v.passed ? rule.weight : v.partialPoints,
                      std::move(v.feedback), rule.group});
  }
  return checks;
}

}  // namespace vellora::seo
