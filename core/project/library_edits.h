// The library's article operations on the list itself: a new empty article, a copy of one,
// and ids that stay unique.
//
// Ids are "art-" followed by milliseconds since the epoch. ArticleIds hands out the current
// millisecond, or the one after the last it gave when that is not later (two articles made in
// one millisecond), skipping any id the library already holds (a restored backup may carry ids
// from the future). Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "project/article.h"

namespace vellora::project {

inline constexpr const char* kNewArticleTone = "Chuyên gia phân tích sâu sắc, uy tín và chuẩn mực";
inline constexpr const char* kNewArticleAudience = "Độc giả tìm kiếm thông tin trên Google";
inline constexpr const char* kNewArticleIntent = "Thông tin tìm kiếm tổng quan của người dùng";
inline constexpr const char* kUntitledCopyTitle = "Bài viết";
inline constexpr const char* kCopySuffix = " (Bản sao)";

class ArticleIds {
 public:
  std::string next(double nowMs, const std::vector<Article>& library);

 private:
  std::mutex mutex_;
  std::int64_t last_ = 0;
};

// An empty blog article with the default tone, audience and intent; both times `nowMs`.
Article newArticle(std::string id, double nowMs);

// Every member of `source` but the posts it was published as, then the new id, the title (or
// "Bài viết") with " (Bản sao)", and both times `nowMs`.
Article duplicateArticle(const Article& source, std::string id, double nowMs);

}  // namespace vellora::project
