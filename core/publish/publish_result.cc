/*
 * Builds the request handed to publishers and shapes the result they hand back. A request comes
 * either from an article's separate fields, with fallbacks for a missing title, or from a JSON
 * object whose members are checked one at a time, the first bad one ending the read with a
 * UserError. On the way out a result passes through redactResult, and toJson then writes only the
 * members that carry something.
 */
#include "publish/publish_result.h"

#include "text/user_error.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

// Absent and null both read as an empty text, so callers can't tell them apart; a number, list or
// other kind throws with the member's name.
std::string textMember(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) {
    throw UserError(std::string("Yêu cầu xuất bản không hợp lệ: \"") + name + "\" phải là văn bản.");
  }
  return it->get<std::string>();
}

}  // namespace

PublishRequest PublishRequest::forArticle(const std::string& title, const std::string& content,
                                          const std::string& metaDescription, const std::string& focusKeyword,
                                          const std::vector<std::string>& lsiKeywords, std::string status) {
  PublishRequest request;
  request.title = !title.empty() ? title : !focusKeyword.empty() ? focusKeyword : "Bài viết từ Vellora";
  request.content = content;
  request.metaDescription = metaDescription;
  request.focusKeyword = focusKeyword;
  request.status = std::move(status);
  // An empty list leaves tags unset instead of storing an empty vector. The webhook publisher
  // treats the two differently: unset falls back to the focus keyword, an empty list is sent as no
  // tags.
  if (!lsiKeywords.empty()) request.tags = lsiKeywords;
  return request;
}

PublishRequest PublishRequest::fromJson(const Json& value) {
  if (!value.is_object()) throw UserError("Yêu cầu xuất bản phải là một đối tượng JSON.");
  PublishRequest request;
  request.title = textMember(value, "title");
  request.content = textMember(value, "content");
  request.metaDescription = textMember(value, "metaDescription");
  request.focusKeyword = textMember(value, "focusKeyword");
  request.status = textMember(value, "status");
  if (request.status != "" && request.status != "draft" && request.status != "publish") {
    throw UserError("Yêu cầu xuất bản không hợp lệ: \"status\" phải là \"draft\" hoặc \"publish\".");
  }
  // Unlike forArticle, an empty array here is kept as a present, empty list; only a missing or
  // null member leaves tags unset.
  if (const auto it = value.find("tags"); it != value.end() && !it->is_null()) {
    if (!it->is_array()) throw UserError("Yêu cầu xuất bản không hợp lệ: \"tags\" phải là danh sách văn bản.");
    std::vector<std::string> tags;
    for (const auto& tag : *it) {
      if (!tag.is_string()) {
        throw UserError("Yêu cầu xuất bản không hợp lệ: \"tags\" phải là danh sách văn bản.");
      }
      tags.push_back(tag.get<std::string>());
    }
    // Assigned only after every element passed, as one element that is not text rejects the whole
    // request.
    request.tags = std::move(tags);
  }
  return request;
}

PublishResult PublishResult::failure(std::string platform, std::string message) {
  PublishResult result;
  result.platform = std::move(platform);
  result.message = std::move(message);
  return result;
}

// blogId is left out as well as rawResponse, so a caller that needs the blog must read it from the
// struct.
Json PublishResult::toJson() const {
  Json out = Json::object();
  out["platform"] = platform;
  out["success"] = success;
  if (!postId.is_null()) out["postId"] = postId;
  if (postUrl) out["postUrl"] = *postUrl;
  out["message"] = message;
  if (!details.empty()) out["details"] = details;
  if (postMissing) out["postMissing"] = true;
  if (seoMetaSent) out["seoMetaSent"] = *seoMetaSent;
  return out;
}

PublishResult redactResult(PublishResult result, const std::vector<std::string>& secrets) {
  result.message = vault::redactSecrets(result.message, secrets);
  result.details = vault::redactSecrets(result.details, secrets);
  result.rawResponse.reset();
  // Any change made by redaction means the address held a secret. It is dropped whole, since a
  // link with a piece replaced would lead nowhere.
  if (result.postUrl && vault::redactSecrets(*result.postUrl, secrets) != *result.postUrl) {
    result.postUrl.reset();
  }
  return result;
}

}  // namespace vellora::publish
