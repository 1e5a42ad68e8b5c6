// The article record every subsystem works on, its outline, the article-list rule that
// guards every stored or imported library, and the onboarding article.
//
// JSON: to_json/from_json (found by ADL, so `Json j = article;` and `j.get<Article>()` work).
// from_json of an Article validates the record and throws UserError with the broken-article
// or the outline message; members this program does not know are kept in `extra`, in order,
// and written back after the known ones. Times and `level` are numbers: integral values are
// written as JSON integers, others as floating point.
//
// Articles are plain values; not thread-safe beyond that.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text/json.h"

namespace vellora::project {

// For a command or an edit naming an article the library does not hold.
inline constexpr const char* kArticleMissingMessage = "Không tìm thấy bài viết.";

// The unlisted member that keeps the posts an article was published as (core/publish/
// remembered_posts.h), so that backups carry them.
inline constexpr const char* kPublishedPostsMember = "publishedPosts";

inline constexpr const char* kArticleListInvalidMessage = "Danh sách bài viết không hợp lệ.";
inline constexpr const char* kArticleBrokenMessage =
    "Một bài viết bị lỗi hoặc trùng mã. Chưa thay đổi dữ liệu hiện có.";
inline constexpr const char* kOutlineInvalidMessage = "Dàn ý bài viết không hợp lệ. Chưa thay đổi dữ liệu hiện có.";

struct OutlineItem {
  std::string heading;  // may carry a leading "## " / "### " copied from the prompt
  double level = 2;     // 3 is an H3 subsection; anything else is written as H2
  std::vector<std::string> keyPoints;
  Json extra = Json::object();
  bool operator==(const OutlineItem&) const = default;
};

struct FaqItem {
  std::string question;
  std::string answer;
  Json extra = Json::object();
  bool operator==(const FaqItem&) const = default;
};

struct ArticleOutline {
  std::string searchIntent;
  std::vector<std::string> titles;
  std::string metaDescription;
  std::vector<OutlineItem> outline;
  std::vector<FaqItem> faq;
  Json extra = Json::object();
  bool operator==(const ArticleOutline&) const = default;
};

struct Article {
  std::string id;  // non-empty, unique within the library
  std::string title;
  std::string content;  // Markdown
  std::string focusKeyword;
  std::string metaDescription;
  std::string tone;
  std::string targetAudience;
  std::vector<std::string> lsiKeywords;
  std::string contentType = "blog";  // "blog", "tiktok", "youtube" or "pr"
  double createdAt = 0;              // milliseconds since the epoch
  double updatedAt = 0;
  std::optional<ArticleOutline> outline;
  std::optional<std::string> searchIntent;
  std::optional<std::string> featuredImage;
  Json extra = Json::object();  // unlisted members, kept unchanged
  bool operator==(const Article&) const = default;
};

void to_json(Json& j, const OutlineItem& item);
void to_json(Json& j, const FaqItem& item);
void to_json(Json& j, const ArticleOutline& outline);
void to_json(Json& j, const Article& article);
// Throw UserError(kOutlineInvalidMessage) for an outline (or part of one) of the wrong shape.
void from_json(const Json& j, OutlineItem& item);
void from_json(const Json& j, FaqItem& item);
void from_json(const Json& j, ArticleOutline& outline);
// Throws UserError(kArticleBrokenMessage) or UserError(kOutlineInvalidMessage).
void from_json(const Json& j, Article& article);

// Named forms of the above for one article.
Json articleToJson(const Article& article);
Article articleFromJson(const Json& j);

// The article-list rule on a JSON value: throws UserError with the first failure it meets
// ("Danh sách bài viết không hợp lệ." when `list` is not a list). An empty list is valid.
void validateArticleList(const Json& list);
// validateArticleList, then the typed records.
std::vector<Article> articleListFromJson(const Json& list);
Json articleListToJson(const std::vector<Article>& articles);

// The same rule on typed records (what their types cannot already guarantee: non-empty unique
// ids, the four content types, finite times and levels). Throws UserError like the above.
void validateArticles(const std::vector<Article>& articles);
// The same rule on one record, all but the uniqueness of its id.
void validateArticle(const Article& article);

// The onboarding article that fills an empty library; both times are `nowMs`.
Article sampleArticle(double nowMs);

}  // namespace vellora::project
