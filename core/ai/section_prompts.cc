/*
 * Works on both sides of a model reply: it fills fixed templates through fillPrompt, and it strips
 * heading marks from text. The stripping functions convert to UTF-16 so that each white-space or
 * line-end test looks at one unit, and their offsets index that copy, not the UTF-8 input. Input
 * without a leading "#" is returned byte for byte.
 */
#include "ai/section_prompts.h"

#include "ai/prompt_template.h"
#include "text/utf16.h"

namespace vellora::ai {

namespace {

constexpr const char* kIntroTemplate =
    "Viết đoạn mở đầu khoảng 120-150 từ hấp dẫn cho chủ đề \"{{title}}\". Tránh lặp lại tiêu đề H1.";

// Each mark name must equal a key passed in buildSectionPrompt, or the mark stays in the prompt as
// typed. The line breaks at both ends of the raw string go in fillPrompt's trim.
constexpr const char* kSectionTemplate = R"PROMPT(
Bạn là một cây bút chuyên nghiệp chuẩn On-Page SEO. Nhiệm vụ của bạn là viết một phân đoạn chuyên sâu cho bài viết SEO về từ khóa "{{focusKeyword}}".

THÔNG TIN PHÂN ĐOẠN CẦN VIẾT:
- Tiêu đề mục: "{{sectionTitle}}"
- Các ý cốt lõi cần làm rõ: "{{keyPoints}}"
- Phong cách (Tone): "{{tone}}"
- Dung lượng mục tiêu: Khoảng {{wordCountTarget}} từ


QUY TẮC BẮT BUỘC KHI VIẾT PHÂN ĐOẠN NÀY:
1. Đi thẳng vào vấn đề của tiêu đề mục "{{sectionTitle}}". KHÔNG lặp lại lời chào, KHÔNG viết phần kết luận chung chung của toàn bài.
2. Bắt buộc có các ví dụ thực tế hoặc tình huống minh họa cụ thể để tăng tính thuyết phục (chuẩn tiêu chí EEAT).
3. Sử dụng bullet points hoặc bảng biểu nếu phù hợp để nội dung dễ quét đọc (scannable).
4. Phân bổ từ khóa chính "{{focusKeyword}}" một cách tự nhiên nếu thích hợp, tuyệt đối không gượng ép hoặc nhồi nhét.
5. Định dạng đầu ra bằng Markdown sạch sẽ.
)PROMPT";

// U+2028 and U+2029 end a heading line in the scan, but only LF or CR lets it be removed.
bool isLineTerminator(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }
bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

}  // namespace

std::string buildIntroPrompt(const std::string& title) { return fillPrompt(kIntroTemplate, {{"title", title}}); }

std::string buildSectionPrompt(const SectionRequest& request) {
  const std::string keyPoints =
      request.keyPoints.empty() ? "Phân tích đa chiều, cung cấp giá trị thực" : joinTexts(request.keyPoints, "; ");
  return fillPrompt(kSectionTemplate, {{"focusKeyword", request.focusKeyword},
                                       {"sectionTitle", request.sectionTitle},
                                       {"keyPoints", keyPoints},
                                       {"tone", request.tone},
                                       {"wordCountTarget", std::to_string(request.wordCountTarget)}});
}

std::string stripLeadingHeading(std::string_view reply) {
  const std::u16string s = text::toUtf16(reply);
  std::size_t marks = 0;
  while (marks < s.size() && s[marks] == u'#') ++marks;
  if (marks == 0) return std::string(reply);
  std::size_t blankEnd = marks;
  while (blankEnd < s.size() && text::isWhiteSpace(s[blankEnd])) ++blankEnd;

  // The heading line is the "#" run, the blank space after it (which may itself hold line
  // breaks) and the rest of that line; it counts only when a line break ends it. Try the
  // longest blank run first, as a greedy pattern would.
  std::size_t lineEnd = blankEnd;
  while (lineEnd < s.size() && !isLineTerminator(s[lineEnd])) ++lineEnd;
  // With "#\n\nText" the blank run ends at 3 and the line reaches the end of the text, so no break
  // follows; at cut 2 the line ends on the second line feed and "Text" is returned. cut stops at
  // marks, which is at least 1 here, so it cannot wrap below zero.
  for (std::size_t cut = blankEnd;; --cut) {
    if (cut < blankEnd && isLineTerminator(s[cut])) lineEnd = cut;
    if (lineEnd < s.size() && isLineBreak(s[lineEnd])) {
      std::size_t rest = lineEnd;
      while (rest < s.size() && isLineBreak(s[rest])) ++rest;
      return text::toUtf8(text::trim(std::u16string_view(s).substr(rest)));
    }
    if (cut == marks) break;
  }
  // A lone "# Title" ends up here and is kept whole, so a one-line reply is not emptied.
  return std::string(reply);
}

std::string withoutHeadingMarks(std::string_view heading) {
  const std::u16string s = text::toUtf16(heading);
  std::size_t i = 0;
  while (i < s.size() && s[i] == u'#') ++i;
  if (i == 0) return std::string(heading);
  while (i < s.size() && text::isWhiteSpace(s[i])) ++i;
  return text::toUtf8(std::u16string_view(s).substr(i));
}

}  // namespace vellora::ai
