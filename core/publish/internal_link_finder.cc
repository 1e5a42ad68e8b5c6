/*
 * Each call loads the WordPress record from the credential store anew, so a changed connection
 * takes effect on the next call. suggest reduces the site's address to a key, refills the kept
 * posts under the mutex when that key or the caller demands it, and hands them to
 * rankInternalLinks.
 */
#include "publish/internal_link_finder.h"

#include "publish/connection_record.h"
#include "publish/publish_http.h"
#include "publish/remembered_posts.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::publish {
namespace {

std::optional<WordPressConnection> storedConnection(const vault::CredentialStore& credentials) {
  const std::optional<Json> stored = credentials.get("wordpress");
  // A record with an empty field counts as not connected, so fromJson is reached only with all
  // three filled.
  if (!stored || anyFieldEmpty(*stored, {"siteUrl", "username", "applicationPassword"})) return std::nullopt;
  return WordPressConnection::fromJson(*stored);
}

}  // namespace

InternalLinkFinder::InternalLinkFinder(std::shared_ptr<vault::CredentialStore> credentials,
                                       std::shared_ptr<net::HttpClient> http)
    : credentials_(std::move(credentials)), http_(std::move(http)) {}

bool InternalLinkFinder::siteConnected() const { return storedConnection(*credentials_).has_value(); }

FoundLinks InternalLinkFinder::suggest(const project::Article& article, bool refresh) {
  const std::optional<WordPressConnection> connection = storedConnection(*credentials_);
  if (!connection) throw UserError(kNoWordPressSiteMessage);
  const std::string site = wordPressSiteKey(connection->siteUrl);

  std::lock_guard lock(mutex_);
  if (refresh || !posts_ || site_ != site) {
    // Read into a local first: if this throws, posts_ and site_ are both untouched and still
    // belong together.
    std::vector<SitePost> read = WordPressSitePosts(http_).read(*connection);
    posts_ = std::move(read);
    site_ = site;
  }
  const Json published = article.extra.value(kPublishedPostsMember, Json::array());
  const std::optional<RememberedPost> own = findRememberedPost(published, "wordpress", site);
  // Without a remembered post, or with an id that wholeId rejects, no post is held back as the
  // article's own.
  return {rankInternalLinks({article.focusKeyword, article.lsiKeywords, article.content}, *posts_,
                            own ? wholeId(own->postId) : std::nullopt),
          posts_->size()};
}

}  // namespace vellora::publish
