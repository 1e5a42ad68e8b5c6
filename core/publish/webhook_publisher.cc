/*
 * Turns an article, or a small ping, into one JSON POST and the reply into a PublishResult. Both
 * calls follow the same path: the HTTPS rule on the address as typed, prepare() for the trimmed
 * address, headers and secrets, a check of the scheme and of the headers, then the send. Results
 * made before prepare() or from fixed sentences are returned as they are; once a header name, a
 * network error or reply text can enter the message, every return goes through redactResult with
 * the secrets prepare() gathered.
 */
#include "publish/webhook_publisher.h"

#include <chrono>
#include <cstdint>

#include "content/markdown_to_html.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

constexpr const char* kPlatform = "webhook";

[[noreturn]] void badRecord(const char* what) {
  throw UserError(std::string("Bản ghi kết nối Webhook không hợp lệ: ") + what);
}

// Milliseconds since the Unix epoch by the wall clock, so the value can step backwards when the
// system time is set.
std::int64_t nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Folds ASCII letters only, without the locale; this is enough because header names are ASCII
// tokens, and others are refused by invalidHeaderName before sending.
bool sameHeaderName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Removes every earlier header of that name before appending, so a name goes out once. A custom
// "content-type" therefore takes the place of the default "Content-Type", and moves to the end of
// the list.
void setHeader(HeaderList& headers, const std::string& name, const std::string& value) {
  std::erase_if(headers, [&](const auto& h) { return sameHeaderName(h.first, name); });
  headers.emplace_back(name, value);
}

// All that a call needs from the connection, computed once so that the request sent and the
// secrets hidden come from the same strings.
struct Prepared {
  std::string url;                     // trimmed
  std::optional<std::string> sentUrl;  // as sent; nullopt when the HTTPS rule refuses it
  HeaderList headers;
  std::vector<std::string> secrets;
};

// The address and the token travel trimmed, so their trimmed forms are hidden as well as the
// stored ones. So are the address's path and query on their own: a receiver's error may echo
// them without the host.
Prepared prepare(const WebhookConnection& connection) {
  Prepared p;
  p.url = text::trim(connection.webhookUrl);
  p.sentUrl = credentialedAddress(p.url);
  const std::string token = text::trim(connection.secretToken);
  p.headers = {{"Content-Type", "application/json"}};
  // The order of these steps decides who wins: custom headers override the default Content-Type,
  // and the token's headers override custom ones. A custom "authorization" survives only when the
  // token is blank.
  for (const auto& [name, value] : connection.customHeaders) setHeader(p.headers, name, value);
  if (!token.empty()) {
    setHeader(p.headers, "Authorization", "Bearer " + token);
    setHeader(p.headers, "X-Webhook-Token", token);
  }
  // Stored and trimmed forms are both listed, because a reply may echo what was sent while other
  // text may hold what was typed.
  p.secrets = {connection.webhookUrl, p.url, connection.secretToken, token};
  // The address as sent can be written differently from the trimmed one, so it is hidden as a
  // string of its own.
  if (p.sentUrl) p.secrets.push_back(*p.sentUrl);
  for (auto& part : vault::addressPartSecrets(p.url)) p.secrets.push_back(std::move(part));
  // Taken from the record rather than from p.headers, so a value that a later header replaced is
  // hidden too, and "application/json" is not treated as a secret.
  for (const auto& header : connection.customHeaders) p.secrets.push_back(header.second);
  return p;
}

bool hasHttpScheme(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Counts UTF-16 units, not bytes, so a Vietnamese letter such as "ế", three bytes in UTF-8, counts
// as one and is not split. A shorter text comes back whole.
std::string firstUtf16Units(const std::string& utf8, std::size_t count) {
  const std::u16string text = text::toUtf16(utf8);
  return text::toUtf8(std::u16string_view(text).substr(0, count));
}

}  // namespace

// Only webhookUrl is required. A null or missing token or header object leaves its default, empty;
// any other wrong type throws, and the address itself is not judged here.
WebhookConnection WebhookConnection::fromJson(const Json& record) {
  if (!record.is_object()) badRecord("bản ghi phải là một đối tượng JSON.");
  WebhookConnection connection;
  const auto url = record.find("webhookUrl");
  if (url == record.end() || !url->is_string()) badRecord("\"webhookUrl\" phải là văn bản.");
  connection.webhookUrl = url->get<std::string>();
  if (const auto token = record.find("secretToken"); token != record.end() && !token->is_null()) {
    if (!token->is_string()) badRecord("\"secretToken\" phải là văn bản.");
    connection.secretToken = token->get<std::string>();
  }
  if (const auto headers = record.find("customHeaders"); headers != record.end() && !headers->is_null()) {
    if (!headers->is_object()) badRecord("\"customHeaders\" phải là một đối tượng.");
    for (const auto& [name, value] : headers->items()) {
      if (!value.is_string()) badRecord("mọi giá trị của \"customHeaders\" phải là văn bản.");
      connection.customHeaders.emplace_back(name, value.get<std::string>());
    }
  }
  return connection;
}

WebhookPublisher::WebhookPublisher(std::shared_ptr<net::HttpClient> http) : http_(std::move(http)) {}

PublishResult WebhookPublisher::publishToWebhook(const WebhookConnection& connection,
                                                 const PublishRequest& request) const {
  if (anyInsecureAddress({connection.webhookUrl})) {
    return PublishResult::failure(kPlatform, vault::kInsecureCredentialUrlMessage);
  }
  const Prepared p = prepare(connection);
  if (!hasHttpScheme(p.url)) {
    return PublishResult::failure(kPlatform,
                                  "Vui lòng cung cấp URL Webhook hợp lệ (bắt đầu bằng http:// hoặc https://).");
  }
  // Must stay ahead of the send, which dereferences sentUrl.
  if (!p.sentUrl) return PublishResult::failure(kPlatform, vault::kInsecureCredentialUrlMessage);

  Json article = Json::object();
  article["title"] = !request.title.empty()          ? request.title
                     : !request.focusKeyword.empty() ? request.focusKeyword
                                                     : "Bài viết chưa có tiêu đề";
  article["contentMarkdown"] = request.content;
  article["contentHtml"] = content::MarkdownToHtml(request.content);
  article["metaDescription"] = request.metaDescription;
  article["focusKeyword"] = request.focusKeyword;
  Json tags = Json::array();
  // A present list is sent as it is, even when empty. Only an unset one falls back: no tags and
  // the focus keyword "cà phê" give a list holding just "cà phê".
  if (request.tags) {
    for (const auto& tag : *request.tags) tags.push_back(tag);
  } else if (!request.focusKeyword.empty()) {
    tags.push_back(request.focusKeyword);
  }
  article["tags"] = std::move(tags);
  article["status"] = request.status.empty() ? "draft" : request.status;
  Json body = Json::object();
  body["source"] = "Vellora - AI SEO & Multi-Channel Script Writer";
  body["event"] = "article.publish";
  body["timestamp"] = nowMillis();
  body["article"] = std::move(article);

  // Starts as a failure with an empty message; each branch below fills in the message, and only a
  // success status turns success on.
  PublishResult result = PublishResult::failure(kPlatform, "");
  // Checked after the token headers were added, so a token with a character that can't be sent is
  // caught here too. The message names the header, not its value.
  if (const auto bad = invalidHeaderName(p.headers)) {
    result.message = "Lỗi kết nối Webhook: tiêu đề \"" + *bad + "\" chứa ký tự không hợp lệ, không thể gửi.";
    return redactResult(std::move(result), p.secrets);
  }
  // Sends sentUrl and not url: it is the string the HTTPS rule judged, so the rule and the client
  // can't read the address differently.
  const auto outcome = http_->send({"POST", *p.sentUrl, p.headers, jsonText(body), kPublishLimits});
  if (const auto problem = connectionProblem(outcome)) {
    result.message = "Lỗi kết nối Webhook: " + problem->sentence;
    result.details = problem->details;
    return redactResult(std::move(result), p.secrets);
  }
  // A response is present here, since connectionProblem gives nullopt only when a reply arrived.
  const net::HttpResponse& reply = *outcome.response;
  if (isSuccessStatus(reply.status)) {
    // Success rests on the status alone: a body that is not a JSON object reads as {} and just
    // yields no address.
    const Json data = parseBodyAsObject(reply.body);
    result.success = true;
    // The default when the reply names no address. It is also one of p.secrets, so redactResult
    // removes it at the end, and the caller sees a postUrl only when the reply gave one free of
    // secrets.
    result.postUrl = p.sentUrl;
    // The first non-empty text wins: a reply with an empty "url" and a filled "link" gives the
    // link.
    for (const char* member : {"url", "link", "pageUrl"}) {
      if (auto address = nonEmptyText(data, member)) {
        result.postUrl = std::move(address);
        break;
      }
    }
    result.message = "Đã gửi thành công dữ liệu bài viết tới Webhook (" + std::to_string(reply.status) + " OK)!";
    result.rawResponse = data;
  } else {
    const std::string text = decodedBody(reply.body);
    result.message = "Webhook phản hồi lỗi: HTTP " + std::to_string(reply.status) + " " + reply.statusText + " ";
    // Cut after hiding: a secret that straddles the cut would otherwise show in part.
    if (!text.empty()) result.message += "- " + firstUtf16Units(vault::redactSecrets(text, p.secrets), 100);
  }
  return redactResult(std::move(result), p.secrets);
}

// Repeats the checks of publishToWebhook in the same order, so an address or header refused there
// is refused here as well. It uses the shorter limits and judges by the status, without reading
// the reply's body into the result.
PublishResult WebhookPublisher::testWebhookConnection(const WebhookConnection& connection) const {
  if (anyInsecureAddress({connection.webhookUrl})) {
    return PublishResult::failure(kPlatform, vault::kInsecureCredentialUrlMessage);
  }
  const Prepared p = prepare(connection);
  if (!hasHttpScheme(p.url)) return PublishResult::failure(kPlatform, "Vui lòng nhập URL Webhook hợp lệ.");
  if (!p.sentUrl) return PublishResult::failure(kPlatform, vault::kInsecureCredentialUrlMessage);

  Json ping = Json::object();
  ping["source"] = "Vellora";
  ping["event"] = "ping";
  ping["timestamp"] = nowMillis();
  ping["message"] = "Kiểm tra kết nối Webhook từ Vellora";

  PublishResult result = PublishResult::failure(kPlatform, "");
  if (const auto bad = invalidHeaderName(p.headers)) {
    result.message = "Không thể kết nối tới Webhook: tiêu đề \"" + *bad + "\" chứa ký tự không hợp lệ, không thể gửi.";
    return redactResult(std::move(result), p.secrets);
  }
  const auto outcome = http_->send({"POST", *p.sentUrl, p.headers, jsonText(ping), kConnectionTestLimits});
  if (const auto problem = connectionProblem(outcome)) {
    result.message = "Không thể kết nối tới Webhook: " + problem->sentence;
    result.details = problem->details;
  } else if (isSuccessStatus(outcome.response->status)) {
    result.success = true;
    result.message = "Kết nối Webhook thành công (HTTP " + std::to_string(outcome.response->status) + ")!";
  } else {
    result.message =
        "Webhook phản hồi mã HTTP " + std::to_string(outcome.response->status) + ": " + outcome.response->statusText;
  }
  return redactResult(std::move(result), p.secrets);
}

}  // namespace vellora::publish
