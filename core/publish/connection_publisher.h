// ConnectionPublisher: testing a connection and publishing to it, for each target, each as one
// step: check the record's required fields as typed, save the record into the credential store
// and wait for the write, then run the target's test or publish. The record saved is the one
// the typed record stands for (publish/connection_record.h): the stored one with the typed
// members laid over it, so members the record leaves out (a webhook's customHeaders) survive,
// and each secret it holds masked taken back to the stored one.
//
// An empty required field or an article without text refuses the action, before
// anything is saved or sent. An error on the way (a refused save, a store not ready) becomes
// the failed result "Lỗi kiểm tra kết nối: …" / "Lỗi trong quá trình xuất bản: …". Results are
// redacted and carry no rawResponse. Blocking (the save and the network); safe from any thread.
//
// Beyond that, each optional (left at its default the action is the one above): updating the
// post the article was published as on the same site, instead of creating another (WordPress,
// Haravan); and for WordPress categories and tags by name, a featured image, and a scheduled
// time. The article's remembered posts go in and, when the action changed them, come back out
// for the caller to store with the article.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_client.h"
#include "publish/publish_result.h"
#include "publish/remembered_posts.h"
#include "publish/wordpress_terms.h"
#include "text/json.h"

namespace vellora::vault {
class CredentialStore;
}

namespace vellora::publish {

enum class PublishTarget { kWordPress, kHaravan, kWebhook };

// "wordpress", "haravan", "webhook" (also the platform and the vault section), else nullopt.
std::optional<PublishTarget> publishTargetNamed(std::string_view name);
const char* publishTargetName(PublishTarget target);

inline constexpr const char* kEmptyArticleMessage =
    "Bài viết chưa có nội dung văn bản để xuất bản. Hãy cho AI viết bài hoặc soạn thảo trước.";

// Either a refusal, the sentence to show (nothing was saved or sent), or a result.
struct PublishOutcome {
  std::optional<std::string> refusal;
  PublishResult result;
  // The article's remembered posts after a publish that changed them: a post created or
  // updated is remembered for its site, one found gone from the site is forgotten.
  std::optional<Json> publishedPosts = std::nullopt;
};

// The choices of a publish beyond the required fields.
struct PublishChoices {
  // Update the post remembered for this site; without one a new post is created.
  bool updateRemembered = false;
  // WordPress only.
  std::vector<TermChoice> categories;
  std::vector<TermChoice> tags;
  std::string featuredImageUrl;             // empty: none
  std::optional<std::string> scheduledGmt;  // see WordPressPostOptions
};

inline constexpr const char* kFeaturedImageFailedPrefix = " Chưa đặt được ảnh đại diện: ";
inline constexpr const char* kFeaturedImageSetText = " Đã đặt ảnh đại diện cho bài viết.";

class ConnectionPublisher {
 public:
  ConnectionPublisher(std::shared_ptr<vault::CredentialStore> credentials, std::shared_ptr<net::HttpClient> http,
                      std::string haravanApiBase);

  PublishOutcome testConnection(PublishTarget target, const Json& record) const;
  PublishOutcome publish(PublishTarget target, const Json& record, const PublishRequest& request,
                         const Json& publishedPosts = Json::array(), const PublishChoices& choices = {}) const;

  // The site's categories and tags, with the record the typed one stands for (not saved:
  // reading them changes nothing). Throws UserError: the WordPress publish refusal when a
  // required field is empty, kTermsReadStoppedMessage once
  // `cancelled` (optional) says so, else the read's redacted failure.
  SiteTerms siteTerms(const Json& record, const std::function<bool()>& cancelled = nullptr) const;

  // The post the article remembers for the site the record (as typed) names: the one a publish
  // with updateRemembered updates. Never for a webhook.
  static std::optional<RememberedPost> rememberedFor(PublishTarget target, const Json& record,
                                                     const Json& publishedPosts);

 private:
  // Lays `record` over the stored section, saves it and waits; returns what was saved.
  Json saveRecord(PublishTarget target, const Json& record) const;
  PublishOutcome publishToWordPress(const Json& saved, const PublishRequest& request, const Json& publishedPosts,
                                    const PublishChoices& choices) const;
  PublishOutcome publishToHaravan(const Json& saved, const PublishRequest& request, const Json& publishedPosts,
                                  const PublishChoices& choices) const;

  std::shared_ptr<vault::CredentialStore> credentials_;
  std::shared_ptr<net::HttpClient> http_;
  std::string haravanApiBase_;
};

}  // namespace vellora::publish
