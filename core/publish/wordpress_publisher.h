// WordPressPublisher: creates a post through a WordPress site's REST API, and tests a
// connection by asking the site whose credential it is.
//
// Both calls refuse, before any request, an address the HTTPS rule for credentials refuses
// (plain http only to localhost, 127.0.0.1 or [::1]), and an application password shorter
// than a redactable secret (WordPress issues 24 characters; a shorter one could not be hidden
// in what the site answers). Requests carry the Basic credential of
// the user name and the application password (spaces dropped, UTF-8), follow no redirect,
// and never throw: every outcome is a PublishResult, redacted of the password as stored, the
// password without white space and the Basic credential. Blocking; safe from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/http_client.h"
#include "publish/publish_result.h"
#include "text/json.h"

namespace vellora::publish {

// Section "wordpress" of the credential store.
struct WordPressConnection {
  std::string siteUrl;  // with or without scheme and trailing slashes
  std::string username;
  std::string applicationPassword;  // as typed; WordPress shows it in groups of four

  // Throws UserError unless the three members are texts.
  static WordPressConnection fromJson(const Json& record);
};

// The REST base: siteUrl trimmed, trailing "/" removed, "https://" put in front unless it
// starts with "http://" or "https://".
std::string wordPressSiteBase(std::string_view siteUrl);

// base64 of the trimmed user name, ":" and the password with all white space removed.
std::string wordPressBasicCredential(std::string_view username, std::string_view applicationPassword);

// What every request to the site carries, and what its results are redacted of.
struct WordPressAuth {
  std::string base;           // wordPressSiteBase, as vault::browserUrl reads it
  std::string authorization;  // "Basic " + the credential
  std::vector<std::string> secrets;
  // Why nothing may be sent: the HTTPS rule refuses siteUrl or the base, or the password is
  // too short (kShortApplicationPasswordMessage). nullopt: send.
  std::optional<std::string> refusal;
};
WordPressAuth wordPressAuth(const WordPressConnection& connection);

// Why WordPress refused: the reply's `message`, or "Lỗi HTTP {status} ({statusText})".
std::string wordPressErrorText(const net::HttpResponse& reply);

inline constexpr const char* kShortApplicationPasswordMessage =
    "Mật khẩu ứng dụng WordPress quá ngắn. WordPress cấp mật khẩu ứng dụng dài 24 ký tự: hãy dán đúng mật khẩu đó.";

inline constexpr const char* kWordPressPostMissingMessage =
    "Bài viết đã đăng trước đó không còn trên trang WordPress (có thể đã bị xóa). "
    "Bạn có thể đăng bài này thành bài mới.";

inline constexpr const char* kScheduleInPastMessage = "Thời điểm hẹn giờ đăng phải ở sau thời điểm hiện tại.";

// A scheduled moment (milliseconds since the epoch) as WordPress's date_gmt
// ("YYYY-MM-DDTHH:MM:SS", UTC, whole seconds). Throws UserError(kScheduleInPastMessage)
// unless it lies after nowMs: WordPress would publish a past date at once.
std::string wordPressDateGmt(double scheduledMs, double nowMs);

// What a post carries beyond the request; each member left empty sends the post as before.
struct WordPressPostOptions {
  Json updatePostId;  // null: a new post; else that post is updated in place
  std::vector<std::int64_t> categoryIds;
  std::vector<std::int64_t> tagIds;
  // "YYYY-MM-DDTHH:MM:SS" in UTC: sent as date_gmt with status "future" (scheduled).
  std::optional<std::string> scheduledGmt;
};

class WordPressPublisher {
 public:
  explicit WordPressPublisher(std::shared_ptr<net::HttpClient> http);

  // POST {base}/wp-json/wp/v2/posts, or .../posts/{id} to update. Success carries the post's
  // id and link. An update whose post the site no longer has (404) fails with
  // kWordPressPostMissingMessage and postMissing set.
  // First the site's posts schema is read (wordpress_seo_meta.h): when it lists the SEO meta
  // keys, the post carries `meta` for them; either way a success says so in seoMetaSent.
  PublishResult publishToWordPress(const WordPressConnection& connection, const PublishRequest& request,
                                   const WordPressPostOptions& options = {}) const;
  // GET {base}/wp-json/wp/v2/users/me. The result has success and message only.
  PublishResult testWordPressConnection(const WordPressConnection& connection) const;

 private:
  std::shared_ptr<net::HttpClient> http_;
};

}  // namespace vellora::publish
