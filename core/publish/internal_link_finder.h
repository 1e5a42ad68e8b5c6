// The SEO column's internal-link suggestions for an article: the posts of the WordPress site
// stored in the credential store, read once and kept while the program runs (for that site;
// another site stored is read afresh), ranked for the article (internal_links.h) without the
// post the article was published as on that site.
//
// Thread-safe: calls run one at a time (a second waits for the first's read to end).
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "project/article.h"
#include "publish/internal_links.h"
#include "publish/wordpress_site_posts.h"

namespace vellora::vault {
class CredentialStore;
}

namespace vellora::publish {

inline constexpr const char* kNoWordPressSiteMessage =
    "Chưa kết nối trang WordPress. Hãy lưu kết nối trong Cài Đặt → Kết Nối WordPress.";

struct FoundLinks {
  std::vector<InternalLinkSuggestion> suggestions;
  std::size_t postCount = 0;  // the site's posts read (at most kMaxSitePosts)
};

class InternalLinkFinder {
 public:
  InternalLinkFinder(std::shared_ptr<vault::CredentialStore> credentials, std::shared_ptr<net::HttpClient> http);

  // Whether a WordPress record with its three fields is stored.
  bool siteConnected() const;

  // Reads the site's posts when none are kept for the stored site, or when `refresh`, then
  // ranks. Throws UserError: kNoWordPressSiteMessage, the HTTPS rule's sentence, or the read's
  // (wordpress_site_posts.h); a failed read keeps the posts kept before.
  FoundLinks suggest(const project::Article& article, bool refresh);

 private:
  std::shared_ptr<vault::CredentialStore> credentials_;
  std::shared_ptr<net::HttpClient> http_;
  std::mutex mutex_;
  std::string site_;  // the site key the kept posts are of
  std::optional<std::vector<SitePost>> posts_;
};

}  // namespace vellora::publish
