/*
 * Checks what WordPressPublisher sends and how it words each answer, from the site address and
 * credential helpers up to the two operations, publishing and testing a connection. Requests pass
 * through a recording client to a local FakeTarget, so a test can look at them both as sent and as
 * received. A publish asks for the posts schema first and creates the post second, which is why
 * the tests read the post at index 1; a connection test sends one GET. The last test parses the
 * posted content back into blocks.
 */
#include "publish/wordpress_publisher.h"

#include <gtest/gtest.h>

#include "fake_target.h"
#include "publish/publish_http.h"
#include "publish/wordpress_blocks.h"
#include "text/failure_sentences.h"
#include "vault/redaction.h"

namespace vellora::publish {
namespace {

using testing::FakeTarget;
using testing::RecordingHttpClient;
using testing::Reply;

// The same password in two spellings, as typed with spaces and with the spaces dropped. Both must
// lead to kCredential, so the three constants have to change together.
constexpr const char* kPassword = "abcd EFGH ijkl 1234";
constexpr const char* kPasswordPlain = "abcdEFGHijkl1234";
// base64("admin:abcdEFGHijkl1234")
constexpr const char* kCredential = "YWRtaW46YWJjZEVGR0hpamtsMTIzNA==";

// Each test gets its own target and recorder, so the request counts and indexes in a test start
// from zero.
class WordPressPublisherTest : public ::testing::Test {
 protected:
  // The address ends in a slash on purpose: the expected URLs hold a single slash before
  // "wp-json", so the publisher has to drop this one.
  WordPressConnection connection(std::string password = kPassword) const {
    return {target.url("/"), "admin", std::move(password)};
  }
  // The smallest useful article, one paragraph. Passing an empty meta description is how a test
  // asks for a post without an excerpt.
  PublishRequest request(std::string meta = "Mô tả ngắn") const {
    PublishRequest r;
    r.title = "Tiêu đề";
    r.content = "Đoạn văn.";
    r.metaDescription = std::move(meta);
    r.status = "draft";
    return r;
  }

  FakeTarget target;
  // Kept as its concrete type next to the publisher that shares it, so that tests can read the
  // list of sent requests.
  std::shared_ptr<RecordingHttpClient> http = std::make_shared<RecordingHttpClient>();
  WordPressPublisher publisher{http};
};

// An address without a scheme gets https, while a given http is kept here. Whether plain http may
// carry a password is decided separately, as the refusal test below shows.
TEST(WordPressSiteBase, AddsHttpsAndDropsTrailingSlashes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  example.com/// ", "https://example.com"},
      {"http://127.0.0.1:8080///", "http://127.0.0.1:8080"},
      {"https://blog.example.vn/wp/", "https://blog.example.vn/wp"},
      {"http://localhost", "http://localhost"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(wordPressSiteBase(in), want) << in;
}

TEST(WordPressBasicCredential, IsUtf8UserColonPasswordWithoutWhiteSpace) {
  // Spaces around the user name are trimmed, so " admin " and "admin" give the same credential.
  EXPECT_EQ(wordPressBasicCredential(" admin ", kPasswordPlain), kCredential);
  // Spaces as WordPress shows them, and other white space such as a no-break space, are dropped.
  EXPECT_EQ(wordPressBasicCredential("admin", kPassword), kCredential);
  EXPECT_EQ(wordPressBasicCredential("admin", "abcd\u00A0EFGH\tijkl\u30001234"), kCredential);
  // base64("Ngọc:pw"), the user name as UTF-8 bytes
  EXPECT_EQ(wordPressBasicCredential("Ngọc", "pw"), "Tmfhu41jOnB3");
}

TEST_F(WordPressPublisherTest, PublishSendsTheExactRequestAndReadsBackIdAndLink) {
  // The target gives this same answer to the schema request as well. It describes no meta keys, so
  // seoMetaSent is expected to be false below.
  target.answer({201, R"({"id":42,"link":"http://127.0.0.1/?p=42","status":"draft"})"});
  const PublishResult result = publisher.publishToWordPress(connection(), request());

  EXPECT_TRUE(result.success) << result.message;
  EXPECT_EQ(result.platform, "wordpress");
  EXPECT_EQ(result.postId, 42);
  EXPECT_EQ(result.postUrl, "http://127.0.0.1/?p=42");
  EXPECT_EQ(result.message, "Đã đẩy bài viết thành công lên WordPress ở trạng thái \"DRAFT\" (ID: 42)!");
  // A successful publish does not hand the site's answer on.
  EXPECT_FALSE(result.rawResponse.has_value());

  // First the posts schema, to learn whether the SEO meta keys can go with the post.
  ASSERT_EQ(http->sent.size(), 2u);
  EXPECT_EQ(http->sent[0].method, "OPTIONS");
  EXPECT_EQ(http->sent[0].url, target.url("/wp-json/wp/v2/posts"));
  // The schema request is authenticated as well, but it has no body and therefore no Content-Type.
  EXPECT_EQ(http->sent[0].headers, (HeaderList{{"Authorization", std::string("Basic ") + kCredential}}));
  EXPECT_EQ(result.seoMetaSent, false);
  const net::HttpRequest& sent = http->sent[1];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, target.url("/wp-json/wp/v2/posts"));
  EXPECT_EQ(sent.headers,
            (HeaderList{{"Content-Type", "application/json"}, {"Authorization", std::string("Basic ") + kCredential}}));
  const Json body = Json::parse(*sent.body);
  // The whole body is compared, so an additional field such as a meta key would fail the test too.
  // The content goes through toWordPressBlocks because its markup has tests of its own.
  Json want = Json::object();
  want["title"] = "Tiêu đề";
  want["content"] = toWordPressBlocks("Đoạn văn.");
  want["status"] = "draft";
  want["excerpt"] = "Mô tả ngắn";
  EXPECT_EQ(body.dump(), want.dump());
  // Ties the recorder to the wire: the bytes that reached the server are the bytes the client was
  // given.
  ASSERT_EQ(target.received().size(), 2u);
  EXPECT_EQ(target.received()[1].body, *sent.body);
}

TEST_F(WordPressPublisherTest, PublishWithoutMetaSendsNoExcerptAndAnEmptyStatusIsDraft) {
  // Without a link in the answer the publish still succeeds, and postUrl stays unset. Only the id
  // is required.
  target.answer({201, R"({"id":7})"});
  PublishRequest r = request("");
  r.status = "";
  const PublishResult result = publisher.publishToWordPress(connection(), r);
  EXPECT_TRUE(result.success);
  EXPECT_FALSE(result.postUrl.has_value());
  // Index 0 is the schema request. at() throws if the post was never sent, where [] would read
  // past the end.
  const Json body = Json::parse(*http->sent.at(1).body);
  EXPECT_FALSE(body.contains("excerpt"));
  EXPECT_EQ(body["status"], "draft");

  // Checks that the message follows the requested status, in capitals, since the answer names
  // none.
  r.status = "publish";
  EXPECT_EQ(publisher.publishToWordPress(connection(), r).message,
            "Đã đẩy bài viết thành công lên WordPress ở trạng thái \"PUBLISH\" (ID: 7)!");
}

// Two openings tell the failures apart. A 4xx or 5xx status gives "Đăng bài thất bại", while an
// answer that cannot be used, such as a page instead of JSON, a post without an id or a redirect,
// gives "Lỗi kết nối WordPress".
TEST_F(WordPressPublisherTest, PublishFailuresGiveTheirMessages) {
  struct Case {
    Reply reply;
    std::string message;
    // The default lets a row leave details out, which then asserts that they are empty.
    std::string details = {};  // what WordPress said, for "Chi tiết"
  };
  const auto sentence = [](text::FailureKind kind) { return std::string(text::failureSentence(kind)); };
  // The site's own words count only when "message" is a non-empty string. The 403 row has an empty
  // one, so details stop at the status line, and the nested object of the 400 row is ignored in
  // the same way.
  const std::vector<Case> cases = {
      {{401, R"({"code":"rest_cannot_create","message":"Bạn không có quyền."})"},
       "Đăng bài thất bại: " + sentence(text::FailureKind::kWordPressUnauthorized),
       "HTTP 401 Unauthorized: Bạn không có quyền."},
      {{403, R"({"message":""})"},
       "Đăng bài thất bại: " + sentence(text::FailureKind::kWordPressForbidden),
       "HTTP 403 Forbidden"},
      {{500, "<html>fatal</html>", "text/html"},
       "Đăng bài thất bại: " + sentence(text::FailureKind::kServerBusy),
       "HTTP 500 Internal Server Error"},
      {{404, ""}, "Đăng bài thất bại: " + sentence(text::FailureKind::kWordPressNotFound), "HTTP 404 Not Found"},
      // A refusal of no kind of its own keeps WordPress's words in the message.
      {{400, R"({"message":{"nested":true}})"}, "Đăng bài thất bại: Lỗi HTTP 400 (Bad Request)"},
      {{200, "<!DOCTYPE html><p>home page</p>", "text/html"},
       "Lỗi kết nối WordPress: Phản hồi của máy chủ không phải JSON hợp lệ."},
      {{201, R"({"link":"http://127.0.0.1/x"})"},
       "Lỗi kết nối WordPress: WordPress không trả về ID của bài viết đã tạo."},
      {{301, "", "text/plain", {{"Location", "/moved"}}},
       "Lỗi kết nối WordPress: Máy chủ trả về chuyển hướng (HTTP 301); yêu cầu không đi theo chuyển hướng."},
  };
  for (const auto& c : cases) {
    // Sets the answer for the schema request and for the post alike, so the schema request also
    // fails here. The message still has to be the one for the publish.
    target.answer(c.reply);
    const PublishResult result = publisher.publishToWordPress(connection(), request());
    EXPECT_FALSE(result.success) << c.reply.status;
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.details, c.details);
    EXPECT_FALSE(result.postUrl.has_value());
  }
  // The redirect was not followed: every request went to the posts endpoint.
  for (const auto& seen : target.received()) EXPECT_EQ(seen.path, "/wp-json/wp/v2/posts");
}

TEST_F(WordPressPublisherTest, ARefusedConnectionIsAFailureOfBothOperations) {
  WordPressConnection c = connection();
  // An address where nothing accepts the connection, so no HTTP status exists and the transport
  // error has to supply the sentence.
  c.siteUrl = testing::refusedUrl();
  const PublishResult published = publisher.publishToWordPress(c, request());
  EXPECT_FALSE(published.success);
  const std::string noConnection(text::failureSentence(text::FailureKind::kNoConnection));
  EXPECT_EQ(published.message, "Lỗi kết nối WordPress: " + noConnection);
  const PublishResult tested = publisher.testWordPressConnection(c);
  EXPECT_FALSE(tested.success);
  EXPECT_EQ(tested.message, "Không thể kết nối đến URL website: " + noConnection);
  // libcurl's own words stay available, never in the message.
  EXPECT_FALSE(tested.details.empty());
}

// The site may repeat the password in its answer. Four spellings must be hidden: as typed, without
// spaces, as the Basic credential and percent-encoded.
TEST_F(WordPressPublisherTest, SecretsEchoedByTheServerAreHidden) {
  const std::string echo = std::string("pw ") + kPassword + " / " + kPasswordPlain + " / Basic " + kCredential + " / " +
                           "abcd%20EFGH%20ijkl%201234";
  target.answer({401, Json{{"message", echo}}.dump()});
  const PublishResult failed = publisher.publishToWordPress(connection(), request());
  EXPECT_EQ(failed.details, "HTTP 401 Unauthorized: pw [ẩn] / [ẩn] / Basic [ẩn] / [ẩn]");

  // A 200 without a user id confirms nothing, so a general sentence is shown and the echoed text
  // does not appear in it.
  target.answer({200, Json{{"message", echo}}.dump()});
  EXPECT_EQ(publisher.testWordPressConnection(connection()).message,
            "WordPress chưa xác nhận được tài khoản. Kiểm tra URL REST API và cấu hình website.");
  target.answer({403, Json{{"message", echo}}.dump()});
  EXPECT_EQ(publisher.testWordPressConnection(connection()).details,
            "HTTP 403 Forbidden: pw [ẩn] / [ẩn] / Basic [ẩn] / [ẩn]");

  // A link that contains the password is dropped whole instead of being masked, as a masked
  // address would lead nowhere. The post exists, so the result remains a success.
  target.answer({201, Json{{"id", 3}, {"link", std::string("http://127.0.0.1/?k=") + kPasswordPlain}}.dump()});
  const PublishResult posted = publisher.publishToWordPress(connection(), request());
  EXPECT_TRUE(posted.success);
  EXPECT_FALSE(posted.postUrl.has_value());
}

TEST_F(WordPressPublisherTest, PlainHttpToAnotherHostIsRefusedBeforeAnyRequest) {
  // The last address is https and is refused as well, because it carries a user name and password
  // of its own.
  for (const std::string site : {"http://example.com", "http://192.168.1.5:8080/", "https://admin:pw@example.com"}) {
    WordPressConnection c = connection();
    c.siteUrl = site;
    // Both operations run before the loop body, so each address is checked for publishing and for
    // testing.
    for (const PublishResult& result :
         {publisher.publishToWordPress(c, request()), publisher.testWordPressConnection(c)}) {
      EXPECT_FALSE(result.success);
      EXPECT_EQ(result.message, vault::kInsecureCredentialUrlMessage) << site;
    }
  }
  // Nothing went out at all, not even the schema request that would have carried the Authorization
  // header.
  EXPECT_TRUE(http->sent.empty());
}

// WordPress issues 24-character application passwords; one under eight characters (spaces
// dropped) could not be hidden in the site's answers: "b" would turn every "b" into the marker.
TEST_F(WordPressPublisherTest, APasswordTooShortToHideIsRefusedBeforeAnyRequest) {
  // "abcd efg" is eight characters as typed but seven once the space is dropped, which shows that
  // the length is taken after dropping.
  for (const char* password : {"b", "abcd efg", ""}) {
    for (const PublishResult& result : {publisher.publishToWordPress(connection(password), request()),
                                        publisher.testWordPressConnection(connection(password))}) {
      EXPECT_FALSE(result.success);
      EXPECT_EQ(result.message, kShortApplicationPasswordMessage) << password;
    }
  }
  EXPECT_TRUE(http->sent.empty());
}

TEST_F(WordPressPublisherTest, ThePasswordTypedWithSpacesAuthenticatesLikeTheOneWithout) {
  // The target now checks the header before it gives the answer set below, so a success proves
  // that both spellings produced the same credential.
  target.requireAuthorization(std::string("Basic ") + kCredential);
  target.answer({200, R"({"id":1,"name":"Quản trị"})"});
  for (const char* password : {kPassword, kPasswordPlain}) {
    const PublishResult result = publisher.testWordPressConnection(connection(password));
    EXPECT_TRUE(result.success) << password << ": " << result.message;
    EXPECT_EQ(result.message, "Kết nối thành công! Đã xác thực tài khoản \"Quản trị\" trên WordPress.");
  }
  // The answer set above has status 200, so the 401 comes from the authorization check and not
  // from the table of replies.
  const PublishResult wrong = publisher.testWordPressConnection(connection("abcd EFGH ijkl 9999"));
  EXPECT_EQ(wrong.message, "Lỗi xác thực WordPress (401): " +
                               std::string(text::failureSentence(text::FailureKind::kWordPressUnauthorized)));
  EXPECT_EQ(wrong.details, "HTTP 401 Unauthorized: Sai thông tin đăng nhập.");
}

// Every request address is built on the site address as the HTTPS rule read it.
TEST_F(WordPressPublisherTest, ASiteAddressTypedWithASpaceIsSentEncoded) {
  target.answer({200, R"({"id":5,"name":"Ngọc"})"});
  WordPressConnection c = connection();
  c.siteUrl = target.url("/my site/");
  EXPECT_TRUE(publisher.testWordPressConnection(c).success);
  // A connection test sends a single request; the posts schema is asked for only when publishing.
  ASSERT_EQ(target.received().size(), 1u);
  EXPECT_EQ(target.received()[0].target, "/my%20site/wp-json/wp/v2/users/me");
}

// A status of 200 is not enough, since a home page can answer that way. The account counts as
// confirmed only by a JSON object whose id is a whole number from 1 to 9007199254740991, which is
// 2^53 - 1. So 5.0 passes, while 1.5, "5", 0 and 2^53 do not.
TEST_F(WordPressPublisherTest, TestConnectionAsksWhoTheCredentialBelongsTo) {
  struct Case {
    Reply reply;
    std::string message;
  };
  const std::string unconfirmed = "WordPress chưa xác nhận được tài khoản. Kiểm tra URL REST API và cấu hình website.";
  const std::vector<Case> cases = {
      {{200, R"({"id":5,"name":"Ngọc"})"}, "Kết nối thành công! Đã xác thực tài khoản \"Ngọc\" trên WordPress."},
      {{200, R"({"id":5,"name":""})"}, "Kết nối thành công! Đã xác thực tài khoản \" admin \" trên WordPress."},
      {{200, R"({"id":5.0})"}, "Kết nối thành công! Đã xác thực tài khoản \" admin \" trên WordPress."},
      {{200, R"({"id":9007199254740991})"}, "Kết nối thành công! Đã xác thực tài khoản \" admin \" trên WordPress."},
      {{200, R"({"id":9007199254740992})"}, unconfirmed},
      {{200, R"({"id":0})"}, unconfirmed},
      {{200, R"({"id":-3})"}, unconfirmed},
      {{200, R"({"id":"5"})"}, unconfirmed},
      {{200, R"({"id":1.5})"}, unconfirmed},
      {{200, R"([{"id":5}])"}, unconfirmed},
      {{200, "<html></html>", "text/html"}, unconfirmed},
      {{401, R"({"message":"Mật khẩu ứng dụng không đúng."})"},
       "Lỗi xác thực WordPress (401): " +
           std::string(text::failureSentence(text::FailureKind::kWordPressUnauthorized))},
      {{500, ""},
       "Lỗi xác thực WordPress (500): " + std::string(text::failureSentence(text::FailureKind::kServerBusy))},
      {{404, "<html>", "text/html"},
       "Lỗi xác thực WordPress (404): " + std::string(text::failureSentence(text::FailureKind::kWordPressNotFound))},
      {{418, "<html>", "text/html"},
       "Lỗi xác thực WordPress (418): Kiểm tra tài khoản, Application Password và quyền truy cập users/me."},
      {{302, "", "text/plain", {{"Location", "/wp-login.php"}}},
       "Không thể kết nối đến URL website: Máy chủ trả về chuyển hướng (HTTP 302); yêu cầu không đi theo chuyển "
       "hướng."},
  };
  WordPressConnection c = connection();
  // The spaces show two uses of the name: the credential is built from the trimmed form, as the
  // headers checked below prove, while the message quotes it as typed when the site sends no
  // display name.
  c.username = " admin ";
  for (const auto& cs : cases) {
    target.answer(cs.reply);
    const PublishResult result = publisher.testWordPressConnection(c);
    EXPECT_EQ(result.message, cs.message) << cs.reply.body;
    // Derived from the expected message, so the table needs no separate success column.
    EXPECT_EQ(result.success, cs.message.starts_with("Kết nối thành công!"));
    EXPECT_FALSE(result.postUrl.has_value());
    EXPECT_TRUE(result.postId.is_null());
  }
  // Covers the requests of all rows at once. The 302 row is among them, so a followed redirect
  // would show up as another address.
  for (const auto& sent : http->sent) {
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.url, target.url("/wp-json/wp/v2/users/me"));
    EXPECT_EQ(sent.headers, (HeaderList{{"Authorization", std::string("Basic ") + kCredential}}));
    EXPECT_FALSE(sent.body.has_value());
  }
  for (const auto& seen : target.received()) EXPECT_EQ(seen.path, "/wp-json/wp/v2/users/me");
}

// The block editor reads a post as a sequence of block comments: "<!-- wp:NAME ATTRS -->", the
// block's saved HTML, "<!-- /wp:NAME -->". A block whose HTML differs from what the block would
// save itself is flagged as invalid in the editor, so the classes and comments must be exact.
struct Block {
  std::string name;
  // An empty object when the opening comment has no attributes, so that blocks can be compared
  // without a special case.
  Json attrs;
  std::string html;
};

// Splits the markup at blank lines and takes each piece apart. This relies on no block having a
// blank line inside its HTML. A malformed piece is reported as a failure and skipped, so the
// remaining blocks are still read; empty markup counts as one malformed piece.
std::vector<Block> parseBlocks(const std::string& markup) {
  std::vector<Block> blocks;
  std::size_t from = 0;
  while (from <= markup.size()) {
    // After the last block find() gives npos, and std::min turns that into the end of the text.
    const std::size_t end = std::min(markup.find("\n\n", from), markup.size());
    const std::string chunk = markup.substr(from, end - from);
    // Moved on before the checks, so the "continue" below cannot loop forever. After the last
    // piece it passes the size and ends the loop: with 10 characters, end is 10 and from becomes
    // 12.
    from = end + 2;
    const std::size_t firstBreak = chunk.find('\n');
    const std::size_t lastBreak = chunk.rfind('\n');
    const std::string first = chunk.substr(0, firstBreak);
    // A block needs at least three lines. No line break, or one that is both first and last, means
    // that a comment or the HTML is absent.
    if (firstBreak == std::string::npos || firstBreak == lastBreak || !first.starts_with("<!-- wp:") ||
        !first.ends_with(" -->")) {
      ADD_FAILURE() << "not a block: " << chunk;
      continue;
    }
    // "<!-- wp:NAME -->" or "<!-- wp:NAME {JSON} -->", NAME in lower-case letters, digits and "-".
    const std::string inside = first.substr(8, first.size() - 12);
    // The 12 cut off above is 8 for the opening "<!-- wp:" plus 4 for " -->". A heading comment of
    // 31 characters leaves the 19 of heading {"level":2}, and the name ends at the first space or,
    // without attributes, at the end.
    const std::string name = inside.substr(0, inside.find(' '));
    EXPECT_FALSE(name.empty()) << first;
    for (const char c : name) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << first;
    // Equal sizes mean the name was all there was. Otherwise the + 1 skips the space before the
    // JSON, and text that does not parse throws and fails the test.
    const Json attrs = name.size() == inside.size() ? Json::object() : Json::parse(inside.substr(name.size() + 1));
    EXPECT_TRUE(attrs.is_object()) << first;
    EXPECT_EQ(chunk.substr(lastBreak + 1), "<!-- /wp:" + name + " -->") << chunk;
    // Everything between the first and the last line break, so the HTML may span lines, as a list
    // does.
    blocks.push_back({name, attrs, chunk.substr(firstBreak + 1, lastBreak - firstBreak - 1)});
  }
  return blocks;
}

// Follows one article from its text to the content field as the server received it. It mixes the
// supported line kinds with two that have no block of their own, "####" and "1.", and with
// characters that need escaping.
TEST_F(WordPressPublisherTest, ThePostedMarkupIsWhatTheBlockEditorExpects) {
  target.answer({201, R"({"id":1})"});
  PublishRequest r = request();
  r.content =
      "# Hướng dẫn SEO 2025\n"
      "\n"
      "  Đoạn mở đầu có **chữ đậm** và *nghiêng* & \"trích\", it's <b>.  \n"
      "## Vì sao **SEO** <quan trọng>?\n"
      "- Mục **một**\n"
      "* Mục hai\n"
      "### Chi tiết & số liệu\n"
      "> Trích dẫn *hay*\n"
      "#### Ghi chú\n"
      "1. Bước một\n";
  ASSERT_TRUE(publisher.publishToWordPress(connection(), r).success);
  // Read from the target rather than the recorder, at index 1 because the schema request comes
  // first.
  const std::string posted = Json::parse(target.received().at(1).body)["content"];

  // Nine blocks for nine lines with text; the empty line adds none. The two bullets stay separate
  // lists although they are neighbours, and the spaces around the first paragraph are gone.
  const std::vector<Block> want = {
      {"heading", {{"level", 1}}, "<h1 class=\"wp-block-heading\">Hướng dẫn SEO 2025</h1>"},
      {"paragraph", Json::object(),
       "<p>Đoạn mở đầu có <strong>chữ đậm</strong> và <em>nghiêng</em> &amp; &quot;trích&quot;, it&#039;s "
       "&lt;b&gt;.</p>"},
      {"heading", {{"level", 2}}, "<h2 class=\"wp-block-heading\">Vì sao **SEO** &lt;quan trọng&gt;?</h2>"},
      {"list", Json::object(), "<ul class=\"wp-block-list\">\n<li>Mục <strong>một</strong></li>\n</ul>"},
      {"list", Json::object(), "<ul class=\"wp-block-list\">\n<li>Mục hai</li>\n</ul>"},
      {"heading", {{"level", 3}}, "<h3 class=\"wp-block-heading\">Chi tiết &amp; số liệu</h3>"},
      {"quote", Json::object(), "<blockquote class=\"wp-block-quote\"><p>Trích dẫn <em>hay</em></p></blockquote>"},
      {"paragraph", Json::object(), "<p>#### Ghi chú</p>"},
      {"paragraph", Json::object(), "<p>1. Bước một</p>"},
  };
  const std::vector<Block> got = parseBlocks(posted);
  // Stops here on a different count, since the loop below would index past the end of the shorter
  // list. The posted markup is printed to show which block is missing or extra.
  ASSERT_EQ(got.size(), want.size()) << posted;
  for (std::size_t i = 0; i < want.size(); ++i) {
    // Compared field by field and labelled with the index, so a failure names the block and the
    // part that differs.
    EXPECT_EQ(got[i].name, want[i].name) << i;
    EXPECT_EQ(got[i].attrs, want[i].attrs) << i;
    EXPECT_EQ(got[i].html, want[i].html) << i;
  }
}

}  // namespace
}  // namespace vellora::publish
