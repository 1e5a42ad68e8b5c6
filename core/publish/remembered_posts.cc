/*
 * Keeps an article's list of remembered posts, keyed by platform and site. A caller turns the
 * typed address into a site key, looks the post up with it, and after publishing gets back a new
 * list with the post replaced or removed. The input list is never modified, and a value that is
 * not a list counts as empty.
 */
#include "publish/remembered_posts.h"

#include "publish/haravan_publisher.h"
#include "publish/wordpress_publisher.h"

namespace vellora::publish {
namespace {

std::string asciiLower(std::string s) {
  for (auto& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The object test comes first because value() throws on other types. A missing member reads as
// null, which equals no text, so such an entry simply doesn't match.
bool isEntryFor(const Json& entry, const std::string& platform, const std::string& site) {
  return entry.is_object() && entry.value("platform", Json()) == platform && entry.value("site", Json()) == site;
}

Json asList(const Json& publishedPosts) { return publishedPosts.is_array() ? publishedPosts : Json::array(); }

}  // namespace

std::string wordPressSiteKey(const std::string& siteUrl) { return asciiLower(wordPressSiteBase(siteUrl)); }

std::string haravanSiteKey(const std::string& shopDomain) { return normaliseShopDomain(shopDomain); }

std::optional<RememberedPost> findRememberedPost(const Json& publishedPosts, const std::string& platform,
                                                 const std::string& site) {
  if (site.empty()) return std::nullopt;
  for (const Json& entry : asList(publishedPosts)) {
    if (!isEntryFor(entry, platform, site)) continue;
    const Json id = entry.value("postId", Json());
    // The first matching entry decides: if its id is 12.5 or "", the answer is no post, and later
    // entries are not tried.
    if (!(id.is_number_integer() || (id.is_string() && !id.get_ref<const std::string&>().empty()))) {
      return std::nullopt;
    }
    RememberedPost post{platform, site, id, std::nullopt, ""};
    if (const auto url = entry.find("postUrl"); url != entry.end() && url->is_string()) post.postUrl = *url;
    if (const auto blog = entry.find("blogId"); blog != entry.end()) {
      if (blog->is_string()) post.blogId = *blog;
      // A numeric blog id becomes text, so 1001 is returned as "1001" and is written back as text
      // by toJson.
      if (blog->is_number_integer()) post.blogId = blog->dump();
    }
    return post;
  }
  return std::nullopt;
}

Json toJson(const RememberedPost& post) {
  Json entry = Json::object();
  entry["platform"] = post.platform;
  entry["site"] = post.site;
  entry["postId"] = post.postId;
  if (post.postUrl) entry["postUrl"] = *post.postUrl;
  if (!post.blogId.empty()) entry["blogId"] = post.blogId;
  return entry;
}

Json rememberPost(const Json& publishedPosts, const RememberedPost& post) {
  // Forgetting first clears duplicates too, so exactly one entry for the pair remains, at the end
  // of the list.
  Json list = forgetPost(publishedPosts, post.platform, post.site);
  list.push_back(toJson(post));
  return list;
}

Json forgetPost(const Json& publishedPosts, const std::string& platform, const std::string& site) {
  Json list = Json::array();
  for (const Json& entry : asList(publishedPosts)) {
    if (!isEntryFor(entry, platform, site)) list.push_back(entry);
  }
  return list;
}

}  // namespace vellora::publish
