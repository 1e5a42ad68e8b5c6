// The SEO title, description and focus keyword go with a post exactly when the site's posts
// schema lists their meta keys (the companion plugin is active), against a fake site.
#include "publish/wordpress_seo_meta.h"

#include <gtest/gtest.h>

#include "publish/stored_wordpress_site.h"
#include "publish/wordpress_publisher.h"
#include "support/fake_wordpress.h"
#include "support/local_server.h"
#include "text/user_error.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"

namespace vellora::publish {
namespace {

// The fake site expects this password and connection() sends it, so a refusal in these tests comes
// only from a password changed on purpose.
constexpr const char* kPassword = "abcd EFGH ijkl 1234";

// Every test gets its own fake site and talks to it over HTTP through the real curl client, so
// posts and registered keys do not leak between tests.
class WordPressSeoMetaTest : public ::testing::Test {
 protected:
  WordPressConnection connection() const { return {site.url(), "admin", kPassword}; }
  // The title, keyword and body are fixed; a test varies only the description, where an empty one
  // must drop its keys, and the options, where updatePostId turns the call into an update.
  PublishResult publish(const std::string& metaDescription = "Mô tả meta của bài.",
                        const WordPressPostOptions& options = {}) const {
    // A new publisher is built per call, so nothing held in a publisher object carries over from
    // one publish to the next.
    return WordPressPublisher(http).publishToWordPress(
        connection(),
        PublishRequest::forArticle("Máy pha cà phê tốt nhất", "# Bài\n\nNội dung.", metaDescription, "máy pha cà phê",
                                   {}, "publish"),
        options);
  }

  testing::FakeWordPress site{wordPressBasicCredential("admin", kPassword)};
  std::shared_ptr<net::HttpClient> http = net::makeCurlHttpClient();
};

TEST_F(WordPressSeoMetaTest, WithoutTheKeysInTheSchemaThePostGoesAsBeforeAndSaysSo) {
  const PublishResult result = publish();
  // The assertion ends the test on a failed publish, before begin() could be dereferenced on an
  // empty set of posts.
  ASSERT_TRUE(result.success) << result.message;
  EXPECT_EQ(result.seoMetaSent, false);
  // A member left out of the JSON would read as null here and fail, so the result has to hold an
  // explicit false.
  EXPECT_EQ(result.toJson()["seoMetaSent"], false);
  EXPECT_FALSE(site.posts().begin()->second.contains("meta"));
}

TEST_F(WordPressSeoMetaTest, WithTheKeysInTheSchemaEveryPublishAndUpdateCarriesThem) {
  site.registerSeoMeta(true);
  const PublishResult created = publish();
  ASSERT_TRUE(created.success) << created.message;
  EXPECT_EQ(created.seoMetaSent, true);
  // Three values go out under two keys apiece. Comparing the whole object also rules out extra
  // keys.
  EXPECT_EQ(site.posts().begin()->second["meta"], (Json{{"_yoast_wpseo_title", "Máy pha cà phê tốt nhất"},
                                                        {"_yoast_wpseo_metadesc", "Mô tả meta của bài."},
                                                        {"_yoast_wpseo_focuskw", "máy pha cà phê"},
                                                        {"rank_math_title", "Máy pha cà phê tốt nhất"},
                                                        {"rank_math_description", "Mô tả meta của bài."},
                                                        {"rank_math_focus_keyword", "máy pha cà phê"}}));

  // An update with the description emptied leaves the site's description alone.
  WordPressPostOptions update;
  // Aims the second publish at the post just created, so the first entry of posts() is still the
  // one to look at.
  update.updatePostId = created.postId;
  const PublishResult updated = publish("", update);
  ASSERT_TRUE(updated.success) << updated.message;
  EXPECT_EQ(updated.seoMetaSent, true);
  // The first publish stored a description, so its absence now shows that the update left both
  // description keys out. An empty string would still have shown up as a present key.
  const Json meta = site.posts().begin()->second["meta"];
  EXPECT_FALSE(meta.contains("_yoast_wpseo_metadesc"));
  EXPECT_FALSE(meta.contains("rank_math_description"));
  EXPECT_EQ(meta["rank_math_focus_keyword"], "máy pha cà phê");
}

// The answer has three states: no value without a stored site, then false or true from the schema.
// A schema that cannot be read throws, so a refused login is not mistaken for a missing plugin.
TEST_F(WordPressSeoMetaTest, TheSettingsTabTellsWhetherTheStoredSiteHasThePlugin) {
  const auto store = std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  store->initialize();
  const StoredWordPressSite settings(store, http);
  EXPECT_EQ(settings.hasSeoMetaPlugin(), std::nullopt) << "no site stored";
  settings.save({{"siteUrl", site.url()}, {"username", "admin"}, {"applicationPassword", kPassword}});
  EXPECT_EQ(settings.hasSeoMetaPlugin(), false);
  // The same settings object is asked again, so an answer remembered from the call before would
  // fail here.
  site.registerSeoMeta(true);
  EXPECT_EQ(settings.hasSeoMetaPlugin(), true);

  settings.save({{"siteUrl", site.url()}, {"username", "admin"}, {"applicationPassword", "wrong password"}});
  try {
    settings.hasSeoMetaPlugin();
    // Reached only when nothing was thrown.
    FAIL();
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(),
                 "Không đọc được cấu trúc bài viết của trang WordPress: Sorry, you are not allowed to do that.");
  }
}

// One server plays three sites, told apart by the base path in front of /wp-json/wp/v2/posts. The
// schema is asked for with an OPTIONS request.
TEST(SeoMetaSchema, ListsOnlyTheKeysTheSchemaNamesAndSaysWhyWhenItCannotBeRead) {
  testing::LocalServer server;
  server.http.Options("/partial/wp-json/wp/v2/posts", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"schema":{"properties":{"meta":{"properties":{"rank_math_title":{},"other":{}}}}}})",
                    "application/json");
  });
  server.http.Options("/refused/wp-json/wp/v2/posts", [](const httplib::Request&, httplib::Response& res) {
    res.status = 401;
    res.set_content(R"({"code":"rest_not_logged_in","message":"Bạn chưa đăng nhập."})", "application/json");
  });
  // No status is set, so this goes out as a success whose body is not JSON; the failure has to
  // come from parsing and not from the status.
  server.http.Options("/html/wp-json/wp/v2/posts", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>maintenance</html>", "text/html");
  });
  server.start();
  const auto http = net::makeCurlHttpClient();
  const auto schemaAt = [&](const std::string& path) {
    return readSeoMetaSchema(*http, wordPressAuth({server.url(path), "admin", kPassword}));
  };

  const SeoMetaSchema partial = schemaAt("/partial");
  ASSERT_EQ(partial.listed.size(), 1u);
  EXPECT_STREQ(partial.listed[0].name, "rank_math_title");
  EXPECT_EQ(partial.failure, "");
  // The request has a description and a keyword too, but only the title's key is listed, so only
  // the title is sent.
  EXPECT_EQ(seoMetaMember(PublishRequest::forArticle("Tiêu đề", "x", "Mô tả", "từ khóa", {}, "draft"), partial.listed),
            (Json{{"rank_math_title", "Tiêu đề"}}));

  EXPECT_EQ(schemaAt("/refused").failure, "Bạn chưa đăng nhập.");
  // A refusal is still an answer: unreachable stays false, and the failure text is the message
  // from the site's own JSON body.
  EXPECT_FALSE(schemaAt("/refused").unreachable);
  EXPECT_EQ(schemaAt("/html").failure, "Phản hồi của máy chủ không phải JSON hợp lệ.");
  EXPECT_TRUE(schemaAt("/html").listed.empty());
  server.stop();
  // This path was read successfully above, so only the stopped server can explain the failure now.
  const SeoMetaSchema gone = schemaAt("/partial");
  EXPECT_TRUE(gone.unreachable);
  EXPECT_NE(gone.failure, "");
}

}  // namespace
}  // namespace vellora::publish
