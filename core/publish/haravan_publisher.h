// HaravanPublisher: creates a blog article in a Haravan shop through the shop API with a
// private-app access token, and tests a connection by listing the shop's blogs.
//
// Requests go to the public API host (identified by the token alone), or straight to the
// shop's own address when that is written with a scheme or is a loopback host (local testing).
// Both calls refuse, before any request, an address the HTTPS rule for credentials refuses,
// and a token shorter than a redactable secret (no Haravan token is; a shorter one could not be
// hidden in what the shop answers). They follow no redirect, never throw, and return results redacted of the token.
// Blocking; safe from any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_client.h"
#include "publish/publish_result.h"
#include "text/json.h"

namespace vellora::publish {

inline constexpr const char* kHaravanPublicApiBase = "https://apis.haravan.com";
inline constexpr const char* kHaravanShopDomainSuffix = ".myharavan.com";

// Section "haravan" of the credential store.
struct HaravanConnection {
  std::string shopDomain;  // a bare shop name, a shop domain, or an address with scheme
  std::string accessToken;
  std::string blogId;  // empty: the shop's default blog

  // Throws UserError unless shopDomain and accessToken are texts and blogId, when present, is
  // a text or a whole number.
  static HaravanConnection fromJson(const Json& record);
};

// The shop's host name in lower case (scheme and path removed; a bare name gets the
// platform's suffix), or empty.
std::string normaliseShopDomain(std::string_view shopDomain);

inline constexpr const char* kShortHaravanTokenMessage =
    "Access Token Haravan quá ngắn. Hãy dán đầy đủ mã Access Token lấy từ Haravan.";

inline constexpr const char* kHaravanArticleMissingMessage =
    "Bài viết đã đăng trước đó không còn trên blog Haravan (có thể đã bị xóa). "
    "Bạn có thể đăng bài này thành bài mới.";

// The article an update replaces: the one created before, in its blog.
struct HaravanArticleRef {
  Json articleId;
  std::string blogId;
};

class HaravanPublisher {
 public:
  // publicApiBase: kHaravanPublicApiBase in the product; tests point it at a local server.
  HaravanPublisher(std::shared_ptr<net::HttpClient> http, std::string publicApiBase);

  // The address requests go to for this shopDomain (as stored, untrimmed).
  std::string apiBaseFor(std::string_view shopDomain) const;

  // POST {base}/com/blogs/{blogId}/articles.json, or {base}/com/articles.json without a blog;
  // with `update`, PUT {base}/com/blogs/{blogId}/articles/{id}.json of that article, which
  // fails with kHaravanArticleMissingMessage and postMissing set when the shop has it no more
  // (404). Success carries the blog holding the article when known.
  PublishResult publishToHaravan(const HaravanConnection& connection, const PublishRequest& request,
                                 const std::optional<HaravanArticleRef>& update = std::nullopt) const;
  // GET {base}/com/blogs.json. The result has platform, success and message only.
  PublishResult testHaravanConnection(const HaravanConnection& connection) const;

 private:
  std::shared_ptr<net::HttpClient> http_;
  std::string publicApiBase_;
};

}  // namespace vellora::publish
