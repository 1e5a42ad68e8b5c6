/*
 * Turns the store's history entries into JSON rows, keeping their order, and counts the words of
 * each named article on both sides of its change.
 */
#include "storage/save_history.h"

#include "seo/seo_figures.h"

namespace vellora::storage {
namespace {

// The body's words as the SEO audit counts them.
std::size_t wordsOf(const project::Article& article) { return seo::measureBody(article.content, {}).words; }

}  // namespace

Json saveHistoryRows(ProjectStore& store) {
  Json rows = Json::array();
  for (const HistoryEntry& entry : store.historyWithChanges(kNamedChangesPerVersion)) {
    // Stays null when there was no older snapshot to compare with; an empty array means the
    // comparison found no changed article.
    Json changes = nullptr;
    if (entry.changes) {
      changes = Json::array();
      for (const ArticleChange& change : *entry.changes) {
        changes.push_back({{"id", change.article.id},
                           {"title", change.article.title},
                           {"words", wordsOf(change.article)},
                           {"previousWords", change.before ? Json(wordsOf(*change.before)) : Json()},
                           {"removed", change.removed}});
      }
    }
    // changedCount can exceed the length of changes: with 5 changed articles, 3 are named and
    // changedCount is 5.
    rows.push_back({{"revision", entry.info.revision},
                    {"savedAt", entry.info.savedAt},
                    {"articleCount", entry.info.articleCount},
                    {"checkpoint", entry.info.checkpoint},
                    {"changedCount", entry.changedCount},
                    {"changes", std::move(changes)}});
  }
  return rows;
}

}  // namespace vellora::storage
