/*
 * Builds a RepurposeRequest from JSON and holds the style sentence of each tone. Text members are
 * copied over the struct's defaults first, and the tone is checked against the style table at the
 * end. Thus the table serves both as the lookup and as the list of accepted ids. language and
 * platform are taken as any string.
 */
#include "repurpose/repurpose_request.h"

#include <array>
#include <utility>

#include "text/user_error.h"

namespace vellora::repurpose {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kToneStyles{{
    {"expert", "Góc nhìn chuyên gia uy tín, lập luận chặt chẽ, dẫn chứng xác thực và phân tích chiều sâu."},
    {"conversational", "Thân mật, gần gũi như người bạn chia sẻ kinh nghiệm thực tế, ngôn từ sinh động, dễ hiểu."},
    {"comparison", "Khách quan so sánh đa chiều, phân tích ưu nhược điểm rõ ràng, công tâm."},
    {"action_driven", "Trực diện, đánh trúng tâm lý, nhấn mạnh lợi ích và thôi thúc độc giả hành động ngay."},
}};

// A missing or null member leaves `into` as it was, which is how the struct's default survives; an
// empty string does replace it.
void readText(const Json& value, const char* name, std::string& into) {
  const auto it = value.find(name);
  if (it == value.end() || it->is_null()) return;
  if (!it->is_string()) throw UserError(std::string(name) + " must be a string");
  into = it->get<std::string>();
}

}  // namespace

std::optional<std::string_view> toneStyle(std::string_view tone) {
  for (const auto& [id, style] : kToneStyles) {
    if (id == tone) return style;
  }
  return std::nullopt;
}

RepurposeRequest repurposeRequestFromJson(const Json& value) {
  if (!value.is_object()) throw UserError("the request must be a JSON object");
  RepurposeRequest request;
  readText(value, "originalContent", request.originalContent);
  readText(value, "focusKeyword", request.focusKeyword);
  readText(value, "tone", request.tone);
  readText(value, "language", request.language);
  readText(value, "platform", request.platform);
  if (const auto it = value.find("durationSeconds"); it != value.end() && !it->is_null()) {
    // The type is tested before the value is read, so 60.5 or "60" is refused. The range is tested
    // as long long, since 4294967356 narrowed to int first could pass as 60.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 86400) {
      throw UserError("durationSeconds must be a whole number of seconds from 0 to 86400");
    }
    request.durationSeconds = it->get<int>();
  }
  // An empty tone passes unchecked. The ids in the message are written by hand and must follow
  // kToneStyles.
  if (!request.tone.empty() && !toneStyle(request.tone)) {
    throw UserError("tone must be one of expert, conversational, comparison, action_driven");
  }
  return request;
}

}  // namespace vellora::repurpose
