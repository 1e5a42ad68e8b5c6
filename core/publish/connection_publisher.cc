/*
 * Tests a connection or publishes an article by choosing the publisher for a PublishTarget. Both
 * actions look up the target's rules, save the record and hand the saved JSON, not the typed one,
 * to a publisher built for that single call. WordPress and Haravan publishes go through helpers
 * that turn a remembered post into an update and return the changed list of posts; the webhook
 * branch only sends the request. siteTerms and rememberedFor stay outside this path and write
 * nothing to the store.
 */
#include "publish/connection_publisher.h"

#include <algorithm>
#include <vector>

#include "publish/connection_record.h"
#include "publish/featured_image.h"
#include "publish/haravan_publisher.h"
#include "publish/webhook_publisher.h"
#include "publish/wordpress_media.h"
#include "publish/wordpress_publisher.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/credential_store.h"

namespace vellora::publish {
namespace {

constexpr const char* kTestFailurePrefix = "Lỗi kiểm tra kết nối: ";
constexpr const char* kPublishFailurePrefix = "Lỗi trong quá trình xuất bản: ";

// What a tab must have filled in, and the sentence shown otherwise. Testing and publishing share
// the fields but word the refusal differently.
struct TabRules {
  std::vector<const char*> required;
  const char* testMessage;
  const char* publishMessage;
};

// The tables are function-local statics, so the returned reference stays valid after the call. The
// webhook case leaves the switch to reach the final return, which gives every path a value.
const TabRules& rulesFor(PublishTarget target) {
  static const TabRules wordpress{{"siteUrl", "username", "applicationPassword"},
                                  "Vui lòng điền đầy đủ URL trang web, tên người dùng và mật khẩu ứng dụng WordPress.",
                                  "Vui lòng điền đầy đủ thông tin kết nối WordPress."};
  static const TabRules haravan{{"shopDomain", "accessToken"},
                                "Vui lòng điền tên miền cửa hàng (Shop Domain) và Access Token của Haravan.",
                                "Vui lòng điền đầy đủ thông tin cửa hàng Haravan."};
  static const TabRules webhook{
      {"webhookUrl"}, "Vui lòng nhập URL Webhook (LadiPage, CRM, v.v.).", "Vui lòng điền URL Webhook."};
  switch (target) {
    case PublishTarget::kWordPress:
      return wordpress;
    case PublishTarget::kHaravan:
      return haravan;
    case PublishTarget::kWebhook:
      break;
  }
  return webhook;
}

// Asks for one field at a time, because anyFieldEmpty takes an initializer_list and that cannot be
// built from a vector. A Haravan record with a shopDomain but no accessToken passes the first name
// and gives true at the second.
bool anyRequiredEmpty(PublishTarget target, const Json& record) {
  const auto& required = rulesFor(target).required;
  return std::any_of(required.begin(), required.end(),
                     [&record](const char* name) { return anyFieldEmpty(record, {name}); });
}

// The refusal stays nullopt, since callers use this for errors raised after the required fields
// were accepted.
PublishOutcome failed(PublishTarget target, const char* prefix, const std::string& error) {
  return {std::nullopt, PublishResult::failure(publishTargetName(target), prefix + error)};
}

}  // namespace

// An exact, case-sensitive match, so "WordPress" gives nullopt. Keep it the inverse of
// publishTargetName.
std::optional<PublishTarget> publishTargetNamed(std::string_view name) {
  if (name == "wordpress") return PublishTarget::kWordPress;
  if (name == "haravan") return PublishTarget::kHaravan;
  if (name == "webhook") return PublishTarget::kWebhook;
  return std::nullopt;
}

const char* publishTargetName(PublishTarget target) {
  switch (target) {
    case PublishTarget::kWordPress:
      return "wordpress";
    case PublishTarget::kHaravan:
      return "haravan";
    case PublishTarget::kWebhook:
      break;
  }
  return "webhook";
}

ConnectionPublisher::ConnectionPublisher(std::shared_ptr<vault::CredentialStore> credentials,
                                         std::shared_ptr<net::HttpClient> http, std::string haravanApiBase)
    : credentials_(std::move(credentials)), http_(std::move(http)), haravanApiBase_(std::move(haravanApiBase)) {}

Json ConnectionPublisher::saveRecord(PublishTarget target, const Json& record) const {
  return saveConnectionRecord(*credentials_, publishTargetName(target), record);
}

PublishOutcome ConnectionPublisher::testConnection(PublishTarget target, const Json& record) const {
  if (anyRequiredEmpty(target, record)) return {rulesFor(target).testMessage, {}};
  try {
    // The save comes first and its return value is what gets tested: masked secrets are real again
    // there, while `record` may still hold their masks. If the save throws, no test request is
    // sent.
    const Json saved = saveRecord(target, record);
    switch (target) {
      case PublishTarget::kWordPress:
        return {std::nullopt, WordPressPublisher(http_).testWordPressConnection(WordPressConnection::fromJson(saved))};
      case PublishTarget::kHaravan:
        return {std::nullopt,
                HaravanPublisher(http_, haravanApiBase_).testHaravanConnection(HaravanConnection::fromJson(saved))};
      case PublishTarget::kWebhook:
        break;
    }
    return {std::nullopt, WebhookPublisher(http_).testWebhookConnection(WebhookConnection::fromJson(saved))};
  } catch (const UserError& e) {
    // Only a UserError becomes a result; an exception of another type goes on to the caller.
    return failed(target, kTestFailurePrefix, e.what());
  }
}

PublishOutcome ConnectionPublisher::publish(PublishTarget target, const Json& record, const PublishRequest& request,
                                            const Json& publishedPosts, const PublishChoices& choices) const {
  // Checked before the fields, so with both the article and the tab empty the user is told about
  // the article.
  if (text::trim(request.content).empty()) return {kEmptyArticleMessage, {}};
  if (anyRequiredEmpty(target, record)) return {rulesFor(target).publishMessage, {}};
  try {
    const Json saved = saveRecord(target, record);
    switch (target) {
      case PublishTarget::kWordPress:
        return publishToWordPress(saved, request, publishedPosts, choices);
      case PublishTarget::kHaravan:
        return publishToHaravan(saved, request, publishedPosts, choices);
      case PublishTarget::kWebhook:
        break;
    }
    return {std::nullopt, WebhookPublisher(http_).publishToWebhook(WebhookConnection::fromJson(saved), request)};
  } catch (const UserError& e) {
    return failed(target, kPublishFailurePrefix, e.what());
  }
}

SiteTerms ConnectionPublisher::siteTerms(const Json& record, const std::function<bool()>& cancelled) const {
  // Nothing is caught here, so this refusal and the errors of resolving or reading reach the
  // caller without the prefix that publish puts in front.
  if (anyRequiredEmpty(PublishTarget::kWordPress, record))
    throw UserError(rulesFor(PublishTarget::kWordPress).publishMessage);
  return WordPressTerms(http_).read(
      WordPressConnection::fromJson(resolvedConnectionRecord(*credentials_, "wordpress", record)), cancelled);
}

std::optional<RememberedPost> ConnectionPublisher::rememberedFor(PublishTarget target, const Json& record,
                                                                 const Json& publishedPosts) {
  // A member that is missing or not a string reads as "", so a half-filled record causes no
  // exception here.
  const auto text = [&](const char* name) {
    return record.is_object() && record.contains(name) && record[name].is_string() ? record[name].get<std::string>()
                                                                                   : std::string();
  };
  switch (target) {
    case PublishTarget::kWordPress:
      return findRememberedPost(publishedPosts, "wordpress", wordPressSiteKey(text("siteUrl")));
    case PublishTarget::kHaravan: {
      auto post = findRememberedPost(publishedPosts, "haravan", haravanSiteKey(text("shopDomain")));
      if (post && post->blogId.empty()) return std::nullopt;  // an update must name the blog
      return post;
    }
    case PublishTarget::kWebhook:
      break;
  }
  return std::nullopt;
}

PublishOutcome ConnectionPublisher::publishToWordPress(const Json& saved, const PublishRequest& request,
                                                       const Json& publishedPosts,
                                                       const PublishChoices& choices) const {
  const WordPressConnection connection = WordPressConnection::fromJson(saved);
  // The same key serves to find, remember and forget the post, so what is stored after this
  // publish is what the next one looks up.
  const std::string site = wordPressSiteKey(connection.siteUrl);
  WordPressPostOptions options;
  if (choices.updateRemembered) {
    // With nothing remembered for the site, updatePostId stays as it was by default and the
    // publisher creates a post.
    if (const auto post = findRememberedPost(publishedPosts, "wordpress", site)) options.updatePostId = post->postId;
  }
  options.scheduledGmt = choices.scheduledGmt;
  try {
    // Names are turned into ids before the post is sent, so a term that cannot be resolved stops
    // the action before a post is created or changed.
    const WordPressTerms terms(http_);
    if (!choices.categories.empty())
      options.categoryIds = terms.resolve(connection, Taxonomy::kCategories, choices.categories);
    if (!choices.tags.empty()) options.tagIds = terms.resolve(connection, Taxonomy::kTags, choices.tags);
  } catch (const UserError& e) {
    // Returned here instead of left to publish(), so the message goes out without the general
    // publishing prefix.
    return {std::nullopt, PublishResult::failure("wordpress", e.what())};
  }

  PublishOutcome outcome{std::nullopt, WordPressPublisher(http_).publishToWordPress(connection, request, options)};
  // A reference into `outcome`, so the image texts appended further down reach the caller.
  PublishResult& result = outcome.result;
  if (result.postMissing) {
    // Dropping the post lets the next publish with updateRemembered create a new one instead of
    // asking for the same lost id again.
    outcome.publishedPosts = forgetPost(publishedPosts, "wordpress", site);
    return outcome;
  }
  // publishedPosts stays unset after a failure, which tells the caller there is no changed list to
  // store.
  if (!result.success) return outcome;
  // Done before the image step, so a failed image cannot lose the link to a post that is already
  // on the site. The empty last member is the blog id, which is filled only for Haravan.
  outcome.publishedPosts = rememberPost(publishedPosts, {"wordpress", site, result.postId, result.postUrl, ""});
  if (!choices.featuredImageUrl.empty()) {
    // The post stands either way: a failure here only adds why it has no image.
    try {
      const WordPressMedia media(http_);
      const FeaturedImage image = downloadFeaturedImage(*http_, choices.featuredImageUrl);
      // The upload is an argument, so it runs first and its result is what gets attached to the
      // post. An error from either call lands in the catch below.
      media.setFeaturedMedia(connection, result.postId, media.upload(connection, image, result.postId));
      result.message += kFeaturedImageSetText;
    } catch (const UserError& e) {
      // The text is added to the success message and `success` stays true; the prefix begins with
      // its own space.
      result.message += std::string(kFeaturedImageFailedPrefix) + e.what();
    }
  }
  return outcome;
}

PublishOutcome ConnectionPublisher::publishToHaravan(const Json& saved, const PublishRequest& request,
                                                     const Json& publishedPosts, const PublishChoices& choices) const {
  const HaravanConnection connection = HaravanConnection::fromJson(saved);
  const std::string site = haravanSiteKey(connection.shopDomain);
  std::optional<HaravanArticleRef> update;
  if (choices.updateRemembered) {
    // Asks rememberedFor instead of searching the list directly, so a post remembered without a
    // blog id is passed over and a new article is created.
    if (const auto post = rememberedFor(PublishTarget::kHaravan, saved, publishedPosts)) {
      update = HaravanArticleRef{post->postId, post->blogId};
    }
  }
  PublishOutcome outcome{std::nullopt,
                         HaravanPublisher(http_, haravanApiBase_).publishToHaravan(connection, request, update)};
  const PublishResult& result = outcome.result;
  if (result.postMissing) {
    outcome.publishedPosts = forgetPost(publishedPosts, "haravan", site);
  } else if (result.success && !result.blogId.empty()) {
    outcome.publishedPosts =
        rememberPost(publishedPosts, {"haravan", site, result.postId, result.postUrl, result.blogId});
  }
  return outcome;
}

}  // namespace vellora::publish
