/*
 * Answers each query by a linear scan over names whose folded form was computed once, at
 * construction, so only the query is folded per call. Nothing changes after the constructor, and
 * callers get copies of the terms.
 */
#include "publish/site_term_search.h"

#include "text/vietnamese_text.h"

namespace vellora::publish {
namespace {

// A template because Entry is private to SiteTermSearch: the constructor supplies the type, which
// this free function could not name.
template <typename Entry>
std::vector<Entry> folded(const std::vector<SiteTerm>& terms) {
  std::vector<Entry> entries;
  entries.reserve(terms.size());
  for (const SiteTerm& term : terms) entries.push_back({term, text::foldVietnameseMarks(term.name)});
  return entries;
}

}  // namespace

SiteTermSearch::SiteTermSearch(const SiteTerms& terms)
    : categories_(folded<Entry>(terms.categories)), tags_(folded<Entry>(terms.tags)) {}

const std::vector<SiteTermSearch::Entry>& SiteTermSearch::entries(Taxonomy taxonomy) const {
  return taxonomy == Taxonomy::kCategories ? categories_ : tags_;
}

std::size_t SiteTermSearch::count(Taxonomy taxonomy) const { return entries(taxonomy).size(); }

std::vector<SiteTerm> SiteTermSearch::matches(Taxonomy taxonomy, std::string_view query, std::size_t limit) const {
  const std::string wanted = text::foldVietnameseMarks(query);
  std::vector<SiteTerm> starting;
  std::vector<SiteTerm> containing;
  for (const Entry& entry : entries(taxonomy)) {
    if (starting.size() == limit) break;
    // An empty query is found at position 0, so every term counts as a beginning match and site
    // order is kept.
    const std::size_t at = entry.folded.find(wanted);
    if (at == 0) {
      starting.push_back(entry.term);
    } else if (at != std::string::npos && containing.size() < limit) {
      // The scan goes on once this list is full, because a later beginning match still outranks
      // it. With limit 2 and query "tin", the names "Tin tức", "Bản tin", "Tin học" give the first
      // and the third.
      containing.push_back(entry.term);
    }
  }
  for (SiteTerm& term : containing) {
    if (starting.size() == limit) break;
    starting.push_back(std::move(term));
  }
  return starting;
}

}  // namespace vellora::publish
