// The published posts of the writer's WordPress site, read for internal-link suggestions:
// GET {base}/wp-json/wp/v2/posts?_fields=id,title,link,excerpt, 100 a page, newest first, up
// to kMaxSitePosts.
//
// Same rules as WordPressPublisher: wordPressAuth's refusals first, the Basic credential, no
// redirect, each reply at most kPublishLimits' body cap. Failures throw UserError with the
// publisher's sentences, redacted of the connection's secrets: "Lỗi kết nối WordPress: …" for
// a site that cannot be reached, a redirect, a reply over the cap or one that is not a list of
// posts; "Lỗi xác thực WordPress (401): …" (or 403) for a refused credential. Blocking; safe
// from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "publish/wordpress_publisher.h"

namespace vellora::publish {

struct SitePost {
  std::int64_t id = 0;
  std::string title;    // plain text: tags dropped, entities decoded, white space collapsed
  std::string excerpt;  // likewise
  std::string link;     // an http(s) address; a post without one is left out
  bool operator==(const SitePost&) const = default;
};

inline constexpr int kSitePostsPerPage = 100;
inline constexpr int kMaxSitePosts = 500;

class WordPressSitePosts {
 public:
  explicit WordPressSitePosts(std::shared_ptr<net::HttpClient> http);

  std::vector<SitePost> read(const WordPressConnection& connection) const;

 private:
  std::shared_ptr<net::HttpClient> http_;
};

// Rendered HTML (a post's title or excerpt) as plain text: tags dropped, character references
// and the common named entities decoded, runs of white space as one space, trimmed.
std::string plainTextOfRendered(std::string_view html);

}  // namespace vellora::publish
