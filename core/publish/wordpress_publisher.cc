/*
 * Turns a stored connection into the address, Basic header and list of secrets that requests to
 * the site use, then creates or updates a post, or checks the account. wordPressAuth comes first
 * in both public calls, and its refusal ends them before anything is sent. Publishing builds the
 * JSON body, asks the site for its posts schema to decide whether SEO meta can go along, and then
 * sends one POST. A result starts as a failure and becomes a success only once the reply has been
 * read and holds an id.
 */
#include "publish/wordpress_publisher.h"

#include <sodium.h>

#include <cmath>
#include <ctime>

#include "publish/publish_http.h"
#include "publish/wordpress_blocks.h"
#include "publish/wordpress_seo_meta.h"
#include "text/failure_sentences.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

constexpr const char* kPlatform = "wordpress";

// A record that is not an object, a missing member and a member of another type all give the same
// error, which names the member. An empty string passes.
std::string requiredText(const Json& record, const char* name) {
  const auto it = record.is_object() ? record.find(name) : record.end();
  if (!record.is_object() || it == record.end() || !it->is_string()) {
    throw UserError(std::string("Bản ghi kết nối WordPress không hợp lệ: \"") + name + "\" phải là văn bản.");
  }
  return it->get<std::string>();
}

// Works on UTF-16 units because isWhiteSpace judges one unit at a time; a white space character of
// several UTF-8 bytes would not be recognised byte by byte.
std::string withoutWhiteSpace(std::string_view utf8) {
  std::u16string out;
  for (const char16_t c : text::toUtf16(utf8)) {
    if (!text::isWhiteSpace(c)) out += c;
  }
  return text::toUtf8(out);
}

std::string base64(std::string_view bytes) {
  // The encoded length counts the terminating NUL: "a:b" is 3 bytes, so the buffer gets 5, four
  // for "YTpi" and one for the NUL that is cut off below.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// ASCII letters only, so the bytes of a multi-byte UTF-8 character pass unchanged.
std::string upper(std::string s) {
  for (auto& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

Json idList(const std::vector<std::int64_t>& ids) {
  Json list = Json::array();
  for (const auto id : ids) list.push_back(id);
  return list;
}

}  // namespace

// Callers must test refusal before using the rest: a refused connection still comes back with base
// and authorization filled in. The secrets hold the password both as typed and without white
// space, because a site could echo either form, and the encoded credential, which contains neither
// as readable text.
WordPressAuth wordPressAuth(const WordPressConnection& connection) {
  const std::string credential = wordPressBasicCredential(connection.username, connection.applicationPassword);
  const std::string password = withoutWhiteSpace(connection.applicationPassword);
  WordPressAuth auth{wordPressSiteBase(connection.siteUrl),
                     "Basic " + credential,
                     {connection.applicationPassword, password, credential},
                     std::nullopt};
  // Every request address is this base and a path: the base is sent as the rule read it.
  auto sent = credentialedAddress(auth.base);
  if (anyInsecureAddress({connection.siteUrl}) || !sent) {
    auth.refusal = vault::kInsecureCredentialUrlMessage;
  } else if (text::utf16Length(password) < vault::kShortestRedactedSecret) {
    // Counted after white space is removed, so "abcd efgh" has length 8, not 9.
    auth.refusal = kShortApplicationPasswordMessage;
  } else {
    while (sent->ends_with('/')) sent->pop_back();
    // Trailing slashes were dropped just above because each request appends a path that begins
    // with "/"; otherwise the address would hold "//wp-json".
    auth.base = std::move(*sent);
  }
  return auth;
}

// The isfinite test is what stops NaN, for which both comparisons are false. The fraction of a
// second is dropped: 1999 ms becomes second 1, written "1970-01-01T00:00:01".
std::string wordPressDateGmt(double scheduledMs, double nowMs) {
  // Up to the year 9999: the format has four digits for it.
  if (!std::isfinite(scheduledMs) || scheduledMs <= nowMs || scheduledMs >= 253402300800000.0) {
    throw UserError(kScheduleInPastMessage);
  }
  const auto seconds = static_cast<std::time_t>(std::floor(scheduledMs / 1000));
  std::tm utc{};
  // Fills the caller's own struct, unlike gmtime with its shared static one, so concurrent calls
  // do not disturb each other.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return text;
}

namespace {

// The refusals a writer is told about in plain words; others keep WordPress's own message.
std::optional<text::FailureKind> refusalKind(long status) {
  // A status such as 400 or 429 yields nullopt, and the callers then show the message from the
  // reply itself; 500 and above count as a busy server.
  switch (status) {
    case 401:
      return text::FailureKind::kWordPressUnauthorized;
    case 403:
      return text::FailureKind::kWordPressForbidden;
    case 404:
      return text::FailureKind::kWordPressNotFound;
    default:
      return status >= 500 ? std::optional(text::FailureKind::kServerBusy) : std::nullopt;
  }
}

// A refusal's reply as WordPress gave it, for "Chi tiết".
std::string replyDetails(const net::HttpResponse& reply) {
  // Builds for example "HTTP 403 Forbidden: " and the reply's message, leaving out whichever part
  // is empty. The text is not redacted here; the callers pass their result through redactResult.
  std::string status = "HTTP " + std::to_string(reply.status);
  if (!reply.statusText.empty()) status += " " + reply.statusText;
  const auto message = nonEmptyText(parseBodyAsObject(reply.body), "message");
  return message ? status + ": " + *message : status;
}

// Sets the two texts only; success keeps the false it was created with.
void setConnectionProblem(PublishResult& result, const char* prefix, const net::TransportFailure& problem) {
  result.message = prefix + problem.sentence;
  result.details = problem.details;
}

}  // namespace

// Returns the site's own words unredacted, so a caller has to redact them before they reach the
// user.
std::string wordPressErrorText(const net::HttpResponse& reply) {
  return nonEmptyText(parseBodyAsObject(reply.body), "message")
      .value_or("Lỗi HTTP " + std::to_string(reply.status) + " (" + reply.statusText + ")");
}

WordPressConnection WordPressConnection::fromJson(const Json& record) {
  // Members of a braced list are evaluated left to right, so when several are invalid the error
  // names the first of them.
  return {requiredText(record, "siteUrl"), requiredText(record, "username"),
          requiredText(record, "applicationPassword")};
}

std::string wordPressSiteBase(std::string_view siteUrl) {
  std::string base = text::trim(siteUrl);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0) base = "https://" + base;
  return base;
}

std::string wordPressBasicCredential(std::string_view username, std::string_view applicationPassword) {
  return base64(text::trim(username) + ":" + withoutWhiteSpace(applicationPassword));
}

WordPressPublisher::WordPressPublisher(std::shared_ptr<net::HttpClient> http) : http_(std::move(http)) {}

PublishResult WordPressPublisher::publishToWordPress(const WordPressConnection& connection,
                                                     const PublishRequest& request,
                                                     const WordPressPostOptions& options) const {
  const WordPressAuth p = wordPressAuth(connection);
  if (p.refusal) return PublishResult::failure(kPlatform, *p.refusal);
  const bool update = !options.updatePostId.is_null();
  // A schedule outranks the requested status: with scheduledGmt set, "publish" is sent as
  // "future". An empty status means "draft", for an update too.
  const std::string status = options.scheduledGmt ? "future" : request.status.empty() ? "draft" : request.status;
  Json body = Json::object();
  body["title"] = request.title;
  body["content"] = toWordPressBlocks(request.content);
  body["status"] = status;
  // Here and in the next lines an empty value is left out rather than sent empty, because
  // WordPress keeps what a post already has for a member the update does not mention.
  if (!request.metaDescription.empty()) body["excerpt"] = request.metaDescription;
  if (!options.categoryIds.empty()) body["categories"] = idList(options.categoryIds);
  if (!options.tagIds.empty()) body["tags"] = idList(options.tagIds);
  if (options.scheduledGmt) body["date_gmt"] = *options.scheduledGmt;
  // A schema refused or unreadable sends the post as it always went; a site that cannot be
  // reached at all is not asked a second time.
  const SeoMetaSchema schema = readSeoMetaSchema(*http_, p);
  // Returned without redactResult because the schema's failure texts were redacted when they were
  // made. Any other schema failure leaves listed empty, and the post goes out without meta.
  if (schema.unreachable) {
    PublishResult unreachable = PublishResult::failure(kPlatform, "Lỗi kết nối WordPress: " + schema.failure);
    unreachable.details = schema.failureDetails;
    return unreachable;
  }
  if (!schema.listed.empty()) body["meta"] = seoMetaMember(request, schema.listed);

  std::string url = p.base + "/wp-json/wp/v2/posts";
  if (update) url += "/" + encodePathSegment(displayText(options.updatePostId));
  const auto outcome = http_->send({"POST",
                                    url,
                                    {{"Content-Type", "application/json"}, {"Authorization", p.authorization}},
                                    jsonText(body),
                                    kPublishLimits});
  PublishResult result = PublishResult::failure(kPlatform, "");
  if (const auto problem = connectionProblem(outcome)) {
    setConnectionProblem(result, "Lỗi kết nối WordPress: ", *problem);
    return redactResult(std::move(result), p.secrets);
  }
  const net::HttpResponse& reply = *outcome.response;
  // Tested ahead of the general refusals: on an update a 404 is taken to mean the post is gone,
  // while for a new post it goes through refusalKind. The message is a constant, so there is
  // nothing to redact.
  if (update && reply.status == 404) {
    result.postMissing = true;
    result.message = kWordPressPostMissingMessage;
    return result;
  }
  if (!isSuccessStatus(reply.status)) {
    result.rawResponse = parseBodyAsObject(reply.body);
    const auto kind = refusalKind(reply.status);
    result.message = (update ? "Cập nhật bài thất bại: " : "Đăng bài thất bại: ") +
                     (kind ? std::string(text::failureSentence(*kind)) : wordPressErrorText(reply));
    // With a fixed sentence as the message, the site's own words move to details; without one they
    // are already in the message.
    if (kind) result.details = replyDetails(reply);
    return redactResult(std::move(result), p.secrets);
  }
  const auto data = parseBody(reply.body);
  if (!data) {
    result.message = std::string("Lỗi kết nối WordPress: ") + kUnreadableReplyText;
    return redactResult(std::move(result), p.secrets);
  }
  // Set before the id is checked, so that a failure over a missing id still carries the reply.
  result.rawResponse = *data;
  // A reply without the new post's id did not come from the posts endpoint: calling it a
  // success would tell the user a post exists that nobody can find.
  if (!data->is_object() || !data->contains("id") || (*data)["id"].is_null()) {
    result.message = "Lỗi kết nối WordPress: WordPress không trả về ID của bài viết đã tạo.";
    return redactResult(std::move(result), p.secrets);
  }
  result.success = true;
  // Follows what the schema lists, not the values: it is true even when the article's SEO texts
  // are empty and meta was sent as {}.
  result.seoMetaSent = !schema.listed.empty();
  result.postId = (*data)["id"];
  result.postUrl = nonEmptyText(*data, "link");
  // Quotes the status that was requested, not one read from the reply: "draft" shows as "DRAFT".
  result.message = (update ? "Đã cập nhật bài viết trên WordPress ở trạng thái \""
                           : "Đã đẩy bài viết thành công lên WordPress ở trạng thái \"") +
                   upper(status) + "\" (ID: " + displayText(result.postId) + ")!";
  return redactResult(std::move(result), p.secrets);
}

PublishResult WordPressPublisher::testWordPressConnection(const WordPressConnection& connection) const {
  const WordPressAuth p = wordPressAuth(connection);
  if (p.refusal) return PublishResult::failure(kPlatform, *p.refusal);
  // WordPress answers users/me only for a logged-in user, so a reply with an id shows that the
  // credential was accepted, which a public route would not.
  const auto outcome = http_->send({"GET",
                                    p.base + "/wp-json/wp/v2/users/me",
                                    {{"Authorization", p.authorization}},
                                    std::nullopt,
                                    kConnectionTestLimits});
  PublishResult result = PublishResult::failure(kPlatform, "");
  if (const auto problem = connectionProblem(outcome)) {
    setConnectionProblem(result, "Không thể kết nối đến URL website: ", *problem);
    return redactResult(std::move(result), p.secrets);
  }
  const net::HttpResponse& reply = *outcome.response;
  const Json data = parseBodyAsObject(reply.body);
  if (!isSuccessStatus(reply.status)) {
    const auto kind = refusalKind(reply.status);
    result.message = "Lỗi xác thực WordPress (" + std::to_string(reply.status) + "): " +
                     (kind ? std::string(text::failureSentence(*kind))
                           : nonEmptyText(data, "message")
                                 .value_or("Kiểm tra tài khoản, Application Password và quyền truy cập users/me."));
    if (kind) result.details = replyDetails(reply);
  } else if (!data.contains("id") || !wholeId(data["id"])) {
    result.message = "WordPress chưa xác nhận được tài khoản. Kiểm tra URL REST API và cấu hình website.";
  } else {
    result.success = true;
    result.message = "Kết nối thành công! Đã xác thực tài khoản \"" +
                     nonEmptyText(data, "name").value_or(connection.username) + "\" trên WordPress.";
  }
  return redactResult(std::move(result), p.secrets);
}

}  // namespace vellora::publish
