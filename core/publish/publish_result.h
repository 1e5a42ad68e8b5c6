// What the publish panel hands to every publishing target, and what every target returns.
//
// Publishers never throw for HTTP or network failures: they return a PublishResult with
// success false and a sentence for the user. Before a result leaves a publisher it goes
// through redactResult, so its message holds no secret, it has no rawResponse, and a
// postUrl that carried a secret is gone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/json.h"

namespace vellora::publish {

struct PublishRequest {
  std::string title;
  std::string content;  // the article's Markdown
  std::string metaDescription;
  std::string focusKeyword;
  std::string status;                            // "draft" or "publish"; empty counts as "draft"
  std::optional<std::vector<std::string>> tags;  // absent when the article has no related keywords

  // The request for an article's fields: an empty title falls back to the focus keyword,
  // then to "Bài viết từ Vellora"; an empty keyword list gives no tags.
  static PublishRequest forArticle(const std::string& title, const std::string& content,
                                   const std::string& metaDescription, const std::string& focusKeyword,
                                   const std::vector<std::string>& lsiKeywords, std::string status);

  // Reads the members above from a JSON object (all optional; texts must be texts, status one
  // of "", "draft", "publish"). Throws UserError naming the bad member.
  static PublishRequest fromJson(const Json& value);
};

struct PublishResult {
  std::string platform;  // "wordpress", "haravan" or "webhook"
  bool success = false;
  Json postId;  // null when the target gave none
  std::optional<std::string> postUrl;
  std::string message;
  // What the server or the network said in its own words, for "Chi tiết"; often empty.
  std::string details;
  std::optional<Json> rawResponse;  // the decoded reply body; stripped by redactResult
  // An update found the post it was to update gone from the site; a new post is the way on.
  bool postMissing = false;
  // Haravan: the blog that holds the created article, when known (an update names it).
  std::string blogId;
  // WordPress, on success: whether the post went with the SEO title, description and focus
  // keyword (the site registers their meta keys); unset for the other targets.
  std::optional<bool> seoMetaSent;

  static PublishResult failure(std::string platform, std::string message);

  // platform, success, then postId / postUrl when known, then message, then postMissing and
  // seoMetaSent when set. Never rawResponse.
  Json toJson() const;
};

// A copy whose message and details have every secret replaced by "[ẩn]", without rawResponse,
// and without postUrl when that address contained a secret (in either of its redacted forms).
PublishResult redactResult(PublishResult result, const std::vector<std::string>& secrets);

}  // namespace vellora::publish
