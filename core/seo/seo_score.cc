#include "seo/seo_score.h"

#include <unicode/ucasemap.h>

#include <charconv>
#include <cmath>
#include <memory>

#include "content/utf8_text.h"
#include "text/utf16.h"

namespace vellora::seo {

namespace {

// The texts are read as UTF-8 throughout; lengths shown to the user are UTF-16 code units.
using std::string;
using std::string_view;
namespace utf8 = content::utf8;

constexpr std::size_t kNone = string_view::npos;

bool contains(string_view haystack, string_view needle) { return haystack.find(needle) != kNone; }

bool startsWith(string_view s, string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The Unicode default lower-case mapping (root locale, final sigma included), straight on
// UTF-8. The case map is only read, so one serves every thread.
string toLower(string_view s) {
  bool ascii = true;
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    string out(s);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
  }
  static const std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> kRootCaseMap = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<UCaseMap, decltype(&ucasemap_close)>(ucasemap_open("", 0, &status),
                                                                 &ucasemap_close);
  }();
  if (!kRootCaseMap) return text::toLower(s);
  string out(s.size() + s.size() / 4 + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucasemap_utf8ToLower(kRootCaseMap.get(), out.data(), static_cast<int32_t>(out.size()),
                                           s.data(), static_cast<int32_t>(s.size()), &status);
    if (U_SUCCESS(status)) {
      out.resize(static_cast<std::size_t>(n));
      return out;
    }
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    out.assign(static_cast<std::size_t>(n), '\0');
  }
  return text::toLower(s);  // the case map failed: the slower shared path
}

// Does a line start at s[i]: the text start, or just after LF, CR, U+2028 or U+2029?
bool lineStartsAt(string_view s, std::size_t i) {
  if (i == 0) return true;
  const char c = s[i - 1];
  if (c == '\n' || c == '\r') return true;
  return i >= 3 && s[i - 3] == '\xE2' && s[i - 2] == '\x80' && (c == '\xA8' || c == '\xA9');
}

// The content without Markdown marks: a heading hash run at the start of a line goes with the
// white space after it (which may run on over line breaks), "*", "_", "~" and "`" go, a link
// becomes its bracketed text, and the result is trimmed.
// Appends `s` without "*", "_", "~" and "`".
void appendWithoutMarks(string& out, string_view s) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '*' || c == '_' || c == '~' || c == '`') {
      out.append(s.substr(from, i - from));
      from = i + 1;
    }
  }
  out.append(s.substr(from));
}

string plainText(string_view content) {
  // The marks are dropped from what the heading step keeps as it copies it: the result of a
  // second pass, without the second copy.
  string noMarks;
  noMarks.reserve(content.size());
  std::size_t copied = 0;
  for (std::size_t i = content.find('#'); i != kNone; i = content.find('#', i)) {
    std::size_t j = i;
    while (j < content.size() && content[j] == '#') ++j;
    if (lineStartsAt(content, i) && utf8::spaceAt(content, j) > 0) {
      appendWithoutMarks(noMarks, content.substr(copied, i - copied));
      copied = utf8::spaceEnd(content, j);
      i = copied;
    } else {
      i = j;  // no start of a line inside the run
    }
  }
  appendWithoutMarks(noMarks, content.substr(copied));

  // `\[([^\]]+)\]\(([^)]+)\)` replaced by its first group.
  if (noMarks.find('[') == kNone) return string(utf8::trim(noMarks));
  const string_view s(noMarks);
  string out;
  out.reserve(s.size());
  copied = 0;
  std::size_t i = 0;
  while ((i = s.find('[', i)) != kNone) {
    const std::size_t close = s.find(']', i + 1);
    if (close == kNone) break;  // no "]" further on: no later "[" can match either
    if (close == i + 1 || close + 1 >= s.size() || s[close + 1] != '(' || close + 2 >= s.size() ||
        s[close + 2] == ')') {
      i = close == i + 1 ? i + 1 : close + 1;  // every "[" before close fails the same way
      continue;
    }
    const std::size_t paren = s.find(')', close + 2);
    if (paren == kNone) break;
    out.append(s.substr(copied, i - copied));
    out.append(s.substr(i + 1, close - i - 1));
    copied = i = paren + 1;
  }
  out.append(s.substr(copied));
  return string(utf8::trim(out));
}

// The pieces of a text split at runs of white space, visited in order; stops when `visit`
// returns false.
template <typename Visit>
void forEachWord(string_view s, Visit&& visit) {
  std::size_t i = 0;
  while (i < s.size()) {
    i = utf8::spaceEnd(s, i);
    const std::size_t start = i;
    while (i < s.size() && utf8::spaceAt(s, i) == 0) ++i;
    if (i > start && !visit(s.substr(start, i - start))) return;
  }
}

std::size_t wordCount(string_view s) {
  std::size_t n = 0;
  forEachWord(s, [&](string_view) { return ++n, true; });
  return n;
}

// Non-overlapping occurrences, left to right; an empty keyword counts as found.
std::size_t occurrences(string_view haystack, string_view needle) {
  if (needle.empty()) return haystack.size() + 1;
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != kNone;
       at = haystack.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

// Math.round: halves go up.
double roundHalfUp(double v) {
  const double r = std::floor(v);
  return v - r >= 0.5 ? r + 1 : r;
}

// The shortest decimal text that reads back as the same number ("4", "1.5", "0").
std::string shortestDecimal(double v) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

std::string withValue(std::string text, std::string_view name, const std::string& value) {
  const std::string marker = "{{" + std::string(name) + "}}";
  const std::size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}

// Lines of the raw content, as the split at line feeds gives them.
template <typename Visit>
void forEachLine(string_view s, Visit&& visit) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = s.find('\n', start);
    visit(s.substr(start, end == kNone ? kNone : end - start));
    if (end == kNone) return;
    start = end + 1;
  }
}

SeoCheck check(const char* id, const char* title, const char* group, int weight, bool passed,
               int partial, std::string feedback) {
  return SeoCheck{id, title, passed, weight, passed ? weight : partial, std::move(feedback), group};
}

}  // namespace

SeoReport ScoreArticleSeo(const SeoInput& input) {
  const utf8::WellFormed title(input.title);
  const utf8::WellFormed meta(input.metaDescription);
  const utf8::WellFormed content(input.content);
  const string keyword = toLower(utf8::trim(utf8::WellFormed(input.focusKeyword).view()));
  const string titleLower = toLower(utf8::trim(title.view()));
  const string metaLower = toLower(utf8::trim(meta.view()));

  // Lower-casing maps character by character, keeping every mark and white space where it
  // is, except for the final form of capital sigma, which looks at its neighbours. Without
  // one, the plain text of the lower-cased content is the lower-cased plain text, and one
  // pass of the case map serves both.
  const string contentLower = toLower(content.view());
  const bool contextFree = content.view().find("\xCE\xA3") == kNone;  // U+03A3
  const string plain = contextFree ? string() : plainText(content.view());
  const string plainLower = contextFree ? plainText(contentLower) : toLower(plain);

  // Keyword statistics.
  const std::size_t words = wordCount(plainLower);
  const double totalWords = static_cast<double>(words > 0 ? words : 1);
  const std::size_t found = occurrences(plainLower, keyword);
  const double keywordWords = static_cast<double>(wordCount(keyword));
  const double density =
      roundHalfUp(static_cast<double>(found) * keywordWords / totalWords * 100 * 100) / 100;

  string first100;
  std::size_t taken = 0;
  forEachWord(contextFree ? plainLower : plain, [&](string_view w) {
    if (taken > 0) first100.push_back(' ');
    first100.append(w);
    return ++taken < 100;
  });
  const bool inFirst100 = contains(contextFree ? first100 : toLower(first100), keyword);

  enum class Density { kOptimal, kLow, kStuffing };
  Density status = Density::kOptimal;
  const std::string densityText = shortestDecimal(density);
  std::string recommendation = "Mật độ từ khóa đạt chuẩn SEO lý tưởng.";
  if (density > 3.5) {
    status = Density::kStuffing;
    recommendation = withValue(
        "Mật độ từ khóa quá cao ({{density}}%). Bạn nên giảm tần suất xuất hiện xuống khoảng 1.0% - "
        "2.5% để tránh bị Google phạt lỗi nhồi nhét từ khóa (Keyword Stuffing).",
        "density", densityText);
  } else if (density < 0.8 && found > 0) {
    status = Density::kLow;
    recommendation = withValue(
        "Mật độ từ khóa hơi thấp ({{density}}%). Bạn nên bổ sung thêm từ khóa vào nội dung một cách "
        "tự nhiên.",
        "density", densityText);
  }
  if (!inFirst100 && totalWords >= 50) {
    recommendation +=
        " Lưu ý: Từ khóa chính nên xuất hiện trong 100 từ đầu tiên của bài viết (phần mở bài).";
  }

  // Related keywords.
  std::size_t lsiFound = 0;
  for (const std::string& lsi : input.lsiKeywords) {
    if (contains(plainLower, toLower(utf8::trim(utf8::WellFormed(lsi).view())))) ++lsiFound;
  }
  const double coverage =
      input.lsiKeywords.empty()
          ? 100.0
          : static_cast<double>(lsiFound) / static_cast<double>(input.lsiKeywords.size()) * 100;
  const std::string coverageText = shortestDecimal(roundHalfUp(coverage));

  // Headings, on the raw lines.
  std::size_t h1Count = 0;
  bool h2HasKeyword = false;
  // Neither LF nor the text around it takes part in a case context, so each line of the
  // lower-cased content is that line lower-cased.
  forEachLine(contentLower, [&](string_view line) {
    const string_view t = utf8::trim(line);
    if (startsWith(t, "# ")) ++h1Count;
    if (!h2HasKeyword && startsWith(t, "## ") && contains(line, keyword)) {
      h2HasKeyword = true;
    }
  });

  const bool hasFaq = contains(contentLower, "faq") || contains(contentLower, "câu hỏi thường gặp") ||
                      contains(contentLower, "thắc mắc");

  SeoReport report;
  auto& list = report.checklist;

  const std::size_t titleUnits = text::utf16Length(title.view());
  const std::string titleLength = std::to_string(titleUnits);
  const bool keywordInTitle = !keyword.empty() && contains(titleLower, keyword);
  const bool titlePassed = keywordInTitle && titleUnits >= 35 && titleUnits <= 70;
  list.push_back(check(
      "TITLE_KEYWORD", "Tiêu đề (Title) chứa từ khóa chính và độ dài hợp lý (40-65 ký tự)", "onpage", 15,
      titlePassed, keywordInTitle ? 8 : 0,
      titlePassed      ? withValue("Tuyệt vời! Tiêu đề đạt {{titleLength}} ký tự và chứa từ khóa chính.",
                              "titleLength", titleLength)
      : keywordInTitle ? withValue("Độ dài tiêu đề ({{titleLength}} ký tự) chưa tối ưu cho SERP (khuyến nghị "
                              "40-65 ký tự).",
                              "titleLength", titleLength)
                       : "Tiêu đề chưa chứa từ khóa chính."));

  const std::size_t metaUnits = text::utf16Length(meta.view());
  const std::string metaLength = std::to_string(metaUnits);
  const bool keywordInMeta = !keyword.empty() && contains(metaLower, keyword);
  const bool metaPassed = keywordInMeta && metaUnits >= 120 && metaUnits <= 165;
  const auto metaProblem = [&](const char* problem) {
    return withValue(withValue("Đoạn Meta ({{metaLength}} ký tự) {{problem}}.", "metaLength", metaLength),
                "problem", problem);
  };
  list.push_back(check("META_LENGTH", "Meta Description chứa từ khóa và độ dài chuẩn (130-160 ký tự)",
                       "onpage", 15, metaPassed, keywordInMeta ? 8 : 0,
                       metaPassed ? withValue("Meta description chuẩn On-page ({{metaLength}} ký tự).",
                                         "metaLength", metaLength)
                       : metaUnits == 0 ? "Chưa có đoạn mô tả Meta Description."
                       : keywordInMeta ? metaProblem("quá ngắn hoặc quá dài")
                                       : metaProblem("chưa chứa từ khóa chính")));

  list.push_back(check("FIRST_100_WORDS", "Từ khóa chính xuất hiện trong 100 từ đầu tiên", "content", 10,
                       inFirst100, 0,
                       inFirst100 ? "Đạt chuẩn: Người đọc và công cụ tìm kiếm nhận biết chủ đề ngay từ "
                                    "phần mở bài."
                                  : "Cần bổ sung từ khóa chính vào đoạn mở đầu bài viết."));

  list.push_back(check("KEYWORD_DENSITY", "Mật độ từ khóa On-page trong khoảng tối ưu (1.0% - 2.5%)",
                       "density", 15, status == Density::kOptimal, status == Density::kLow ? 8 : 0,
                       recommendation));

  list.push_back(check("HEADING_H1", "Có duy nhất 1 thẻ Heading 1 (H1)", "onpage", 10, h1Count == 1, 0,
                       h1Count == 1   ? "Đạt chuẩn cấu trúc phân cấp H1."
                       : h1Count == 0 ? "Bài viết đang thiếu thẻ H1."
                                      : withValue("Phát hiện {{count}} thẻ H1 (chỉ nên có duy nhất 1 thẻ H1).",
                                             "count", std::to_string(h1Count))));

  list.push_back(check("HEADING_H2_KEYWORD", "Từ khóa chính xuất hiện trong ít nhất một thẻ H2", "onpage",
                       10, h2HasKeyword, 0,
                       h2HasKeyword ? "Rất tốt, thẻ H2 chứa từ khóa giúp bot tìm kiếm phân loại cấu trúc."
                                    : "Nên thêm từ khóa chính vào ít nhất 1 tiêu đề H2."));

  const std::string wordText = std::to_string(static_cast<std::size_t>(totalWords));
  const bool longEnough = totalWords >= 600;
  list.push_back(check("CONTENT_LENGTH", "Độ dài bài viết chuyên sâu (> 600 từ)", "content", 10, longEnough,
                       totalWords >= 300 ? 5 : 0,
                       longEnough ? withValue("Bài viết có dung lượng tốt ({{wordCount}} từ).", "wordCount", wordText)
                                  : withValue("Bài viết hiện tại ({{wordCount}} từ) còn ngắn so với tiêu chuẩn bài "
                                         "chuyên sâu.",
                                         "wordCount", wordText)));

  list.push_back(check("FAQ_SECTION", "Có phần Câu Hỏi Thường Gặp (FAQ / Q&A)", "content", 5, hasFaq, 0,
                       hasFaq ? "Có phần FAQ giúp mở rộng Search Intent."
                              : "Nên bổ sung 2-3 câu hỏi thường gặp ở cuối bài."));

  const bool covered = coverage >= 50;
  list.push_back(check("LSI_COVERAGE", "Độ phủ từ khóa phụ (LSI Keywords) đạt trên 50%", "density", 10,
                       covered, 4,
                       covered ? withValue("Độ phủ LSI đạt {{coverage}}%.", "coverage", coverageText)
                               : withValue("Độ phủ LSI mới đạt {{coverage}}%, cần bổ sung thêm các từ khóa liên "
                                      "quan.",
                                      "coverage", coverageText)));

  for (const SeoCheck& c : list) report.totalScore += c.points;
  return report;
}

}  // namespace vellora::seo
