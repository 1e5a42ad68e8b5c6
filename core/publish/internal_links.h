// Internal-link suggestions: which of the site's posts (wordpress_site_posts.h) an article
// should link to, ranked against the article's focus keyword, related keywords and level-2
// headings.
//
// Matching is Vietnamese-aware (text/vietnamese_text.h): a phrase and a post's title or
// excerpt are both folded (marks dropped, đ as d, lower case), so "máy lọc không khí" matches
// "May loc khong khi" and the other way round, and a phrase matches only whole words in order
// ("lọc" is not found in "bộ lọc nước" unless the words are there). A match in the title
// counts twice a match in the excerpt; the focus keyword counts most, then a related keyword,
// then a heading; a longer phrase a little more. Posts are ranked by their sum, newer (higher
// id) first on a tie, and each suggestion names the phrase that counted most.
//
// Left out: the post the article was itself published as, and posts the body already links
// to. Pure and thread-safe; linear in the posts' text times the number of phrases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "publish/wordpress_site_posts.h"

namespace vellora::publish {

inline constexpr std::size_t kMaxInternalLinkSuggestions = 10;

// What an article offers to match on.
struct LinkingArticle {
  std::string focusKeyword;
  std::vector<std::string> lsiKeywords;
  std::string content;  // the stored Markdown: its "## " lines are the headings
};

struct InternalLinkSuggestion {
  std::int64_t postId = 0;
  std::string title;
  std::string link;
  std::string phrase;  // the article's phrase that matched, as the article writes it
  // The first plain occurrence of the phrase in the body (outside headings and links), as the
  // body writes it (marks, case and all); nullopt when the body has none.
  std::optional<std::string> anchor;
};

std::vector<InternalLinkSuggestion> rankInternalLinks(const LinkingArticle& article, const std::vector<SitePost>& posts,
                                                      std::optional<std::int64_t> ownPostId,
                                                      std::size_t limit = kMaxInternalLinkSuggestions);

}  // namespace vellora::publish
