// A site's categories and tags searched as the user types, for the publish panel's list of
// matches: the host holds the site's terms, the page draws at most kTermMatchLimit of them.
//
// A term matches when its name holds the query, both compared without marks and letter case
// (text::foldVietnameseMarks: "tin tuc" finds "Tin tức"); names that begin with the query come
// first, then the others, each in the site's order. An empty query matches every term.
// Immutable once built: safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "publish/wordpress_terms.h"

namespace vellora::publish {

inline constexpr std::size_t kTermMatchLimit = 20;

class SiteTermSearch {
 public:
  explicit SiteTermSearch(const SiteTerms& terms);

  std::vector<SiteTerm> matches(Taxonomy taxonomy, std::string_view query, std::size_t limit = kTermMatchLimit) const;
  std::size_t count(Taxonomy taxonomy) const;

 private:
  struct Entry {
    SiteTerm term;
    std::string folded;
  };
  const std::vector<Entry>& entries(Taxonomy taxonomy) const;

  std::vector<Entry> categories_;
  std::vector<Entry> tags_;
};

}  // namespace vellora::publish
