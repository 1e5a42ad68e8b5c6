// The publish panel's WordPress features beyond creating a post, against a fake site:
// updating the post an article was published as, categories and tags by name, a featured
// image, a scheduled time.
#include <gtest/gtest.h>

#include "publish/connection_publisher.h"
#include "publish/featured_image.h"
#include "publish/wordpress_publisher.h"
#include "support/fake_wordpress.h"
#include "text/user_error.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"

namespace vellora::publish {
namespace {

constexpr const char* kPassword = "abcd EFGH ijkl 1234";
// The eight PNG signature bytes followed by 64 zero bytes. Both lengths are given explicitly,
// because a plain C string would stop at the first zero.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(64, '\0');

// Runs ConnectionPublisher against a fake site over HTTP. The tests keep no list of published
// posts in the fixture: they take it from one outcome and hand it to the next call.
class WordPressFeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override { store->initialize(); }

  // The saved connection as JSON. publish() and rememberedFor() both get it, so a remembered post
  // is looked up under the same site it was stored for.
  Json record() const { return {{"siteUrl", site.url()}, {"username", "admin"}, {"applicationPassword", kPassword}}; }
  PublishRequest request(std::string content = "# Bài\n\nNội dung.") const {
    return PublishRequest::forArticle("Bài", std::move(content), "Mô tả", "seo", {}, "draft");
  }
  // The defaults stand for an article never published before: no choices and an empty list of
  // remembered posts.
  PublishOutcome publish(const PublishChoices& choices = {}, const Json& posts = Json::array(),
                         std::string content = "# Bài\n\nNội dung.") const {
    return actions.publish(PublishTarget::kWordPress, record(), request(std::move(content)), posts, choices);
  }

  // Declared first because members are built in this order and actions needs the site's address,
  // the store and the client. The site expects the same credential that record() leads to.
  testing::FakeWordPress site{wordPressBasicCredential("admin", kPassword)};
  std::shared_ptr<vault::CredentialStore> store =
      std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  std::shared_ptr<net::HttpClient> http = net::makeCurlHttpClient();
  ConnectionPublisher actions{store, http, site.url()};
};

// Publishes three times: a new post, an update of that post, then a publish without the update
// choice. Each call receives the list that the one before returned.
TEST_F(WordPressFeaturesTest, APublishedPostIsRememberedAndUpdatedInPlace) {
  const PublishOutcome first = publish();
  ASSERT_TRUE(first.result.success) << first.result.message;
  ASSERT_TRUE(first.publishedPosts);
  const auto remembered =
      ConnectionPublisher::rememberedFor(PublishTarget::kWordPress, record(), *first.publishedPosts);
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->postId, first.result.postId);
  EXPECT_EQ(remembered->postUrl, first.result.postUrl);
  // The same site typed with spaces and trailing slashes is the same site; another is not.
  Json typed = record();
  typed["siteUrl"] = "  " + site.url() + "///";
  EXPECT_TRUE(ConnectionPublisher::rememberedFor(PublishTarget::kWordPress, typed, *first.publishedPosts));
  typed["siteUrl"] = "https://other.example";
  EXPECT_FALSE(ConnectionPublisher::rememberedFor(PublishTarget::kWordPress, typed, *first.publishedPosts));

  PublishChoices update;
  // Being remembered is not enough to update a post. The third publish below also passes a list
  // holding the post, but leaves this unset and so creates another.
  update.updateRemembered = true;
  const PublishOutcome second = publish(update, *first.publishedPosts, "# Bài\n\nNội dung mới.");
  ASSERT_TRUE(second.result.success) << second.result.message;
  EXPECT_EQ(second.result.postId, first.result.postId);
  // postId is a JSON value, so dump() gives the number as it stands in the message.
  EXPECT_EQ(second.result.message,
            "Đã cập nhật bài viết trên WordPress ở trạng thái \"DRAFT\" (ID: " + first.result.postId.dump() + ")!");
  const auto posts = site.posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_NE(posts.begin()->second["content"].get<std::string>().find("Nội dung mới."), std::string::npos);
  // The update keeps the single entry and adds no second one for the same post.
  EXPECT_EQ(second.publishedPosts->size(), 1u);

  // Without the choice the same article makes a new post, which is remembered instead.
  const PublishOutcome third = publish({}, *second.publishedPosts);
  EXPECT_NE(third.result.postId, first.result.postId);
  EXPECT_EQ(site.posts().size(), 2u);
  EXPECT_EQ(ConnectionPublisher::rememberedFor(PublishTarget::kWordPress, record(), *third.publishedPosts)->postId,
            third.result.postId);
}

// The update is refused instead of turning into a new post, so the user decides whether to publish
// again. The postMissing flag lets a caller tell this failure from others without reading the
// message.
TEST_F(WordPressFeaturesTest, APostDeletedOnTheSiteIsForgottenWithASentenceAndNoNewPost) {
  const PublishOutcome first = publish();
  site.deletePost(first.result.postId.get<int>());
  PublishChoices update;
  update.updateRemembered = true;
  const PublishOutcome second = publish(update, *first.publishedPosts);
  EXPECT_FALSE(second.result.success);
  EXPECT_TRUE(second.result.postMissing);
  EXPECT_EQ(second.result.message, kWordPressPostMissingMessage);
  EXPECT_EQ(second.result.toJson()["postMissing"], true);
  // A failed outcome can carry a list too. The caller has to store it, or the deleted post would
  // stay remembered.
  ASSERT_TRUE(second.publishedPosts);
  EXPECT_FALSE(ConnectionPublisher::rememberedFor(PublishTarget::kWordPress, record(), *second.publishedPosts));
  EXPECT_TRUE(site.posts().empty());
}

TEST_F(WordPressFeaturesTest, CategoriesAndTagsGoByIdAndNewNamesAreCreated) {
  site.addTerm("categories", "Tin tức & Sự kiện");
  site.addTerm("tags", "seo");
  site.addTerm("tags", "On-Page");
  const SiteTerms read = WordPressTerms(http).read(WordPressConnection::fromJson(record()));
  // ASSERT rather than EXPECT, since the lines after it index into the lists.
  ASSERT_EQ(read.categories.size(), 1u);
  EXPECT_EQ(read.categories[0].name, "Tin tức & Sự kiện");
  ASSERT_EQ(read.tags.size(), 2u);

  PublishChoices choices;
  // A choice with an id names a term the site has, and one with std::nullopt goes by its name
  // alone.
  choices.categories = {{read.categories[0].id, read.categories[0].name}, {std::nullopt, "Hướng dẫn"}};
  // A name the site has in another letter case comes back as the existing term.
  choices.tags = {
      {read.tags[0].id, "seo"}, {std::nullopt, "on-page"}, {std::nullopt, "AI mới"}, {std::nullopt, "AI mới"}};
  const PublishOutcome outcome = publish(choices);
  ASSERT_TRUE(outcome.result.success) << outcome.result.message;

  const Json categories = site.terms("categories");
  const Json tags = site.terms("tags");
  // One category existed and one is created. Four tag choices end as three tags: "seo" by id,
  // "on-page" matched to "On-Page", and "AI mới" created once although it is given twice.
  ASSERT_EQ(categories.size(), 2u);
  ASSERT_EQ(tags.size(), 3u);
  const Json post = site.posts().begin()->second;
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(post["categories"], (Json{categories[0]["id"], categories[1]["id"]}));
  EXPECT_EQ(post["tags"], (Json{tags[0]["id"], tags[1]["id"], tags[2]["id"]}));
}

// WordPress returns at most 100 terms per page, so 130 tags need a second request.
TEST_F(WordPressFeaturesTest, TermsAreReadAcrossPages) {
  for (int i = 0; i < 130; ++i) site.addTerm("tags", "tag-" + std::to_string(i));
  EXPECT_EQ(WordPressTerms(http).read(WordPressConnection::fromJson(record())).tags.size(), 130u);
}

TEST_F(WordPressFeaturesTest, AFeaturedImageGoesToTheMediaLibraryAndOntoThePost) {
  site.serveImage("anh-bia.png", {"image/png", kPng});
  PublishChoices choices;
  // The query string must not reach the file name: "anh-bia.png?v=2" is uploaded as "anh-bia.png".
  choices.featuredImageUrl = site.url("/images/anh-bia.png?v=2");
  const PublishOutcome outcome = publish(choices);
  ASSERT_TRUE(outcome.result.success) << outcome.result.message;
  EXPECT_NE(outcome.result.message.find(kFeaturedImageSetText), std::string::npos) << outcome.result.message;
  const auto media = site.media();
  ASSERT_EQ(media.size(), 1u);
  EXPECT_EQ(media[0]["mime_type"], "image/png");
  EXPECT_EQ(media[0]["disposition"], "attachment; filename=\"anh-bia.png\"");
  EXPECT_EQ(media[0]["size"], kPng.size());
  const Json post = site.posts().begin()->second;
  EXPECT_EQ(post["featured_media"], media[0]["id"]);
  // The media entry holds the post's id as text, hence dump() on the number.
  EXPECT_EQ(media[0]["post"], post["id"].dump());
}

// The image is an extra: when it fails, the post still counts as published and is remembered, and
// the reason is added to the end of the success message.
TEST_F(WordPressFeaturesTest, AFeaturedImageThatCannotBeUsedLeavesThePostPublishedAndSaysWhy) {
  site.serveImage("page.html", {"text/html", "<html></html>"});
  // The declared type is image/png but the bytes are not, so the header alone does not make a file
  // acceptable.
  site.serveImage("fake.png", {"image/png", "not really a png"});
  // Starts with JPEG signature bytes, so that only the size can be the reason: three bytes more
  // than the limit.
  site.serveImage("huge.jpg", {"image/jpeg", "\xFF\xD8\xFF" + std::string(kFeaturedImageMaxBytes, 'x')});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {site.url("/images/page.html"), "địa chỉ không phải ảnh JPEG, PNG, GIF hoặc WebP."},
      {site.url("/images/fake.png"), "địa chỉ không phải ảnh JPEG, PNG, GIF hoặc WebP."},
      {site.url("/images/huge.jpg"), "ảnh lớn hơn 10 MB."},
      {site.url("/images/missing.png"), "máy chủ ảnh trả về HTTP 404."},
      {"http://images.example/a.png", "địa chỉ ảnh phải bắt đầu bằng https:// (http:// chỉ dùng cho localhost)."},
      {"file:///etc/passwd", "địa chỉ ảnh phải bắt đầu bằng https:// (http:// chỉ dùng cho localhost)."},
  };
  for (const auto& [address, reason] : cases) {
    PublishChoices choices;
    choices.featuredImageUrl = address;
    const PublishOutcome outcome = publish(choices);
    EXPECT_TRUE(outcome.result.success) << address;
    EXPECT_TRUE(outcome.publishedPosts) << address;
    const std::string tail = std::string(kFeaturedImageFailedPrefix) + reason;
    // Compares the end of the message. std::min keeps the start from going below zero: with a
    // 10-byte message and a 30-byte tail it takes the whole message, and the comparison fails
    // normally instead of substr throwing.
    EXPECT_EQ(outcome.result.message.substr(outcome.result.message.size() -
                                            std::min(tail.size(), outcome.result.message.size())),
              tail)
        << outcome.result.message;
  }
  // None of the six cases may leave an upload behind or a featured_media field on its post.
  EXPECT_TRUE(site.media().empty());
  for (const auto& [id, post] : site.posts()) EXPECT_FALSE(post.contains("featured_media")) << id;
}

// request() asks for "draft", yet the post goes out as "future": a scheduled time overrides the
// requested status.
TEST_F(WordPressFeaturesTest, AScheduledPostGoesOutAsFutureWithItsUtcDate) {
  PublishChoices choices;
  choices.scheduledGmt = "2031-05-04T03:02:00";
  const PublishOutcome outcome = publish(choices);
  ASSERT_TRUE(outcome.result.success) << outcome.result.message;
  // find() and size() both count bytes, so the accented letters do not disturb this check that the
  // status follows directly after the opening words.
  EXPECT_EQ(outcome.result.message.find("ở trạng thái \"FUTURE\""),
            std::string("Đã đẩy bài viết thành công lên WordPress ").size());
  const Json post = site.posts().begin()->second;
  EXPECT_EQ(post["status"], "future");
  EXPECT_EQ(post["date_gmt"], "2031-05-04T03:02:00");
}

// Both arguments are milliseconds since the Unix epoch, the wanted time and then the current one.
// 1,900,000,000 seconds is 2030-03-17T17:46:40 UTC; the second call asks for a time before "now"
// and throws.
TEST(WordPressDateGmt, WritesUtcSecondsAndRefusesThePast) {
  EXPECT_EQ(wordPressDateGmt(1'900'000'000'000.0, 1'800'000'000'000.0), "2030-03-17T17:46:40");
  EXPECT_THROW(wordPressDateGmt(1'700'000'000'000.0, 1'800'000'000'000.0), UserError);
}

}  // namespace
}  // namespace vellora::publish
