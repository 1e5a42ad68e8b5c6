/*
 * Holds the Vietnamese prompt for a complete outline and fills it with the article's keyword,
 * related keywords, tone and audience. The reply schema is part of the text, so the prompt and the
 * reply parser have to agree on its member names.
 */
#include "ai/outline_prompt.h"

#include "ai/prompt_template.h"

namespace vellora::ai {

namespace {

// The PROMPT delimiter is needed because the text itself contains a closing parenthesis followed
// by a quote, which would end a plain raw string. Names in double braces must match those passed
// to fillPrompt, and focusKeyword appears in three places. Renaming a JSON member here without
// changing the parser would lose that part of the reply.
constexpr const char* kOutlineTemplate = R"PROMPT(
Bạn là một chuyên gia SEO hàng đầu thế giới và Content Strategist kỳ cựu. Hãy phân tích từ khóa và lập dàn ý bài viết chuẩn On-Page SEO toàn diện cho chủ đề sau:

- Từ khóa chính (Focus Keyword): "{{focusKeyword}}"
- Danh sách từ khóa phụ (LSI Keywords): "{{lsiKeywords}}"
- Phong cách & Giọng văn (Tone): "{{tone}}"
- Đối tượng độc giả mục tiêu: "{{targetAudience}}"
- Ngôn ngữ: "vi"

YÊU CẦU ĐẦU RA BẮT BUỘC:
Trả về duy nhất định dạng JSON thuần (KHÔNG kèm chú thích thừa, KHÔNG bọc trong markdown block hoặc nếu bọc thì chuẩn json), theo đúng schema sau:

{
  "searchIntent": "Phân tích ý định tìm kiếm của người dùng (Informational / Commercial / Transactional) và nỗi đau họ đang gặp phải",
  "titles": [
    "Tiêu đề gợi ý 1 (chứa từ khóa chính, độ dài 50-60 ký tự, kích thích CTR cao)",
    "Tiêu đề gợi ý 2...",
    "Tiêu đề gợi ý 3..."
  ],
  "metaDescription": "Đoạn mô tả ngắn từ 140 đến 160 ký tự, chứa từ khóa chính '{{focusKeyword}}', thu hút click",
  "outline": [
    {
      "heading": "## Tiêu đề H2 mục 1",
      "level": 2,
      "keyPoints": ["Ý chính 1 cần viết", "Số liệu hoặc ví dụ minh họa"]
    },
    {
      "heading": "### Tiêu đề H3 mục con",
      "level": 3,
      "keyPoints": ["Ý phân tích chi tiết"]
    }
  ],
  "faq": [
    {
      "question": "Câu hỏi thường gặp 1 về {{focusKeyword}}?",
      "answer": "Câu trả lời súc tích chuẩn SEO"
    },
    {
      "question": "Câu hỏi thường gặp 2?",
      "answer": "Câu trả lời..."
    }
  ]
}
)PROMPT";

}  // namespace

std::string buildOutlinePrompt(const std::string& focusKeyword, const std::vector<std::string>& lsiKeywords,
                               const std::string& tone, const std::string& targetAudience) {
  // Two keywords "a" and "b" read "a, b"; an empty list becomes an instruction to the model
  // instead of an empty pair of quotes.
  const std::string lsi = lsiKeywords.empty() ? "Tự động mở rộng từ khóa liên quan" : joinTexts(lsiKeywords, ", ");
  return fillPrompt(
      kOutlineTemplate,
      {{"focusKeyword", focusKeyword}, {"lsiKeywords", lsi}, {"tone", tone}, {"targetAudience", targetAudience}});
}

}  // namespace vellora::ai
