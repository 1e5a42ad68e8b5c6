/*
 * Tests how a Haravan shop is reached, published to and probed. The shop text takes two paths: it
 * is normalised to a host for links and messages, and it decides the API base that requests
 * carrying the token go to. Shop, token and scheme are checked before any request; after that the
 * reply's status and body decide the result and its message. The tests on a fixture send real
 * requests to a local server and compare both what went out and what the caller is told.
 */
#include "publish/haravan_publisher.h"

#include <gtest/gtest.h>

#include "content/markdown_to_html.h"
#include "fake_target.h"
#include "publish/publish_http.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

using testing::FakeTarget;
using testing::RecordingHttpClient;
using testing::Reply;

// Thirteen characters, above the minimum of eight; a shorter token would be refused before any
// request and break the tests that expect one.
constexpr const char* kToken = "hrv_TOKEN_123";

TEST(NormaliseShopDomain, GivesTheLowerCaseHostOrEmpty) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"My-Store", "my-store.myharavan.com"},
      {"  my-store.myharavan.com  ", "my-store.myharavan.com"},
      {"HTTPS://Shop.MyHaravan.com/admin/blogs", "shop.myharavan.com"},
      {"http://cua-hang.vn/", "cua-hang.vn"},
      {"localhost:3000", "localhost:3000"},
      {"http://127.0.0.1:8080/x", "127.0.0.1:8080"},
      {"", ""},
      {" \u00A0\t", ""},
      {"https:///path", ""},
      {"ĐẸP-SHOP", "đẹp-shop.myharavan.com"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(normaliseShopDomain(in), want) << in;
}

TEST(HaravanApiBase, IsThePublicHostUnlessTheShopHasASchemeOrIsLoopback) {
  const HaravanPublisher publisher(net::makeCurlHttpClient(), kHaravanPublicApiBase);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"My-Store", "https://apis.haravan.com"},
      {"shop.myharavan.com", "https://apis.haravan.com"},
      // Upper-case scheme: not "http" as written, so the public host.
      {"HTTPS://Shop.MyHaravan.com/admin", "https://apis.haravan.com"},
      {"https://shop.example.vn//", "https://shop.example.vn"},
      {"localhost:3000", "http://localhost:3000"},
      {"127.0.0.1:9/", "http://127.0.0.1:9"},
      {"http://127.0.0.1:9/api/", "http://127.0.0.1:9/api"},
      // Begins with "http" but names no scheme: https, as the HTTPS rule reads it.
      {"httpshop.example:8443", "https://httpshop.example:8443"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(publisher.apiBaseFor(in), want) << in;
}

// Records what would be sent and sends nothing.
class NoNetworkHttpClient final : public net::HttpClient {
 public:
  // Returns no response and an error text, so the publisher takes its connection-failure branch
  // after the address has been noted.
  net::HttpOutcome send(const net::HttpRequest& request) override {
    urls.push_back(request.url);
    return {std::nullopt, "not sent"};
  }
  std::vector<std::string> urls;
};

TEST(HaravanApiBase, AShopThatOnlyBeginsWithHttpGetsItsTokenOverHttps) {
  const auto http = std::make_shared<NoNetworkHttpClient>();
  const HaravanPublisher publisher(http, kHaravanPublicApiBase);
  // Both calls below fail because nothing is sent, so their results are dropped; only the
  // addresses matter, listed in the order of the calls. An empty PublishRequest is enough, since
  // this layer does not refuse an article without text.
  const HaravanConnection shop{"httpshop.example:8443", kToken, ""};
  (void)publisher.testHaravanConnection(shop);
  (void)publisher.publishToHaravan(shop, PublishRequest{});
  EXPECT_EQ(http->urls, (std::vector<std::string>{"https://httpshop.example:8443/com/blogs.json",
                                                  "https://httpshop.example:8443/com/articles.json"}));
}

class HaravanPublisherTest : public ::testing::Test {
 protected:
  // The trailing slash and the spaces around the token are deliberate. Tests that compare URLs and
  // headers expect a single slash and the bare token, so they also prove that both values are
  // cleaned up before use.
  HaravanConnection shopOnTarget(std::string blogId = "") const {
    return {target.url("/"), std::string("  ") + kToken + " ", std::move(blogId)};
  }
  PublishRequest request() const {
    PublishRequest r;
    r.title = "Tiêu đề";
    r.content = "# Tiêu đề\n\nĐoạn **một**.";
    r.metaDescription = "Mô tả";
    r.focusKeyword = "seo";
    r.status = "publish";
    r.tags = std::vector<std::string>{"seo", "marketing"};
    return r;
  }
  const std::vector<net::HttpRequest>& sent() const { return http->sent; }

  // Declared before publisher, whose initialiser uses both target and http.
  FakeTarget target;
  std::shared_ptr<RecordingHttpClient> http = std::make_shared<RecordingHttpClient>();
  // The second argument replaces the public API host, so a bare shop name such as "My-Store" ends
  // up at the local server too.
  HaravanPublisher publisher{http, target.url()};
};

TEST_F(HaravanPublisherTest, PublishSendsTheArticleAndReadsBackItsAddress) {
  target.answer({201, R"({"article":{"id":1001,"handle":"tieu-de","published":true}})"});
  // The blog id is trimmed as well: " 77 " becomes the path segment 77.
  const PublishResult result = publisher.publishToHaravan(shopOnTarget(" 77 "), request());

  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(result.platform, "haravan");
  EXPECT_EQ(result.postId, 1001);
  // The public link is put together from the shop's host and the handle in the reply, with "all"
  // in the blog's place rather than the id 77.
  EXPECT_EQ(result.postUrl, "http://" + target.hostAndPort() + "/blogs/all/tieu-de");
  EXPECT_EQ(result.message, "Đã xuất bản thành công bài viết lên Haravan (Đã phát hành)!");
  EXPECT_FALSE(result.rawResponse.has_value());

  ASSERT_EQ(sent().size(), 1u);
  const net::HttpRequest& req = sent()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.url, target.url("/com/blogs/77/articles.json"));
  // The list is compared in order. The token travels in two headers, and Content-Type is there
  // because this request has a body; the connection test sends only the first two.
  EXPECT_EQ(req.headers, (HeaderList{{"Authorization", std::string("Bearer ") + kToken},
                                     {"X-Haravan-Access-Token", kToken},
                                     {"Content-Type", "application/json"}}));
  // The body is compared as text, so it must match exactly. The tags are joined with a comma and a
  // space, published is true because the status is "publish", and the HTML comes from the same
  // converter the publisher is expected to use.
  Json article = Json::object();
  article["title"] = "Tiêu đề";
  article["body_html"] = content::MarkdownToHtml("# Tiêu đề\n\nĐoạn **một**.");
  article["summary_html"] = "Mô tả";
  article["author"] = "Vellora AI";
  article["tags"] = "seo, marketing";
  article["published"] = true;
  EXPECT_EQ(*req.body, Json({{"article", article}}).dump());
}

TEST_F(HaravanPublisherTest, ABareShopNameGoesToThePublicHostAndLinksToTheAdminPage) {
  // This reply has no "article" wrapper and no handle. The id is then read from the top level, and
  // the link falls back to the shop's admin page for article 9.
  target.answer({201, R"({"id":9,"title":"x"})"});
  PublishRequest r = request();
  // An empty status counts as a draft: published is sent as false and the message says so.
  r.status = "";
  // A blog id of spaces only is treated as none, so the path has no blogs segment and is just
  // /com/articles.json.
  const PublishResult result = publisher.publishToHaravan({"My-Store", kToken, "  "}, r);
  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(result.postUrl, "https://my-store.myharavan.com/admin/blogs/articles/9");
  EXPECT_EQ(result.message, "Đã xuất bản thành công bài viết lên Haravan (Bản nháp)!");
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].url, target.url("/com/articles.json"));
  EXPECT_EQ(Json::parse(*sent()[0].body)["article"]["published"], false);
}

TEST_F(HaravanPublisherTest, ALoopbackShopWithoutSchemeIsReachedOverHttp) {
  target.answer({201, R"({"article":{"id":2,"handle":"bai"}})"});
  // The slash after the port must not be doubled when the API path is appended. The link in the
  // result uses http as well, because the host is loopback.
  const PublishResult result = publisher.publishToHaravan({target.hostAndPort() + "/", kToken, ""}, request());
  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(sent().at(0).url, target.url("/com/articles.json"));
  EXPECT_EQ(result.postUrl, "http://" + target.hostAndPort() + "/blogs/all/bai");
}

TEST_F(HaravanPublisherTest, AnUpdatePutsTheArticleInItsBlogAndAMissingOneIsSaidSo) {
  target.answer({200, R"({"article":{"id":77,"blog_id":5,"handle":"bai-viet"}})"});
  // Passing a reference to an existing article turns the POST into a PUT that names both blog and
  // article. The blog comes from the reference here, since the connection's own blog id is empty.
  const PublishResult updated = publisher.publishToHaravan(shopOnTarget(), request(), HaravanArticleRef{77, "5"});
  EXPECT_TRUE(updated.success) << updated.message;
  EXPECT_EQ(updated.postId, 77);
  EXPECT_EQ(updated.blogId, "5");
  EXPECT_EQ(updated.message, "Đã cập nhật bài viết trên Haravan (Đã phát hành)!");
  ASSERT_EQ(target.received().size(), 1u);
  EXPECT_EQ(target.received()[0].method, "PUT");
  EXPECT_EQ(target.received()[0].path, "/com/blogs/5/articles/77.json");
  EXPECT_EQ(Json::parse(target.received()[0].body)["article"]["title"], "Tiêu đề");

  // A 404 means something special only when an article is being updated: postMissing lets the
  // caller tell a vanished article from other failures. For a new article the same status is an
  // ordinary publishing failure, as the table of failures shows.
  target.answer({404, R"({"errors":"Not Found"})"});
  const PublishResult missing = publisher.publishToHaravan(shopOnTarget(), request(), HaravanArticleRef{77, "5"});
  EXPECT_FALSE(missing.success);
  EXPECT_TRUE(missing.postMissing);
  EXPECT_EQ(missing.message, kHaravanArticleMissingMessage);

  // A new article into the default blog tells which blog took it.
  target.answer({201, R"({"article":{"id":78,"blog_id":9}})"});
  // The numeric blog_id 9 is handed back as text, the form that HaravanArticleRef takes for a
  // later update.
  EXPECT_EQ(publisher.publishToHaravan(shopOnTarget(), request()).blogId, "9");
}

TEST_F(HaravanPublisherTest, TitleAndTagsFallBack) {
  struct Case {
    std::string title, keyword;
    std::optional<std::vector<std::string>> tags;
    std::string wantTitle, wantTags;
  };
  // The title falls back to the keyword and then to a fixed text. The tags fall back to the
  // keyword both when the list is absent and when it is empty; a list with entries wins, so "a" is
  // sent and "k" is not.
  const std::vector<Case> cases = {
      {"", "từ khóa", std::nullopt, "từ khóa", "từ khóa"},
      {"", "", std::nullopt, "Bài viết từ Vellora", ""},
      {"T", "k", std::vector<std::string>{}, "T", "k"},
      {"T", "k", std::vector<std::string>{"a"}, "T", "a"},
  };
  target.answer({201, R"({"article":{"id":1}})"});
  for (const auto& c : cases) {
    PublishRequest r = request();
    r.title = c.title;
    r.focusKeyword = c.keyword;
    r.tags = c.tags;
    ASSERT_TRUE(publisher.publishToHaravan(shopOnTarget(), r).success);
    // The ASSERT above ends the test when publishing fails, so back() is this round's request and
    // not one from an earlier case.
    const Json article = Json::parse(*sent().back().body)["article"];
    EXPECT_EQ(article["title"], c.wantTitle);
    EXPECT_EQ(article["tags"], c.wantTags);
  }
}

TEST_F(HaravanPublisherTest, ABlogIdIsOnePathSegment) {
  target.answer({201, R"({"article":{"id":1}})"});
  // Slashes and the question mark are percent-encoded, so the id can neither climb to another path
  // nor start a query. Left as they are, they would let a mistyped id send the article to a
  // different endpoint.
  ASSERT_TRUE(publisher.publishToHaravan(shopOnTarget("12/../../x?y"), request()).success);
  EXPECT_EQ(sent()[0].url, target.url("/com/blogs/12%2F..%2F..%2Fx%3Fy/articles.json"));
}

TEST_F(HaravanPublisherTest, PublishFailuresGiveTheirMessages) {
  const std::string auth =
      "Lỗi xác thực Haravan (401/403): Access Token không hợp lệ hoặc không có quyền truy cập Articles.";
  // For 401 and 403 the status alone decides, whatever the body holds. Other error statuses show
  // the "errors" member as JSON text, which is why "Not Found" keeps its quotes; a null member or
  // a body that is not JSON gives the HTTP status instead. A success status is not enough either:
  // without valid JSON and an article id the result is still a failure.
  const std::vector<std::pair<Reply, std::string>> cases = {
      {{401, R"({"errors":"Unauthorized"})"}, auth},
      {{403, ""}, auth},
      {{422, R"({"errors":{"title":["không được để trống"],"body":"x"}})"},
       R"(Đăng bài lên Haravan thất bại: {"title":["không được để trống"],"body":"x"})"},
      {{404, R"({"errors":"Not Found"})"}, R"(Đăng bài lên Haravan thất bại: "Not Found")"},
      {{500, "<html>oops</html>", "text/html"}, "Đăng bài lên Haravan thất bại: HTTP 500 (Internal Server Error)"},
      {{502, R"({"errors":null})"}, "Đăng bài lên Haravan thất bại: HTTP 502 (Bad Gateway)"},
      {{200, "not json", "text/plain"}, "Lỗi kết nối tới Haravan: Phản hồi của máy chủ không phải JSON hợp lệ."},
      {{201, R"({"article":{"handle":"x"}})"}, "Lỗi kết nối tới Haravan: Haravan không trả về ID của bài viết đã tạo."},
      {{302, "", "text/plain", {{"Location", "/account/login"}}},
       "Lỗi kết nối tới Haravan: Máy chủ trả về chuyển hướng (HTTP 302); yêu cầu không đi theo chuyển hướng."},
  };
  for (const auto& [reply, message] : cases) {
    target.answer(reply);
    const PublishResult result = publisher.publishToHaravan(shopOnTarget(), request());
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, message) << reply.status;
    EXPECT_FALSE(result.postUrl.has_value());
  }
  // The 302 reply points to /account/login. Finding only the articles path among the received
  // requests proves that the redirect was not followed.
  for (const auto& seen : target.received()) EXPECT_EQ(seen.path, "/com/articles.json");
}

TEST_F(HaravanPublisherTest, MissingShopOrTokenIsRefusedBeforeAnyRequest) {
  struct Case {
    HaravanConnection connection;
    std::string publishMessage;
  };
  const std::string testMessage = "Vui lòng nhập đầy đủ Shop Domain và Access Token Haravan.";
  const std::vector<Case> cases = {
      {{"", kToken, ""}, "Vui lòng cung cấp tên miền cửa hàng Haravan (ví dụ: my-shop.myharavan.com)."},
      {{"my-shop", " \t", ""}, "Vui lòng cung cấp Access Token của Haravan API."},
  };
  // Publishing names the missing part, while the connection test has one message for both. A token
  // of blanks only counts as missing, not as too short.
  for (const auto& c : cases) {
    EXPECT_EQ(publisher.publishToHaravan(c.connection, request()).message, c.publishMessage);
    EXPECT_EQ(publisher.testHaravanConnection(c.connection).message, testMessage);
  }
  EXPECT_TRUE(sent().empty());
}

// A token under eight characters could not be hidden in the shop's answers; no Haravan token is that short.
TEST_F(HaravanPublisherTest, ATokenTooShortToHideIsRefusedBeforeAnyRequest) {
  // The length is counted after trimming: " abcdefg " has nine characters, but only seven remain.
  for (const std::string token : {"b", " abcdefg "}) {
    const HaravanConnection c{target.url(), token, ""};
    EXPECT_EQ(publisher.publishToHaravan(c, request()).message, kShortHaravanTokenMessage) << token;
    EXPECT_EQ(publisher.testHaravanConnection(c).message, kShortHaravanTokenMessage) << token;
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(HaravanPublisherTest, PlainHttpToAnotherHostIsRefusedBeforeAnyRequest) {
  // The last one only looks like a loopback host; its token would go out over plain http.
  for (const std::string shop : {"http://shop.example.vn", "http://10.0.0.2:3000", "localhost.example.vn"}) {
    const HaravanConnection c{shop, kToken, ""};
    EXPECT_EQ(publisher.publishToHaravan(c, request()).message, vault::kInsecureCredentialUrlMessage) << shop;
    EXPECT_EQ(publisher.testHaravanConnection(c).message, vault::kInsecureCredentialUrlMessage) << shop;
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(HaravanPublisherTest, TheTokenEchoedByTheServerIsHidden) {
  // Haravan's own error text is passed on to the user, so the token has to be masked inside it.
  target.answer({422, Json{{"errors", std::string("token ") + kToken + " is read-only"}}.dump()});
  EXPECT_EQ(publisher.publishToHaravan(shopOnTarget(), request()).message,
            "Đăng bài lên Haravan thất bại: \"token [ẩn] is read-only\"");
  target.answer({201, Json{{"article", {{"id", 5}, {"handle", std::string("a-") + kToken}}}}.dump()});
  const PublishResult posted = publisher.publishToHaravan(shopOnTarget(), request());
  // The article does exist at this point, so the result stays a success. The link is left out
  // altogether, because a handle with the token masked would lead nowhere.
  EXPECT_TRUE(posted.success);
  EXPECT_FALSE(posted.postUrl.has_value());
}

TEST_F(HaravanPublisherTest, ARefusedConnectionIsAFailureOfBothOperations) {
  // A closed loopback port passes the checks on shop, token and scheme, so the failure comes from
  // connecting.
  const HaravanConnection c{testing::refusedUrl(), kToken, ""};
  const PublishResult published = publisher.publishToHaravan(c, request());
  EXPECT_FALSE(published.success);
  // Only the prefix is compared; the two operations differ in it, and the rest describes the
  // network error.
  EXPECT_TRUE(published.message.starts_with("Lỗi kết nối tới Haravan: ")) << published.message;
  const PublishResult tested = publisher.testHaravanConnection(c);
  EXPECT_FALSE(tested.success);
  EXPECT_TRUE(tested.message.starts_with("Lỗi kết nối Haravan: ")) << tested.message;
}

TEST_F(HaravanPublisherTest, TestConnectionCountsTheBlogs) {
  const std::string host = target.hostAndPort();
  // Success needs a "blogs" member that is an array, and an empty array is enough. Unlike
  // publishing, the connection test ignores the "errors" member: a 500 with errors "x" reports
  // just the HTTP status.
  const std::vector<std::pair<Reply, std::string>> cases = {
      {{200, R"({"blogs":[{"id":1},{"id":2}]})"},
       "Kết nối Haravan thành công! Cửa hàng \"" + host + "\" có 2 danh mục blog."},
      {{200, R"({"blogs":[]})"}, "Kết nối Haravan thành công! Cửa hàng \"" + host + "\" có 0 danh mục blog."},
      // A 200 that is not the blogs endpoint's answer proves nothing.
      {{200, R"({"shop":"x"})"}, std::string("Lỗi kết nối Haravan: ") + kNoBlogListText},
      {{200, R"({"blogs":{}})"}, std::string("Lỗi kết nối Haravan: ") + kNoBlogListText},
      {{200, "<html>", "text/html"}, std::string("Lỗi kết nối Haravan: ") + kNoBlogListText},
      {{401, R"({"errors":"x"})"}, "Access Token Haravan không hợp lệ hoặc đã hết hạn."},
      {{403, ""}, "Access Token Haravan không hợp lệ hoặc đã hết hạn."},
      {{500, R"({"errors":"x"})"}, "Không thể kết nối Haravan: HTTP 500 (Internal Server Error)"},
      {{404, ""}, "Không thể kết nối Haravan: HTTP 404 (Not Found)"},
      {{301, "", "text/plain", {{"Location", "/elsewhere"}}},
       "Lỗi kết nối Haravan: Máy chủ trả về chuyển hướng (HTTP 301); yêu cầu không đi theo chuyển hướng."},
  };
  for (const auto& [reply, message] : cases) {
    target.answer(reply);
    const PublishResult result = publisher.testHaravanConnection(shopOnTarget());
    EXPECT_EQ(result.message, message);
    // The expected outcome is read from the message, so the table needs no column for it.
    EXPECT_EQ(result.success, message.starts_with("Kết nối Haravan thành công!"));
    EXPECT_FALSE(result.postUrl.has_value());
  }
  // The checks hold for the whole run of replies. A GET has no body here, hence no Content-Type.
  for (const auto& req : sent()) {
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.url, target.url("/com/blogs.json"));
    EXPECT_EQ(req.headers,
              (HeaderList{{"Authorization", std::string("Bearer ") + kToken}, {"X-Haravan-Access-Token", kToken}}));
  }
  // The 301 to /elsewhere must not show up among the received paths.
  for (const auto& seen : target.received()) EXPECT_EQ(seen.path, "/com/blogs.json");
}

}  // namespace
}  // namespace vellora::publish
