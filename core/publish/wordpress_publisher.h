// WordPressPublisher: creates a post through a WordPress site's REST API, and tests a
// connection by asking the site whose credential it is.
//
// Both calls refuse, before any request, an address the HTTPS rule for credentials refuses
// (plain http only to localhost, 127.0.0.1 or [::1]). Requests carry the Basic credential of
// the user name and the application password (spaces dropped, UTF-8), follow no redirect,
// and never throw: every outcome is a PublishResult, redacted of the password as stored, the
// password without white space and the Basic credential. Blocking; safe from any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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

class WordPressPublisher {
 public:
  explicit WordPressPublisher(std::shared_ptr<net::HttpClient> http);

  // POST {base}/wp-json/wp/v2/posts. Success carries the post's id and link.
  PublishResult publishToWordPress(const WordPressConnection& connection,
                                   const PublishRequest& request) const;
  // GET {base}/wp-json/wp/v2/users/me. The result has success and message only.
  PublishResult testWordPressConnection(const WordPressConnection& connection) const;

 private:
  std::shared_ptr<net::HttpClient> http_;
};

}  // namespace vellora::publish
