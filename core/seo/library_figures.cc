/*
 * Keeps each article's score, word count and search texts, along with running sums over the list.
 * A fingerprint of the scored fields decides whether an article must be scored again, both when
 * the whole list is replaced and when one article changes. Scoring is done without holding the
 * mutex, and the results are then stored under it. Totals come from the sums alone, while figures
 * and searches walk the stored order.
 */
#include "seo/library_figures.h"

#include <functional>

#include "text/utf16.h"
#include "text/vietnamese_text.h"

namespace vellora::seo {
namespace {

// Both bounds are tested in add: 80 counts as excellent, 59 as needing work, and scores from 60 to
// 79 fall in neither count.
constexpr int kExcellentFrom = 80;
constexpr int kNeedsWorkBelow = 60;

std::size_t fingerprintOf(const SeoInput& input) {
  // Lengths between the fields keep ("ab", "c") apart from ("a", "bc").
  std::string joined;
  // Writes a field as its byte length, a colon and its text: ("ab", "c") gives "2:ab1:c", while
  // ("a", "bc") gives "1:a2:bc".
  const auto put = [&joined](const std::string& field) {
    joined += std::to_string(field.size());
    joined += ':';
    joined += field;
  };
  put(input.title);
  put(input.metaDescription);
  put(input.focusKeyword);
  for (const auto& keyword : input.lsiKeywords) put(keyword);
  joined += '|';
  put(input.content);
  return std::hash<std::string>{}(joined);
}

// A text as a search reads it: normalised and lower-cased, as the score reads text.
std::string searchedForm(std::string_view text) { return text::toLower(text::normalizeVietnamese(text)); }

}  // namespace

// Does the costly work for one article: scoring it and preparing its search texts. It is static
// and touches no member, so the callers run it without the lock. Whatever it reads from the input
// must also be in fingerprintOf, or a change to it would go unnoticed.
LibraryFigures::Kept LibraryFigures::keptOf(const LibraryArticle& article, std::size_t fingerprint) {
  const SeoReport report = ScoreArticleChecks(article.input);
  const SeoInput& in = article.input;
  return {fingerprint,
          {article.id, report.totalScore, static_cast<std::int64_t>(report.wordCount)},
          {searchedForm(in.title), searchedForm(in.focusKeyword), searchedForm(in.metaDescription)},
          {text::foldVietnameseMarks(in.title), text::foldVietnameseMarks(in.focusKeyword)}};
}

Json toJson(const ArticleFigures& figures) {
  return {{"id", figures.id}, {"seoScore", figures.seoScore}, {"wordCount", figures.wordCount}};
}

Json toJson(const LibraryTotals& totals) {
  return {{"articleCount", totals.articleCount},
          {"averageScore", totals.averageScore},
          {"totalWords", totals.totalWords},
          {"excellentCount", totals.excellentCount},
          {"needsWorkCount", totals.needsWorkCount}};
}

// Adds an article's share to the sums with sign +1 and takes it out with -1. Only figures that
// were added before may be taken out, because the counters are unsigned and would wrap below zero.
// The caller holds the mutex.
void LibraryFigures::add(const ArticleFigures& f, int sign) {
  scoreSum_ += sign * f.seoScore;
  wordSum_ += sign * f.wordCount;
  const auto count = [sign](std::size_t& counter) { sign > 0 ? ++counter : --counter; };
  if (f.seoScore >= kExcellentFrom) count(excellent_);
  if (f.seoScore < kNeedsWorkBelow) count(needsWork_);
}

void LibraryFigures::replaceAll(const std::vector<LibraryArticle>& articles) {
  std::map<std::string, Kept, std::less<>> kept;
  std::vector<std::string> order;
  order.reserve(articles.size());
  {
    std::lock_guard lock(mutex_);
    kept.swap(byId_);
  }
  std::map<std::string, Kept, std::less<>> next;
  for (const auto& article : articles) {
    const std::size_t fingerprint = fingerprintOf(article.input);
    const auto it = kept.find(article.id);
    // An entry with the same id and fingerprint is reused, so one edited article in a list of 500
    // costs one scoring.
    Kept entry = it != kept.end() && it->second.fingerprint == fingerprint ? it->second : keptOf(article, fingerprint);
    order.push_back(article.id);
    next.insert_or_assign(article.id, std::move(entry));
  }
  std::lock_guard lock(mutex_);
  order_ = std::move(order);
  byId_ = std::move(next);
  // The sums start again from zero instead of being adjusted, since articles may have left the
  // list.
  scoreSum_ = wordSum_ = 0;
  excellent_ = needsWork_ = 0;
  for (const auto& [id, entry] : byId_) add(entry.figures, +1);
}

std::optional<ArticleFigures> LibraryFigures::update(const LibraryArticle& article) {
  const std::size_t fingerprint = fingerprintOf(article.input);
  {
    // First look under the lock: an id outside the list or an unchanged fingerprint ends the call
    // before any scoring.
    std::lock_guard lock(mutex_);
    const auto it = byId_.find(article.id);
    if (it == byId_.end() || it->second.fingerprint == fingerprint) return std::nullopt;
  }
  Kept fresh = keptOf(article, fingerprint);
  std::lock_guard lock(mutex_);
  // The id is looked up again because the lock was released during scoring, and replaceAll may
  // have changed the map meanwhile; the earlier iterator can't be relied on.
  const auto it = byId_.find(article.id);
  if (it == byId_.end()) return std::nullopt;
  // Compared before the old entry is overwritten. When an article goes from 58 to 82, the two add
  // calls lower needsWork_, raise excellent_ and add 24 to scoreSum_.
  const bool same = it->second.figures == fresh.figures;
  add(it->second.figures, -1);
  add(fresh.figures, +1);
  // Stored even when the figures are equal, since the title or other searched text may have
  // changed and the fingerprint must match the new fields.
  it->second = std::move(fresh);
  if (same) return std::nullopt;
  return it->second.figures;
}

std::vector<ArticleFigures> LibraryFigures::figures() const {
  std::lock_guard lock(mutex_);
  std::vector<ArticleFigures> out;
  out.reserve(order_.size());
  for (const auto& id : order_) out.push_back(byId_.at(id).figures);
  return out;
}

std::vector<LibraryMatch> LibraryFigures::search(std::string_view query) const {
  // The query goes through the same two conversions as the kept texts, once and before the lock is
  // taken, so the loop only compares strings.
  const std::string searched = searchedForm(query);
  const std::string folded = text::foldVietnameseMarks(query);
  const auto holds = [](const std::vector<std::string>& texts, const std::string& q) {
    for (const std::string& t : texts) {
      if (t.find(q) != std::string::npos) return true;
    }
    return false;
  };
  std::lock_guard lock(mutex_);
  std::vector<LibraryMatch> matches;
  for (const auto& id : order_) {
    const Kept& kept = byId_.at(id);
    // The exact form is tried first and the folded one only when it fails, so an article isn't
    // listed twice for one place in the order.
    if (holds(kept.searched, searched)) {
      matches.push_back({id, true});
    } else if (holds(kept.folded, folded)) {
      matches.push_back({id, false});
    }
  }
  return matches;
}

LibraryTotals LibraryFigures::totals() const {
  std::lock_guard lock(mutex_);
  LibraryTotals totals;
  totals.articleCount = order_.size();
  // Rounds half up in whole numbers: scores 70 and 75 give (2 * 145 + 2) / (2 * 2) = 73. The test
  // for an empty list avoids a division by zero.
  totals.averageScore = order_.empty() ? 0
                                       : static_cast<int>((2 * scoreSum_ + static_cast<std::int64_t>(order_.size())) /
                                                          (2 * static_cast<std::int64_t>(order_.size())));
  totals.totalWords = wordSum_;
  totals.excellentCount = excellent_;
  totals.needsWorkCount = needsWork_;
  return totals;
}

}  // namespace vellora::seo
