/*
 * Runs the webhook publisher's two operations, publishing an article and sending a ping, against a
 * fake target whose reply each test sets. The requests are seen from both ends: the recording
 * client keeps what the publisher handed over, the target what arrived. Outcomes come back as a
 * PublishResult, not as an exception, so the tests compare its message and link. Both operations
 * share the address check, the headers and the hiding of secrets, but word their failures
 * differently.
 */
#include "publish/webhook_publisher.h"

#include <gtest/gtest.h>

#include <chrono>

#include "content/markdown_to_html.h"
#include "fake_target.h"
#include "text/user_error.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

using testing::FakeTarget;
using testing::RecordingHttpClient;
using testing::Reply;

constexpr const char* kToken = "whk_SECRET_42";

// Wall-clock milliseconds since the epoch, the unit of the message's timestamp. A reading taken
// before the call, and for a publish one after it, bounds the value sent.
std::int64_t nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Lists the names in the object's own order, so a comparison also fixes the order in which members
// are sent.
std::vector<std::string> memberNames(const Json& object) {
  std::vector<std::string> names;
  for (const auto& [name, value] : object.items()) names.push_back(name);
  return names;
}

// Both logs grow over a whole test: a loop that sends several requests must look at back(), and a
// size counts all requests so far.
class WebhookPublisherTest : public ::testing::Test {
 protected:
  WebhookConnection hook(std::string token = kToken, HeaderList custom = {}) const {
    return {target.url("/hook"), std::move(token), std::move(custom)};
  }
  PublishRequest request() const {
    PublishRequest r;
    r.title = "Tiêu đề";
    r.content = "## Phần một\nNội dung *nghiêng*.";
    r.metaDescription = "Mô tả";
    r.focusKeyword = "seo";
    r.status = "publish";
    r.tags = std::vector<std::string>{"a", "b"};
    return r;
  }
  const std::vector<net::HttpRequest>& sent() const { return http->sent; }

  FakeTarget target;
  std::shared_ptr<RecordingHttpClient> http = std::make_shared<RecordingHttpClient>();
  WebhookPublisher publisher{http};
};

TEST_F(WebhookPublisherTest, PublishSendsTheArticleMessageWithMembersInOrder) {
  target.answer({200, R"({"pageUrl":"https://landing.example/p/1"})"});
  const std::int64_t before = nowMillis();
  const PublishResult result = publisher.publishToWebhook(hook(), request());
  const std::int64_t after = nowMillis();

  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(result.platform, "webhook");
  EXPECT_EQ(result.message, "Đã gửi thành công dữ liệu bài viết tới Webhook (200 OK)!");
  EXPECT_EQ(result.postUrl, "https://landing.example/p/1");
  // The reply's body is used for the link but is not handed on with the result.
  EXPECT_FALSE(result.rawResponse.has_value());

  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].method, "POST");
  EXPECT_EQ(sent()[0].url, target.url("/hook"));
  const Json body = Json::parse(target.received().at(0).body);
  EXPECT_EQ(memberNames(body), (std::vector<std::string>{"source", "event", "timestamp", "article"}));
  EXPECT_EQ(body["source"], "Vellora - AI SEO & Multi-Channel Script Writer");
  EXPECT_EQ(body["event"], "article.publish");
  ASSERT_TRUE(body["timestamp"].is_number_integer());
  EXPECT_GE(body["timestamp"].get<std::int64_t>(), before);
  EXPECT_LE(body["timestamp"].get<std::int64_t>(), after);
  const Json& article = body["article"];
  EXPECT_EQ(memberNames(article), (std::vector<std::string>{"title", "contentMarkdown", "contentHtml",
                                                            "metaDescription", "focusKeyword", "tags", "status"}));
  EXPECT_EQ(article["title"], "Tiêu đề");
  EXPECT_EQ(article["contentMarkdown"], request().content);
  // The HTML is made from the same Markdown that travels beside it, so the expected value comes
  // from the converter rather than from a fixed string.
  EXPECT_EQ(article["contentHtml"], content::MarkdownToHtml(request().content));
  EXPECT_EQ(article["metaDescription"], "Mô tả");
  EXPECT_EQ(article["focusKeyword"], "seo");
  EXPECT_EQ(article["tags"], Json::parse(R"(["a","b"])"));
  EXPECT_EQ(article["status"], "publish");
}

TEST_F(WebhookPublisherTest, TitleTagsAndStatusFallBack) {
  struct Case {
    std::string title, keyword, status;
    std::optional<std::vector<std::string>> tags;
    std::string wantTitle, wantTags, wantStatus;
  };
  // With no tags set, the keyword becomes the only tag, or the list is empty if there is no
  // keyword either. A list that is set but empty, as in the third row, is respected and does not
  // fall back to the keyword.
  const std::vector<Case> cases = {
      {"", "", "", std::nullopt, "Bài viết chưa có tiêu đề", "[]", "draft"},
      {"", "từ khóa", "draft", std::nullopt, "từ khóa", R"(["từ khóa"])", "draft"},
      {"T", "k", "publish", std::vector<std::string>{}, "T", "[]", "publish"},
      // Ill-formed UTF-8 is sent as U+FFFD rather than failing the request.
      {"T\xff", "k", "", std::nullopt, "T\uFFFD", R"(["k"])", "draft"},
  };
  target.answer({200, ""});
  for (const auto& c : cases) {
    PublishRequest r = request();
    r.title = c.title;
    r.focusKeyword = c.keyword;
    r.status = c.status;
    r.tags = c.tags;
    ASSERT_TRUE(publisher.publishToWebhook(hook(), r).success);
    // back() is the request of this round, since the recording client keeps those of the earlier
    // rows as well.
    const Json article = Json::parse(*sent().back().body)["article"];
    EXPECT_EQ(article["title"], c.wantTitle);
    EXPECT_EQ(article["tags"].dump(), c.wantTags);
    EXPECT_EQ(article["status"], c.wantStatus);
  }
}

TEST_F(WebhookPublisherTest, CustomHeadersComeFirstAndTokenHeadersReplaceThemWhateverTheirCase) {
  struct Case {
    std::string token;
    HeaderList custom;
    HeaderList want;
  };
  const std::string bearer = std::string("Bearer ") + kToken;
  // A token of only blanks adds no headers, and a padded one is trimmed. Without a token a custom
  // "authorization" stays as typed; with one, "AUTHORIZATION" and "x-webhook-token" are removed
  // and the token's own headers go last. A custom "content-type" replaces the default instead of
  // standing beside it, so no name is sent twice.
  const std::vector<Case> cases = {
      {"  \t", {}, {{"Content-Type", "application/json"}}},
      {std::string(" ") + kToken + " ",
       {},
       {{"Content-Type", "application/json"}, {"Authorization", bearer}, {"X-Webhook-Token", kToken}}},
      {"",
       {{"X-Api-Key", "k1"}, {"authorization", "Basic abc"}},
       {{"Content-Type", "application/json"}, {"X-Api-Key", "k1"}, {"authorization", "Basic abc"}}},
      {kToken,
       {{"X-Api-Key", "k1"}, {"AUTHORIZATION", "Basic abc"}, {"x-webhook-token", "old"}},
       {{"Content-Type", "application/json"},
        {"X-Api-Key", "k1"},
        {"Authorization", bearer},
        {"X-Webhook-Token", kToken}}},
      {"", {{"content-type", "application/vnd.crm+json"}}, {{"content-type", "application/vnd.crm+json"}}},
  };
  target.answer({204, ""});
  // Each row goes through both operations, because a ping must carry the same headers as a publish
  // to tell whether the hook would accept one.
  for (const auto& c : cases) {
    ASSERT_TRUE(publisher.testWebhookConnection(hook(c.token, c.custom)).success);
    EXPECT_EQ(sent().back().headers, c.want) << c.token;
    ASSERT_TRUE(publisher.publishToWebhook(hook(c.token, c.custom), request()).success);
    EXPECT_EQ(sent().back().headers, c.want) << c.token;
  }
}

TEST_F(WebhookPublisherTest, TheLinkComesFromTheReplyAndNeverShowsTheHookAddress) {
  // "url" wins over "link", and "link" over "pageUrl". An empty string is passed over for the next
  // name, and a value that is not a string gives no link. A reply that is not JSON still counts as
  // a success.
  const std::vector<std::pair<Reply, std::optional<std::string>>> cases = {
      {{200, R"({"url":"https://a.example/1","link":"https://b.example/2","pageUrl":"https://c.example/3"})"},
       "https://a.example/1"},
      {{201, R"({"url":"","link":"https://b.example/2"})"}, "https://b.example/2"},
      {{200, R"({"pageUrl":"https://c.example/3"})"}, "https://c.example/3"},
      // Without a link the hook address itself would be the link; it is a secret, so none.
      {{200, ""}, std::nullopt},
      {{200, "ok", "text/plain"}, std::nullopt},
      {{200, R"({"url":7})"}, std::nullopt},
  };
  for (const auto& [reply, link] : cases) {
    target.answer(reply);
    const PublishResult result = publisher.publishToWebhook(hook(), request());
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.postUrl, link) << reply.body;
    // Only the number comes from the reply; the word OK is fixed, so a 201 reads "(201 OK)".
    EXPECT_EQ(result.message,
              "Đã gửi thành công dữ liệu bài viết tới Webhook (" + std::to_string(reply.status) + " OK)!");
  }
}

TEST_F(WebhookPublisherTest, PublishFailuresGiveTheirMessages) {
  const std::string long300(300, 'x');
  // The cut falls at 100 units, not bytes: 99 letters and "ữ" make 100, although "ữ" takes three
  // bytes in UTF-8. A cut at 100 bytes would split that letter.
  const std::string vietnamese = std::string(99, 'a') + "ữ" + "phần sau";
  // An empty body leaves a space after the reason phrase and no dash. A JSON body is quoted as it
  // stands, without picking out a member. A redirect is reported as a connection error, with its
  // own sentence.
  const std::vector<std::pair<Reply, std::string>> cases = {
      {{500, ""}, "Webhook phản hồi lỗi: HTTP 500 Internal Server Error "},
      {{400, long300, "text/plain"}, "Webhook phản hồi lỗi: HTTP 400 Bad Request - " + std::string(100, 'x')},
      {{422, vietnamese, "text/plain"},
       "Webhook phản hồi lỗi: HTTP 422 Unprocessable Entity - " + std::string(99, 'a') + "ữ"},
      {{404, R"({"error":"no"})"}, R"(Webhook phản hồi lỗi: HTTP 404 Not Found - {"error":"no"})"},
      {{307, "", "text/plain", {{"Location", "/other"}}},
       "Lỗi kết nối Webhook: Máy chủ trả về chuyển hướng (HTTP 307); yêu cầu không đi theo chuyển hướng."},
  };
  for (const auto& [reply, message] : cases) {
    target.answer(reply);
    const PublishResult result = publisher.publishToWebhook(hook(), request());
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, message);
    EXPECT_FALSE(result.postUrl.has_value());
  }
  // Had the 307 been followed, a request for /other would appear here, carrying the article and
  // the token to an address the user did not enter.
  for (const auto& seen : target.received()) EXPECT_EQ(seen.path, "/hook");
}

TEST_F(WebhookPublisherTest, PingSendsItsMessageAndReportsTheStatus) {
  // Any body will do for a ping that succeeds. On failure the reason phrase is shown and the body
  // is not: the "no" in the 401 reply does not appear.
  const std::vector<std::pair<Reply, std::string>> cases = {
      {{200, "not even json", "text/plain"}, "Kết nối Webhook thành công (HTTP 200)!"},
      {{202, ""}, "Kết nối Webhook thành công (HTTP 202)!"},
      {{401, R"({"message":"no"})"}, "Webhook phản hồi mã HTTP 401: Unauthorized"},
      {{503, ""}, "Webhook phản hồi mã HTTP 503: Service Unavailable"},
      {{308, "", "text/plain", {{"Location", "/x"}}},
       "Không thể kết nối tới Webhook: Máy chủ trả về chuyển hướng (HTTP 308); yêu cầu không đi theo chuyển hướng."},
  };
  for (const auto& [reply, message] : cases) {
    target.answer(reply);
    const std::int64_t before = nowMillis();
    const PublishResult result = publisher.testWebhookConnection(hook());
    EXPECT_EQ(result.message, message);
    // The expected outcome is read from the expected sentence, so a new success row must begin
    // with these same words.
    EXPECT_EQ(result.success, message.starts_with("Kết nối Webhook thành công"));
    const Json ping = Json::parse(target.received().back().body);
    EXPECT_EQ(memberNames(ping), (std::vector<std::string>{"source", "event", "timestamp", "message"}));
    EXPECT_EQ(ping["source"], "Vellora");
    EXPECT_EQ(ping["event"], "ping");
    EXPECT_GE(ping["timestamp"].get<std::int64_t>(), before);
    EXPECT_EQ(ping["message"], "Kiểm tra kết nối Webhook từ Vellora");
  }
}

TEST_F(WebhookPublisherTest, AnAddressWithoutHttpSchemeIsRefusedBeforeAnyRequest) {
  for (const std::string url : {"", "example.com/hook", "HTTPS://example.com/hook", "ftp://example.com"}) {
    const WebhookConnection c{url, "", {}};
    const PublishResult published = publisher.publishToWebhook(c, request());
    const PublishResult tested = publisher.testWebhookConnection(c);
    if (url.starts_with("ftp")) {
      EXPECT_EQ(published.message, vault::kInsecureCredentialUrlMessage);
      continue;
    }
    // Publishing and testing refuse the same address, each with its own wording.
    EXPECT_EQ(published.message, "Vui lòng cung cấp URL Webhook hợp lệ (bắt đầu bằng http:// hoặc https://).") << url;
    EXPECT_EQ(tested.message, "Vui lòng nhập URL Webhook hợp lệ.") << url;
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(WebhookPublisherTest, PlainHttpToAnotherHostIsRefusedBeforeAnyRequest) {
  // The second host only begins with "localhost" and is a different machine, so comparing
  // beginnings would wrongly let the token go out unencrypted.
  for (const std::string url : {"http://crm.example.vn/hook", "http://localhost.example.vn/hook"}) {
    const WebhookConnection c{url, kToken, {}};
    EXPECT_EQ(publisher.publishToWebhook(c, request()).message, vault::kInsecureCredentialUrlMessage) << url;
    EXPECT_EQ(publisher.testWebhookConnection(c).message, vault::kInsecureCredentialUrlMessage) << url;
  }
  EXPECT_TRUE(sent().empty());
}

// libcurl refuses a space in an address; the rule accepts the address as a browser reads it,
// so that reading is what goes out.
TEST_F(WebhookPublisherTest, AnAddressTypedWithASpaceGoesOutAsTheRuleReadIt) {
  target.answer({200, "{}"});
  // The outer spaces are removed, while those inside the path and the query each become %20.
  const WebhookConnection c{" " + target.url("/hook a") + "?q=x y ", kToken, {}};
  EXPECT_TRUE(publisher.publishToWebhook(c, request()).success);
  EXPECT_TRUE(publisher.testWebhookConnection(c).success);
  ASSERT_EQ(target.received().size(), 2u);
  for (const auto& received : target.received()) EXPECT_EQ(received.target, "/hook%20a?q=x%20y");
  for (const auto& request : sent()) EXPECT_EQ(request.url, target.url("/hook%20a?q=x%20y"));
}

TEST_F(WebhookPublisherTest, AHeaderThatWouldSplitTheRequestIsNeverSent) {
  // A line break in a value would start a header of its own, here X-Evil, and a header name may
  // not contain a space. The token is empty, so the custom headers alone cause the refusal.
  for (const HeaderList& custom : {HeaderList{{"X-Api-Key", "k\r\nX-Evil: 1"}}, HeaderList{{"Bad Name", "v"}}}) {
    const PublishResult result = publisher.publishToWebhook(hook("", custom), request());
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.starts_with("Lỗi kết nối Webhook: ")) << result.message;
    EXPECT_TRUE(
        publisher.testWebhookConnection(hook("", custom)).message.starts_with("Không thể kết nối tới Webhook: "));
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(WebhookPublisherTest, TheAddressTokenAndHeaderValuesEchoedBackAreHidden) {
  // The address, the token and the custom header's value all count as secrets, so the echoed text
  // below comes back with three masks.
  const WebhookConnection c = hook(kToken, {{"X-Api-Key", "crm-key-9"}});
  const std::string echo = "seen " + c.webhookUrl + " " + kToken + " crm-key-9";
  target.answer({401, echo, "text/plain"});
  EXPECT_EQ(publisher.publishToWebhook(c, request()).message,
            "Webhook phản hồi lỗi: HTTP 401 Unauthorized - seen [ẩn] [ẩn] [ẩn]");
  // A token across the 100-unit cut, and one echoed percent-encoded in lower-case hex.
  target.answer({400, std::string(95, '.') + kToken + " tail", "text/plain"});
  // Secrets are masked before the text is cut. The 95 dots, the four characters of the mask and
  // one space make exactly 100, so "tail" is lost. Cutting first would leave "whk_S", a piece of
  // the token that no longer matches the whole.
  EXPECT_EQ(publisher.publishToWebhook(c, request()).message,
            "Webhook phản hồi lỗi: HTTP 400 Bad Request - " + std::string(95, '.') + "[ẩn] ");
  // The token's space and slash come back as %20 and %2f, and the mask must find it although the
  // hex digits are in lower case.
  const WebhookConnection spaced = hook("tok en/1", {});
  target.answer({400, "got tok%20en%2f1", "text/plain"});
  EXPECT_EQ(publisher.publishToWebhook(spaced, request()).message,
            "Webhook phản hồi lỗi: HTTP 400 Bad Request - got [ẩn]");
  target.answer({200, Json{{"url", "https://crm.example/a?key=crm-key-9"}}.dump()});
  const PublishResult posted = publisher.publishToWebhook(c, request());
  EXPECT_TRUE(posted.success);
  // The link holds the custom header's value, so it is left out; the publish itself still counts
  // as a success.
  EXPECT_FALSE(posted.postUrl.has_value());
}

// Hook services keep their secret in the address; an Express-style 404 echoes the path
// without the host, and others the query's value.
TEST_F(WebhookPublisherTest, TheAddressPathAndQueryEchoedWithoutTheHostAreHidden) {
  const WebhookConnection c{target.url("/hooks/catch/4411/zq8Hk2pLm?sig=9fQ2xLw7TuV"), "", {}};
  target.answer({404, "Cannot POST /hooks/catch/4411/zq8Hk2pLm?sig=9fQ2xLw7TuV", "text/html"});
  // The path together with its query is replaced as one piece, giving a single mask; below, the
  // path alone is masked as well.
  EXPECT_EQ(publisher.publishToWebhook(c, request()).message,
            "Webhook phản hồi lỗi: HTTP 404 Not Found - Cannot POST [ẩn]");
  target.answer({404, "Cannot POST /hooks/catch/4411/zq8Hk2pLm", "text/html"});
  EXPECT_EQ(publisher.publishToWebhook(c, request()).message,
            "Webhook phản hồi lỗi: HTTP 404 Not Found - Cannot POST [ẩn]");
  // The last path segment and the value of "sig" are hidden even when they stand alone. The middle
  // of the path, catch/4411, stays readable.
  target.answer({403, "no hook zq8Hk2pLm (sig 9fQ2xLw7TuV) in catch/4411", "text/plain"});
  EXPECT_EQ(publisher.publishToWebhook(c, request()).message,
            "Webhook phản hồi lỗi: HTTP 403 Forbidden - no hook [ẩn] (sig [ẩn]) in catch/4411");
}

TEST_F(WebhookPublisherTest, ARefusedConnectionIsAFailureOfBothOperations) {
  // Nothing accepts connections at this address, so the failure arises before there is a status.
  // The rest of the sentence is the client's own, and only each operation's beginning is compared.
  const WebhookConnection c{testing::refusedUrl() + "/hook", "", {}};
  const PublishResult published = publisher.publishToWebhook(c, request());
  EXPECT_FALSE(published.success);
  EXPECT_TRUE(published.message.starts_with("Lỗi kết nối Webhook: ")) << published.message;
  const PublishResult tested = publisher.testWebhookConnection(c);
  EXPECT_FALSE(tested.success);
  EXPECT_TRUE(tested.message.starts_with("Không thể kết nối tới Webhook: ")) << tested.message;
}

TEST(WebhookConnection, FromJsonKeepsHeaderOrderAndRefusesBadShapes) {
  const auto c = WebhookConnection::fromJson(
      Json::parse(R"({"webhookUrl":"https://x","customHeaders":{"B":"2","A":"1"},"other":1})"));
  // "B" stays ahead of "A", as the headers are sent in the order given. The unknown member "other"
  // is ignored, and a missing token reads as an empty one.
  EXPECT_EQ(c.customHeaders, (HeaderList{{"B", "2"}, {"A", "1"}}));
  EXPECT_EQ(c.secretToken, "");
  // The address is required and must be a string. The token and the headers may be absent, but if
  // present must be a string and an object whose values are strings.
  for (const char* bad :
       {R"({})", R"({"webhookUrl":1})", R"({"webhookUrl":"x","secretToken":2})",
        R"({"webhookUrl":"x","customHeaders":[]})", R"({"webhookUrl":"x","customHeaders":{"A":1}})"}) {
    EXPECT_THROW(WebhookConnection::fromJson(Json::parse(bad)), UserError) << bad;
  }
}

}  // namespace
}  // namespace vellora::publish
