// The posts an article was published as: one entry per platform and site, kept in the
// article's own record (member "publishedPosts", a list) so that backups and the save
// history carry it. Publishing the article to the same site again can then update that post
// in place instead of creating a duplicate.
//
// Entries: {"platform", "site", "postId", "postUrl"?, "blogId"?}. `site` is the target's own
// address as the publisher reaches it (WordPress: the REST base; Haravan: the shop's host),
// lower-cased, so that the same site typed differently still matches. Entries of a shape this
// program does not know are kept as they are. Pure functions; thread-safe.
#pragma once

#include <optional>
#include <string>

#include "project/article.h"
#include "text/json.h"

namespace vellora::publish {

using project::kPublishedPostsMember;

struct RememberedPost {
  std::string platform;  // "wordpress" or "haravan"
  std::string site;
  Json postId;
  std::optional<std::string> postUrl;
  std::string blogId;  // Haravan: the blog holding the article (its update names it)
};

// The site key for a WordPress siteUrl or a Haravan shopDomain as typed.
std::string wordPressSiteKey(const std::string& siteUrl);
std::string haravanSiteKey(const std::string& shopDomain);

// The article's remembered post for this platform and site, when its entry is well formed.
std::optional<RememberedPost> findRememberedPost(const Json& publishedPosts, const std::string& platform,
                                                 const std::string& site);

// The list with the entry for post.platform and post.site replaced by `post` (or added).
Json rememberPost(const Json& publishedPosts, const RememberedPost& post);
// The list without the entry for this platform and site.
Json forgetPost(const Json& publishedPosts, const std::string& platform, const std::string& site);

Json toJson(const RememberedPost& post);

}  // namespace vellora::publish
