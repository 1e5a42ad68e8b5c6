/*
 * Builds the Vietnamese prompts for the four repurposing kinds by joining fixed text with the
 * request's fields. The three structured kinds share one block for keyword and article, then add a
 * JSON schema whose member names the reply is to use; the rewrite asks for Markdown instead.
 * Missing or unusable choices are replaced by defaults here, so the builders do not refuse a
 * request.
 */
#include "repurpose/repurpose_prompts.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "text/utf16.h"

namespace vellora::repurpose {

namespace {

// Unicode default upper-casing, as the page's toUpperCase() does.
std::string toUpper(const std::string& utf8) {
  auto text = icu::UnicodeString::fromUTF8(utf8);
  // The root locale keeps the result independent of the machine's language; under Turkish rules,
  // "i" would not become a plain "I".
  text.toUpper(icu::Locale::getRoot());
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string platformOf(const RepurposeRequest& request) {
  return request.platform.empty() ? std::string("facebook") : request.platform;
}

// The block the three structured prompts share: the topic keyword, the article between
// triple quotes under its heading, and the lead-in of the output requirements.
std::string topicAndArticle(const RepurposeRequest& request, std::string_view articleHeading) {
  // Keyword and article go in verbatim. The block ends with the heading of the output
  // requirements, so a caller has to append its schema text directly after it.
  std::string block = "TỪ KHÓA CHỦ ĐỀ: \"" + request.focusKeyword + "\"\n\n";
  block += articleHeading;
  block += ":\n\"\"\"\n" + request.originalContent + "\n\"\"\"\n\nYÊU CẦU ĐẦU RA BẮT BUỘC:\n";
  return block;
}

}  // namespace

std::string buildRewritePrompt(const RepurposeRequest& request) {
  // value_or evaluates its argument on each call, so toneStyle must keep knowing "expert" even
  // when another tone is requested.
  const std::string_view style = toneStyle(request.tone).value_or(*toneStyle("expert"));
  // Any language other than empty or "vi" gives an English article, so "fr" does too.
  const bool vietnamese = request.language.empty() || request.language == "vi";
  // The ~ delimiter lets these literals hold a parenthesis followed by a quote, as the schemas
  // below do; a plain raw string would end there. The line break after the opening is removed by
  // the final trim.
  std::string prompt = R"~(
Bạn là một bậc thầy Copywriter và chuyên gia SEO chuẩn On-Page.
Nhiệm vụ của bạn là VIẾT LẠI HOÀN TOÀN (Semantic Rewrite) bài viết dưới đây để tạo ra một phiên bản ĐỘC NHẤT 100% (Zero Plagiarism), tuyệt đối không trùng lặp câu từ với bản gốc nhưng vẫn đảm bảo:

1. BẢO TOÀN GIÁ TRỊ CỐT LÕI: Giữ lại toàn bộ thông điệp, kiến thức quan trọng và tính logic.
2. TỐI ƯU SEO ON-PAGE: Bảo toàn từ khóa chính ")~";
  prompt += request.focusKeyword;
  prompt += R"~(" và phân bổ tự nhiên trong các thẻ Heading (#, ##, ###) và đoạn mở đầu.
3. PHONG CÁCH DIỄN ĐẠT: )~";
  prompt += style;
  prompt += R"~(
4. KHÔNG SPIN TỪ CƠ HỌC: Tuyệt đối không thay từ đồng nghĩa máy móc. Hãy tư duy lại từng ý và diễn đạt lại bằng cấu trúc câu hoàn toàn mới, sáng tạo và mượt mà.
5. NGÔN NGỮ: )~";
  prompt += vietnamese ? "Tiếng Việt chuẩn mực" : "English";
  prompt += R"~(

NỘI DUNG BÀI VIẾT GỐC CẦN VIẾT LẠI:
""")~";
  prompt += "\n";
  prompt += request.originalContent;
  prompt += R"~(
"""

HÃY XUẤT RA DUY NHẤT BÀI VIẾT MỚI ĐỊNH DẠNG MARKDOWN CHUẨN (bao gồm Tiêu đề # H1, các mục ## H2, ### H3). KHÔNG thêm lời chào hay giải thích thừa.
)~";
  return text::trim(prompt);
}

std::string buildVideoScriptPrompt(const RepurposeRequest& request) {
  // Zero or a negative duration becomes 60. The same text goes into the instruction and into the
  // schema's targetDuration, so the two agree: 90 appears as "90 giây" in both.
  const std::string seconds = std::to_string(request.durationSeconds > 0 ? request.durationSeconds : 60);
  std::string prompt = R"~(
Bạn là một đạo diễn sáng tạo nội dung và chuyên gia Video ngắn Viral (TikTok, YouTube Shorts, Reels).
Hãy chuyển hóa nội dung bài viết dưới đây thành một KỊCH BẢN VIDEO NGẮN đỉnh cao với thời lượng khoảng )~";
  prompt += seconds;
  prompt += R"~( giây.

)~";
  prompt += topicAndArticle(request, "NỘI DUNG BÀI VIẾT NGUỒN");
  prompt += R"~(Trả về DUY NHẤT định dạng JSON thuần (theo đúng schema dưới đây, không bọc markdown giải thích ngoài):
{
  "title": "Tiêu đề video giật tít thu hút",
  "hook": "Câu mở đầu 3 giây đầu tiên kích thích trí tò mò cực đại",
  "targetDuration": ")~";
  prompt += seconds;
  prompt += R"~( giây",
  "scenes": [
    {
      "sceneNumber": 1,
      "timeRange": "0:00 - 0:05",
      "visualCue": "Hướng dẫn góc máy, hành động diễn xuất, text chữ hiện trên màn hình",
      "voiceover": "Lời thoại nhân vật nói",
      "soundEffect": "Gợi ý âm thanh hoặc nhạc nền (nếu có)"
    }
  ],
  "callToAction": "Lời kêu gọi hành động cuối video (Follow/Comment/Click link bio)",
  "hashtags": ["#hashtag1", "#hashtag2", "#hashtag3"]
}
)~";
  return text::trim(prompt);
}

std::string buildSocialPostPrompt(const RepurposeRequest& request) {
  const std::string platform = platformOf(request);
  std::string prompt = R"~(
Bạn là một Social Media Manager xuất sắc. Hãy tóm tắt và chuyển hóa bài viết chuyên sâu dưới đây thành một BÀI ĐĂNG MẠNG XÃ HỘI ()~";
  // Upper case is for the instruction alone. The schema below gets the name as it was given, so
  // "facebook" reads "FACEBOOK" here and "facebook" there.
  prompt += toUpper(platform);
  prompt += R"~() thu hút tương tác cao.

)~";
  prompt += topicAndArticle(request, "NỘI DUNG BÀI VIẾT GỐC");
  prompt += R"~(Trả về DUY NHẤT một chuỗi JSON thuần theo schema:
{
  "platform": ")~";
  prompt += platform;
  prompt += R"~(",
  "hook": "Dòng tiêu đề mở đầu gây sốc hoặc đặt câu hỏi gợi mở",
  "body": "Nội dung thân bài chia sẻ súc tích, dùng emoji hợp lý, bullet point dễ đọc",
  "callToAction": "Câu hỏi thảo luận hoặc lời kêu gọi bình luận chia sẻ",
  "hashtags": ["#tag1", "#tag2", "#tag3"]
}
)~";
  return text::trim(prompt);
}

std::string buildNewsletterPrompt(const RepurposeRequest& request) {
  std::string prompt = R"~(
Bạn là một chuyên gia Email Copywriter hàng đầu. Hãy chuyển hóa bài viết sau thành một EMAIL NEWSLETTER giá trị cao, tăng tỷ lệ mở và nhấp chuột (CTR).

)~";
  prompt += topicAndArticle(request, "NỘI DUNG BÀI VIẾT NGUỒN");
  // These member names are the ones parseNewsletter looks up. Renaming one here without changing
  // the parser would make that part of the reply read as missing and take its default.
  prompt += R"~(Trả về DUY NHẤT một chuỗi JSON thuần theo schema:
{
  "subjectLines": [
    "Tiêu đề email gợi ý 1 (kích thích tò mò)",
    "Tiêu đề email gợi ý 2 (nhấn mạnh lợi ích)",
    "Tiêu đề email gợi ý 3 (ngắn gọn, trực diện)"
  ],
  "previewText": "Đoạn mô tả ngắn hiển thị trong hộp thư đến (Pre-header)",
  "greeting": "Lời chào thân thiện (ví dụ: Chào bạn,)",
  "body": "Nội dung email dạng kể chuyện hoặc đúc kết bài học giá trị",
  "callToAction": {
    "buttonText": "Đọc bài viết đầy đủ / Xem chi tiết ngay",
    "targetUrlHint": "Gợi ý đường link đích"
  },
  "signOff": "Lời kết và chữ ký ấm áp"
}
)~";
  // Trims the outer ends of the whole prompt; the article sits between fixed texts, so its own
  // leading and trailing white space is kept.
  return text::trim(prompt);
}

}  // namespace vellora::repurpose
