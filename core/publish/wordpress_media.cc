/*
 * Puts a featured image on a post in two separate requests: upload sends the raw image bytes to
 * the media library and returns the new item's id, which setFeaturedMedia then needs to point the
 * post at it. Both go through checkedAuth before sending and hand the outcome to expectSuccess, so
 * a refused address, a lost connection and an error status all end in a UserError.
 */
#include "publish/wordpress_media.h"

#include "publish/publish_http.h"
#include "text/user_error.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

// Up to 10 MB go up: more time than a post takes, the same small reply.
constexpr net::HttpLimits kMediaUploadLimits{std::chrono::seconds(10), std::chrono::minutes(5), 4 << 20};

[[noreturn]] void fail(const WordPressAuth& auth, const std::string& reason) {
  throw UserError(vault::redactSecrets(reason, auth.secrets));
}

// The refusals are fixed sentences that quote nothing of the connection, so they are thrown as
// they are, without the redaction in fail.
WordPressAuth checkedAuth(const WordPressConnection& connection) {
  WordPressAuth auth = wordPressAuth(connection);
  if (auth.refusal) throw UserError(*auth.refusal);
  return auth;
}

// The reply of a successful request, or a failure naming what went wrong.
net::HttpResponse expectSuccess(const net::HttpOutcome& outcome, const WordPressAuth& auth, const char* step) {
  // Has to come before the status test: the response is dereferenced below, which relies on no
  // connection failure having been reported.
  if (const auto failure = connectionFailure(outcome)) fail(auth, std::string(step) + " (" + *failure + ").");
  if (!isSuccessStatus(outcome.response->status)) {
    fail(auth, std::string(step) + " (" + wordPressErrorText(*outcome.response) + ").");
  }
  return *outcome.response;
}

}  // namespace

WordPressMedia::WordPressMedia(std::shared_ptr<net::HttpClient> http) : http_(std::move(http)) {}

std::int64_t WordPressMedia::upload(const WordPressConnection& connection, const FeaturedImage& image,
                                    const Json& postId) const {
  const WordPressAuth auth = checkedAuth(connection);
  const auto outcome = http_->send({"POST",
                                    auth.base + "/wp-json/wp/v2/media?post=" + encodePathSegment(displayText(postId)),
                                    {{"Content-Type", image.mimeType},
                                     {"Content-Disposition", "attachment; filename=\"" + image.fileName + "\""},
                                     {"Authorization", auth.authorization}},
                                    image.bytes,
                                    kMediaUploadLimits});
  const net::HttpResponse reply = expectSuccess(outcome, auth, "thư viện ảnh của trang từ chối ảnh");
  const auto data = parseBody(reply.body);
  // value() throws on JSON that is not an object, hence the is_object test first; a success status
  // with a body of [] ends in the failure below.
  const auto id = data && data->is_object() ? wholeId(data->value("id", Json())) : std::nullopt;
  if (!id) fail(auth, std::string("thư viện ảnh của trang từ chối ảnh (") + kUnreadableReplyText + ").");
  return *id;
}

void WordPressMedia::setFeaturedMedia(const WordPressConnection& connection, const Json& postId,
                                      std::int64_t mediaId) const {
  const WordPressAuth auth = checkedAuth(connection);
  Json body = Json::object();
  body["featured_media"] = mediaId;
  const auto outcome = http_->send({"POST",
                                    auth.base + "/wp-json/wp/v2/posts/" + encodePathSegment(displayText(postId)),
                                    {{"Content-Type", "application/json"}, {"Authorization", auth.authorization}},
                                    jsonText(body),
                                    kPublishLimits});
  // Only the failure matters here: the returned reply is dropped, since nothing in it is needed.
  expectSuccess(outcome, auth, "bài viết không nhận ảnh đã tải lên");
}

}  // namespace vellora::publish
