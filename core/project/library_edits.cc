/*
 * Makes new and copied articles, and the ids for them. newArticle and duplicateArticle take the id
 * as given and do not check it; ArticleIds::next is what finds one unused in a library.
 */
#include "project/library_edits.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vellora::project {

std::string ArticleIds::next(double nowMs, const std::vector<Article>& library) {
  std::unordered_set<std::string> taken;
  for (const auto& article : library) taken.insert(article.id);
  std::lock_guard lock(mutex_);
  // With last_ 1000 and nowMs 1000.7 this gives 1001; if the library holds art-1001, the loop
  // moves on to 1002. Reading and setting last_ under one lock keeps two threads from getting the
  // same id.
  std::int64_t ms = std::max(static_cast<std::int64_t>(std::floor(nowMs)), last_ + 1);
  while (taken.contains("art-" + std::to_string(ms))) ++ms;
  last_ = ms;
  return "art-" + std::to_string(ms);
}

Article newArticle(std::string id, double nowMs) {
  Article article;
  article.id = std::move(id);
  article.contentType = "blog";
  article.tone = kNewArticleTone;
  article.targetAudience = kNewArticleAudience;
  article.searchIntent = kNewArticleIntent;
  article.createdAt = nowMs;
  article.updatedAt = nowMs;
  return article;
}

Article duplicateArticle(const Article& source, std::string id, double nowMs) {
  Article copy = source;
  copy.id = std::move(id);
  copy.title = (source.title.empty() ? std::string(kUntitledCopyTitle) : source.title) + kCopySuffix;
  copy.createdAt = nowMs;
  copy.updatedAt = nowMs;
  // The copy was never published: offering to update the original's post would overwrite it.
  copy.extra.erase(kPublishedPostsMember);
  return copy;
}

}  // namespace vellora::project
