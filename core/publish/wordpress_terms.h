// A WordPress site's categories and tags by name: read once for the panel's suggestions, and
// turned into the ids a post is sent with, creating the names the site does not have yet.
//
// Same rules as WordPressPublisher: the HTTPS rule first, the Basic credential, no redirect.
// Failures throw UserError with a sentence already redacted of the connection's secrets.
// Blocking; safe from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/http_client.h"
#include "publish/wordpress_publisher.h"

namespace vellora::publish {

struct SiteTerm {
  std::int64_t id = 0;
  std::string name;  // as the site writes it (HTML entities decoded)
  bool operator==(const SiteTerm&) const = default;
};

struct SiteTerms {
  std::vector<SiteTerm> categories;
  std::vector<SiteTerm> tags;
};

// A term the user chose: one of the site's (by id), or a name to create.
struct TermChoice {
  std::optional<std::int64_t> id;
  std::string name;
};

enum class Taxonomy { kCategories, kTags };

// Per taxonomy at most kMaxTermPages pages of at most kTermsPerPage terms are read: a site
// that answers a page with more terms than it was asked for has the rest left out, and a
// page's reply may hold at most kTermPageLimits.maxBodyBytes. WordPress keeps a name to 200
// characters; a longer one is left out too, and so is a term listed again.
inline constexpr int kMaxTermPages = 10;
inline constexpr std::size_t kTermsPerPage = 100;
inline constexpr std::size_t kMaxTermNameLength = 200;
inline constexpr net::HttpLimits kTermPageLimits{std::chrono::seconds(10), std::chrono::seconds(60), 1 << 20};

inline constexpr const char* kTermsReadStoppedMessage = "Đã dừng đọc chuyên mục và thẻ của trang WordPress.";

class WordPressTerms {
 public:
  explicit WordPressTerms(std::shared_ptr<net::HttpClient> http);

  // GET {base}/wp-json/wp/v2/categories and .../tags, kTermsPerPage a page. `cancelled`
  // (optional) is asked while the read runs: true ends it with UserError(kTermsReadStoppedMessage).
  SiteTerms read(const WordPressConnection& connection, const std::function<bool()>& cancelled = nullptr) const;

  // The ids of the choices in order, duplicates dropped. A name without id is created (POST
  // {"name"}); when the site answers that the term exists, its id is taken.
  std::vector<std::int64_t> resolve(const WordPressConnection& connection, Taxonomy taxonomy,
                                    const std::vector<TermChoice>& choices) const;

 private:
  std::shared_ptr<net::HttpClient> http_;
};

// "&amp;", "&lt;", "&gt;", "&quot;", "&#039;" / "&#39;" as the characters they stand for.
std::string decodeBasicEntities(const std::string& text);

}  // namespace vellora::publish
