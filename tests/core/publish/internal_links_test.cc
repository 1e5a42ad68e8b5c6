// Internal-link suggestions: reading the site's posts in pages against a fake site, and
// ranking them against an article.
#include "publish/internal_links.h"

#include <gtest/gtest.h>

#include "publish/internal_link_finder.h"
#include "publish/remembered_posts.h"
#include "publish/wordpress_site_posts.h"
#include "support/fake_wordpress.h"
#include "support/local_server.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"

namespace vellora::publish {
namespace {

constexpr const char* kPassword = "abcd EFGH ijkl 1234";

SitePost post(std::int64_t id, std::string title, std::string excerpt = "") {
  return {id, std::move(title), std::move(excerpt), "https://blog.example/?p=" + std::to_string(id)};
}

// Keeps the order of the suggestions, so comparing with a list of ids checks the ranking as well
// as the selection.
std::vector<std::int64_t> idsOf(const std::vector<InternalLinkSuggestion>& suggestions) {
  std::vector<std::int64_t> ids;
  for (const auto& s : suggestions) ids.push_back(s.postId);
  return ids;
}

// Posts 2 and 1 hold the phrase in the title and post 4 only in its excerpt, so 4 comes last
// although its id is the highest of the three. Between equal matches the higher id leads. Post 3
// has only some of the words.
TEST(RankInternalLinks, MarkedAndUnmarkedFormsMatchWholeWordsBothWays) {
  const std::vector<SitePost> posts = {
      post(1, "May loc khong khi gia re"),
      post(2, "Top 5 MÁY LỌC KHÔNG KHÍ cho phòng ngủ"),
      post(3, "Bộ lọc nước gia đình"),
      post(4, "Bảo dưỡng định kỳ", "<p>Cách vệ sinh máy lọc không khí tại nhà.</p>"),
      post(5, "Máy lọc không khíXYZ"),  // not the same words
  };
  for (const std::string keyword : {"máy lọc không khí", "may loc khong khi", "  Máy Lọc Không Khí "}) {
    const auto suggestions = rankInternalLinks({keyword, {}, ""}, posts, std::nullopt);
    EXPECT_EQ(idsOf(suggestions), (std::vector<std::int64_t>{2, 1, 4})) << keyword;
    ASSERT_FALSE(suggestions.empty());
    // The phrase comes back trimmed but otherwise as typed: neither its marks nor its capitals are
    // normalised.
    EXPECT_EQ(suggestions[0].phrase, text::trim(keyword));
  }
  // The tone of an open rhyme placed either way is one word.
  EXPECT_EQ(idsOf(rankInternalLinks({"hòa bình", {}, ""}, {post(7, "Du lịch Hoà Bình")}, std::nullopt)),
            (std::vector<std::int64_t>{7}));
  // The letters "ai" occur only inside "hair", and a match must cover whole words.
  EXPECT_TRUE(rankInternalLinks({"ai", {}, ""}, {post(8, "Chăm sóc tóc hair")}, std::nullopt).empty());
}

TEST(RankInternalLinks, KeywordOverRelatedOverHeadingTitleOverExcerpt) {
  // The blank related keyword must match nothing, or post 14 would be suggested too. "Cà Phê"
  // repeats the focus keyword, and posts 13 and 12 still appear once each.
  const LinkingArticle article{"cà phê", {"pha chế", "   ", "Cà Phê"}, "# Bài\n\n## Rang hạt\n\nNội dung."};
  const std::vector<SitePost> posts = {
      post(10, "Rang hạt tại nhà"),               // heading, in the title
      post(11, "Học pha chế"),                    // related keyword, in the title
      post(12, "Tin tức", "Giá cà phê hôm nay"),  // keyword, in the excerpt
      post(13, "Cà phê sữa đá"),                  // keyword, in the title
      post(14, "Không liên quan"),
  };
  // The source of the phrase weighs more than the place it is found: post 12 has the keyword only
  // in its excerpt, yet stands above post 11, whose title holds a related keyword.
  const auto suggestions = rankInternalLinks(article, posts, std::nullopt);
  EXPECT_EQ(idsOf(suggestions), (std::vector<std::int64_t>{13, 12, 11, 10}));
  EXPECT_EQ(suggestions[2].phrase, "pha chế");
  EXPECT_EQ(suggestions[3].phrase, "Rang hạt");
}

TEST(RankInternalLinks, LeavesOutTheOwnPostAndLinkedPostsAndShowsAtMostTen) {
  std::vector<SitePost> posts;
  for (int id = 1; id <= 14; ++id) posts.push_back(post(id, "Hướng dẫn SEO số " + std::to_string(id)));
  // All fourteen titles match "seo". Post 14 is linked here and 13 is passed below as the
  // article's own post, which leaves twelve; the cut to ten then drops posts 2 and 1.
  const LinkingArticle article{"seo", {}, "Đã có [bài 14](https://blog.example/?p=14) trong bài."};
  const auto suggestions = rankInternalLinks(article, posts, 13);
  EXPECT_EQ(idsOf(suggestions), (std::vector<std::int64_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
}

TEST(RankInternalLinks, TheAnchorIsTheFirstPlainOccurrenceAsTheBodyWritesIt) {
  const std::vector<SitePost> posts = {post(1, "Máy lọc không khí loại nào tốt")};
  // The placeholder text keeps two outcomes apart: std::nullopt means the post was suggested
  // without an anchor, not that there was no suggestion.
  const auto anchorFor = [&](const std::string& content) {
    const auto suggestions = rankInternalLinks({"may loc khong khi", {}, content}, posts, std::nullopt);
    return suggestions.empty() ? std::optional<std::string>("(no suggestion)") : suggestions[0].anchor;
  };
  // The capital M shows that the second heading and the existing link, both in lower case, were
  // passed over. The phrase is found although bold marks end in the middle of it, and the anchor
  // carries no asterisks.
  EXPECT_EQ(anchorFor("# Máy lọc không khí\n\n## Chọn máy lọc không khí\n\n"
                      "Xem [máy lọc không khí](https://x.example) hoặc chọn **Máy lọc** không khí cho nhà."),
            "Máy lọc không khí");
  // Words in order match whatever the space between them (the editor shows one space).
  EXPECT_EQ(anchorFor("- mục một\n1. Dùng máy  lọc không khí\n"), "máy  lọc không khí");
  EXPECT_EQ(anchorFor("> Trích: máy lọc không khí.\n"), "máy lọc không khí");
  // The post is still suggested, because the keyword is matched against the post's title; the body
  // only decides whether there is an anchor.
  EXPECT_EQ(anchorFor("Không có cụm từ ở đây."), std::nullopt);
}

class SitePostsTest : public ::testing::Test {
 protected:
  WordPressConnection connection(std::string password = kPassword) const {
    return {site.url(), "admin", std::move(password)};
  }

  // The fake site expects the credential that connection() sends by default, so a test gets a 401
  // just by passing another password.
  testing::FakeWordPress site{wordPressBasicCredential("admin", kPassword)};
  WordPressSitePosts reader{net::makeCurlHttpClient()};
};

TEST_F(SitePostsTest, ReadsEveryPageUpToFiveHundredNewestFirst) {
  // 230 posts take three reads: 100, 100 and 30. The last one added is number 229, which must come
  // first, and the entities in title and excerpt arrive decoded.
  for (int i = 0; i < 230; ++i) site.addPublishedPost("Bài &amp; số " + std::to_string(i), "Tóm &#8220;tắt&#8221;");
  const auto posts = reader.read(connection());
  ASSERT_EQ(posts.size(), 230u);
  EXPECT_EQ(site.postListReads(), 3);
  EXPECT_EQ(posts.front().title, "Bài & số 229");
  EXPECT_EQ(posts.front().excerpt, "Tóm “tắt”");
  EXPECT_EQ(posts.front().link, site.url("/?p=" + std::to_string(posts.front().id)));

  for (int i = 0; i < 400; ++i) site.addPublishedPost("Thêm " + std::to_string(i), "");
  // The site now holds 630 posts, but the reading stops at the limit after five pages. The read
  // counter runs on from the first reading, hence 3 + 5 below.
  EXPECT_EQ(reader.read(connection()).size(), static_cast<std::size_t>(kMaxSitePosts));
  EXPECT_EQ(site.postListReads(), 3 + 5);
}

TEST_F(SitePostsTest, FailuresAreThePublishersSentencesWithSecretsHidden) {
  try {
    reader.read(connection("wrong password"));
    FAIL();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "Lỗi xác thực WordPress (401): Sorry, you are not allowed to do that.");
  }

  // The reader appends /wp-json/wp/v2/posts to the site address, so a path prefix on one server
  // serves as a separate site for each kind of bad reply.
  testing::LocalServer odd;
  odd.http.Get("/huge/wp-json/wp/v2/posts", [](const httplib::Request&, httplib::Response& res) {
    // 5 << 20 is 5,242,880 spaces, past the 4 MB limit. The body ends in a valid empty array, so
    // its size is the only ground for refusing it.
    res.set_content(std::string(5 << 20, ' ') + "[]", "application/json");
  });
  odd.http.Get("/echo/wp-json/wp/v2/posts", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(std::string(R"({"message":"bad password )") + kPassword + "\"}", "application/json");
  });
  odd.http.Get("/object/wp-json/wp/v2/posts", [](const httplib::Request&, httplib::Response& res) {
    // This is well-formed JSON, but a list of posts must be an array; an object gets the same
    // sentence as unreadable JSON.
    res.set_content(R"({"posts":[]})", "application/json");
  });
  odd.start();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {odd.url("/huge"), "Lỗi kết nối WordPress: Phản hồi của máy chủ vượt quá 4 MB."},
      {odd.url("/echo"), "Lỗi kết nối WordPress: bad password [ẩn]"},
      {odd.url("/object"), "Lỗi kết nối WordPress: Phản hồi của máy chủ không phải JSON hợp lệ."},
  };
  for (const auto& [url, sentence] : cases) {
    try {
      reader.read({url, "admin", kPassword});
      ADD_FAILURE() << url;
    } catch (const UserError& e) {
      EXPECT_EQ(e.what(), sentence);
    }
  }
  // With the server stopped, the detail comes from the HTTP client, so only the fixed beginning of
  // the sentence is compared.
  odd.stop();
  try {
    reader.read({odd.url(), "admin", kPassword});
    FAIL();
  } catch (const UserError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Lỗi kết nối WordPress: ")) << e.what();
  }
}

TEST_F(SitePostsTest, TheFinderKeepsTheStoredSitesPostsAndLeavesOutTheArticlesOwnPost) {
  const auto store = std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  store->initialize();
  InternalLinkFinder finder(store, net::makeCurlHttpClient());
  project::Article article;
  article.focusKeyword = "máy pha cà phê";
  EXPECT_FALSE(finder.siteConnected());
  try {
    finder.suggest(article, false);
    FAIL();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), kNoWordPressSiteMessage);
  }

  store->save("wordpress", {{"siteUrl", site.url()}, {"username", "admin"}, {"applicationPassword", kPassword}}).get();
  EXPECT_TRUE(finder.siteConnected());
  const int older = site.addPublishedPost("Máy pha cà phê gia đình", "");
  const int own = site.addPublishedPost("Chọn may pha ca phe", "");
  // This record ties the article to the post by platform, site key and post id. Without it the
  // article's own post would be suggested, since its unmarked title matches the keyword.
  article.extra[kPublishedPostsMember] =
      Json::array({toJson(RememberedPost{"wordpress", wordPressSiteKey(site.url()), own, std::nullopt, ""})});
  FoundLinks found = finder.suggest(article, false);
  // The count covers the posts read from the site, including the article's own, which only the
  // suggestions leave out.
  EXPECT_EQ(found.postCount, 2u);
  EXPECT_EQ(idsOf(found.suggestions), (std::vector<std::int64_t>{older}));

  // Kept: a new post on the site shows only after a refresh; a refresh that fails keeps them.
  const int newer = site.addPublishedPost("Máy pha cà phê văn phòng", "");
  EXPECT_EQ(finder.suggest(article, false).postCount, 2u);
  // Two calls without a refresh have cost a single reading of the site.
  EXPECT_EQ(site.postListReads(), 1);
  EXPECT_EQ(idsOf(finder.suggest(article, true).suggestions), (std::vector<std::int64_t>{newer, older}));
  store->save("wordpress", {{"siteUrl", site.url()}, {"username", "admin"}, {"applicationPassword", "wrong password"}})
      .get();
  // The stored password is now wrong, so the refresh fails with a 401. The call after it must
  // still find the three posts of the last good reading.
  EXPECT_THROW(finder.suggest(article, true), UserError);
  EXPECT_EQ(finder.suggest(article, false).postCount, 3u);
}

TEST(PlainTextOfRendered, DropsTagsDecodesEntitiesAndCollapsesSpace) {
  // Paragraph ends, the line break and the non-breaking space each become one plain space. An
  // unknown entity stays as written, while the reference to code point 0 becomes U+FFFD.
  EXPECT_EQ(plainTextOfRendered("<p>Một&nbsp;hai\n<strong>ba</strong></p><p>bốn &hellip; &#x1F600; &bogus; &#0;</p>"),
            "Một hai ba bốn … 😀 &bogus; \uFFFD");
  // A tag that is not closed takes the rest of the text with it, and the ends are trimmed.
  EXPECT_EQ(plainTextOfRendered("  a <b"), "a");
}

}  // namespace
}  // namespace vellora::publish
