// The library's figures: each article's SEO score and word count, and the totals over the
// whole list, as the library page and the audit centre show them; and the library's search.
//
// LibraryFigures keeps the figures of the current list in store order, with running sums, so
// that one article's change costs that article (scoring it) and the totals cost nothing. A
// whole-list change scores again only the articles whose scored fields differ from what it
// has. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seo/seo_score.h"
#include "text/json.h"

namespace vellora::seo {

struct ArticleFigures {
  std::string id;
  int seoScore = 0;
  std::int64_t wordCount = 0;  // the score's own count (SeoReport::wordCount)
  bool operator==(const ArticleFigures&) const = default;
};

struct LibraryTotals {
  std::size_t articleCount = 0;
  int averageScore = 0;  // the mean score rounded half up; 0 with no articles
  std::int64_t totalWords = 0;
  std::size_t excellentCount = 0;  // score 80 or more
  std::size_t needsWorkCount = 0;  // score below 60
  bool operator==(const LibraryTotals&) const = default;
};

// {"id", "seoScore", "wordCount"} / {"articleCount", "averageScore", "totalWords",
// "excellentCount", "needsWorkCount"}
Json toJson(const ArticleFigures& figures);
Json toJson(const LibraryTotals& totals);

// An article a library search found: `exact` when the query is written in it as typed (tone
// placement and composition aside), not only once marks are dropped.
struct LibraryMatch {
  std::string id;
  bool exact = false;
  bool operator==(const LibraryMatch&) const = default;
};

struct LibraryArticle {
  std::string id;
  SeoInput input;
};

class LibraryFigures {
 public:
  // The list as a whole, in store order.
  void replaceAll(const std::vector<LibraryArticle>& articles);

  // One article of the list changed; its new figures when they differ from the kept ones,
  // nullopt when they are the same or the id is not in the list.
  std::optional<ArticleFigures> update(const LibraryArticle& article);

  std::vector<ArticleFigures> figures() const;
  LibraryTotals totals() const;

  // The articles a search finds, in store order. Exact: the query, lower-cased and normalised
  // (text/vietnamese_text.h), is in the title, focus keyword or meta description read the same
  // way. Otherwise folded: with every mark dropped on both sides and đ read as d, it is in the
  // title or focus keyword ("loc khong khi" finds "Lọc không khí"). The query is not trimmed;
  // an empty one finds every article, exactly.
  std::vector<LibraryMatch> search(std::string_view query) const;

 private:
  struct Kept {
    std::size_t fingerprint = 0;  // of the five scored fields
    ArticleFigures figures;
    std::vector<std::string> searched;  // title, keyword and meta description as a search reads them
    std::vector<std::string> folded;    // title and keyword without marks
  };
  static Kept keptOf(const LibraryArticle& article, std::size_t fingerprint);
  void add(const ArticleFigures& f, int sign);

  mutable std::mutex mutex_;
  std::vector<std::string> order_;
  std::map<std::string, Kept, std::less<>> byId_;
  std::int64_t scoreSum_ = 0;
  std::int64_t wordSum_ = 0;
  std::size_t excellent_ = 0;
  std::size_t needsWork_ = 0;
};

}  // namespace vellora::seo
