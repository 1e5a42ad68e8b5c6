#include "repurpose/email_newsletter.h"

#include "repurpose/reply_reading.h"

namespace vellora::repurpose {

using namespace detail;

namespace {

// A call to action the reply carries is taken as it is, a member missing inside it reading as
// empty text; only a missing or null one is replaced by the default button.
NewsletterCallToAction readCallToAction(const Json& value) {
  if (!value.is_object()) return {"Đọc chi tiết", "#"};
  const auto it = value.find("callToAction");
  if (it == value.end() || it->is_null()) return {"Đọc chi tiết", "#"};
  return {memberText(*it, "buttonText").value_or(""), memberText(*it, "targetUrlHint").value_or("")};
}

}  // namespace

EmailNewsletter parseNewsletter(std::string_view reply) {
  const auto value = readReplyJson(reply);
  if (!value) {
    return EmailNewsletter{{"Bản tin kiến thức SEO & AI hữu ích"},
                           "Khám phá ngay bài phân tích mới nhất...",
                           "Chào bạn,",
                           wellFormed(reply),
                           {"Đọc bài viết chi tiết", "#"},
                           "Trân trọng, Đội ngũ phát triển."};
  }
  return EmailNewsletter{
      memberTextList(*value, "subjectLines").value_or(std::vector<std::string>{"Bản tin đặc biệt từ Vellora"}),
      textOr(*value, "previewText", ""),
      textOr(*value, "greeting", "Chào bạn,"),
      textOr(*value, "body", ""),
      readCallToAction(*value),
      textOr(*value, "signOff", "Chúc bạn một ngày làm việc hiệu quả!")};
}

Json toJson(const EmailNewsletter& newsletter) {
  Json out = Json::object();
  out["subjectLines"] = newsletter.subjectLines;
  out["previewText"] = newsletter.previewText;
  out["greeting"] = newsletter.greeting;
  out["body"] = newsletter.body;
  out["callToAction"] = {{"buttonText", newsletter.callToAction.buttonText},
                         {"targetUrlHint", newsletter.callToAction.targetUrlHint}};
  out["signOff"] = newsletter.signOff;
  return out;
}

}  // namespace vellora::repurpose
