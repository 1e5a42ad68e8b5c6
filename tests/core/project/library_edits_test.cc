/*
 * Checks the helpers that add articles to a library: making an id, building an empty article and
 * copying an existing one. The clock is a millisecond value passed in by the caller, so expected
 * ids and timestamps can be written out in full. The copy tests work on a sample article and cover
 * both what must carry over and what must not.
 */
#include "project/library_edits.h"

#include <gtest/gtest.h>

#include <set>

namespace vellora::project {
namespace {

constexpr double kNow = 1766140000123.0;

TEST(ArticleIds, StayUniqueWithinOneMillisecondAndBesideTakenIds) {
  // The returned ids are never put into the library, so only what this object remembers keeps the
  // calls apart. With the clock held at ...123 they end in 123, 124, then 126 because the library
  // holds 125, then 127.
  ArticleIds ids;
  std::vector<Article> library;
  library.push_back(newArticle("art-1766140000125", 0));  // from a restored backup

  std::set<std::string> seen;
  for (int i = 0; i < 4; ++i) seen.insert(ids.next(kNow, library));
  EXPECT_EQ(seen, (std::set<std::string>{"art-1766140000123", "art-1766140000124", "art-1766140000126",
                                         "art-1766140000127"}));
  EXPECT_EQ(ids.next(kNow + 1000, library), "art-1766140001123") << "a later clock is taken as it is";
}

TEST(NewArticle, IsAnEmptyBlogArticleWithTheDefaultBrief) {
  const Article article = newArticle("art-1", kNow);
  EXPECT_EQ(article.id, "art-1");
  EXPECT_TRUE(article.title.empty() && article.content.empty() && article.focusKeyword.empty() &&
              article.metaDescription.empty() && article.lsiKeywords.empty());
  EXPECT_EQ(article.contentType, "blog");
  EXPECT_EQ(article.tone, "Chuyên gia phân tích sâu sắc, uy tín và chuẩn mực");
  EXPECT_EQ(article.targetAudience, "Độc giả tìm kiếm thông tin trên Google");
  EXPECT_EQ(article.searchIntent, "Thông tin tìm kiếm tổng quan của người dùng");
  EXPECT_EQ(article.createdAt, kNow);
  EXPECT_EQ(article.updatedAt, kNow);
  EXPECT_FALSE(article.outline.has_value());
  validateArticle(article);
}

TEST(DuplicateArticle, CopiesEveryMemberUnderANewIdAndTitle) {
  Article source = sampleArticle(1000);
  source.extra = {{"custom", 1}};
  const Article copy = duplicateArticle(source, "art-2", kNow);
  EXPECT_EQ(copy.id, "art-2");
  EXPECT_EQ(copy.title, source.title + " (Bản sao)");
  EXPECT_EQ(copy.createdAt, kNow);
  EXPECT_EQ(copy.updatedAt, kNow);
  // Sets back the four members that should differ, so the comparison of whole articles covers the
  // rest, extra included.
  Article same = copy;
  same.id = source.id;
  same.title = source.title;
  same.createdAt = source.createdAt;
  same.updatedAt = source.updatedAt;
  EXPECT_EQ(same, source);

  source.title = "";
  EXPECT_EQ(duplicateArticle(source, "art-3", kNow).title, "Bài viết (Bản sao)");
}

TEST(DuplicateArticle, LeavesOutThePostsTheSourceWasPublishedAs) {
  Article source = sampleArticle(1000);
  source.extra[kPublishedPostsMember] =
      Json::array({{{"platform", "wordpress"}, {"site", "https://x"}, {"postId", 5}}});
  // Shows that one entry is dropped rather than extra being cleared.
  source.extra["kept"] = true;
  const Article copy = duplicateArticle(source, "art-2", kNow);
  EXPECT_FALSE(copy.extra.contains(kPublishedPostsMember));
  EXPECT_EQ(copy.extra["kept"], true);
}

}  // namespace
}  // namespace vellora::project
