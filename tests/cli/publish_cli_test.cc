// vellora-cli publish / test-connection / shop-domain, run as a child process against
// publishing targets on 127.0.0.1.
#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "core/publish/fake_target.h"
#include "text/failure_sentences.h"
#include "text/json.h"

namespace vellora {
namespace {

using publish::testing::FakeTarget;
using vellora::testing::runCli;

// A null request leaves the member out instead of writing it as null. The connection tests need no
// request, and one bad-input case uses this to publish without one.
Json input(const Json& record, const Json& request = nullptr) {
  Json in = Json::object();
  in["record"] = record;
  if (!request.is_null()) in["request"] = request;
  return in;
}

const Json kRequest = Json::parse(R"({"title":"Tiêu đề","content":"# A\n\nB","status":"publish","tags":["x"]})");

// One fake target plays all three platforms in turn. The printed result is compared as dumped
// text, so a missing member, an extra one or a changed member order fails the case.
TEST(PublishCli, PublishesToEachTargetAndPrintsTheRedactedResult) {
  FakeTarget target;
  struct Case {
    const char* name;
    Json record;
    Json reply;
    Json want;
  };
  const std::vector<Case> cases = {
      {"wordpress",
       {{"siteUrl", target.url()}, {"username", "admin"}, {"applicationPassword", "aaaa bbbb"}},
       {{"id", 12}, {"link", target.url("/?p=12")}},
       {{"platform", "wordpress"},
        {"success", true},
        {"postId", 12},
        {"postUrl", target.url("/?p=12")},
        {"message", "Đã đẩy bài viết thành công lên WordPress ở trạng thái \"PUBLISH\" (ID: 12)!"},
        {"seoMetaSent", false}}},
      {"haravan",
       {{"shopDomain", target.url()}, {"accessToken", "hrv-token-1"}},
       {{"article", {{"id", 5}, {"handle", "a"}}}},
       {{"platform", "haravan"},
        {"success", true},
        {"postId", 5},
        {"postUrl", "http://" + target.hostAndPort() + "/blogs/all/a"},
        {"message", "Đã xuất bản thành công bài viết lên Haravan (Đã phát hành)!"}}},
      {"webhook",
       {{"webhookUrl", target.url("/hook")}, {"secretToken", "whk-token-1"}},
       {{"pageUrl", "https://landing.example/p"}},
       {{"platform", "webhook"},
        {"success", true},
        {"postUrl", "https://landing.example/p"},
        {"message", "Đã gửi thành công dữ liệu bài viết tới Webhook (201 OK)!"}}},
  };
  // The reply is set again before each run, because each platform names the post's id and address
  // in its own way. The haravan reply, for example, carries only the handle "a", and the expected
  // address is built from the host and that handle.
  for (const auto& c : cases) {
    target.answer({201, c.reply.dump()});
    const auto r = runCli({"publish", c.name}, input(c.record, kRequest).dump());
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.want.dump()) << c.name;
  }
}

// The stored password is "aaaa bbbb" and the server echoes it as "aaaabbbb", so redaction has to
// catch the form without the space too. Standard error carries the message on one line and the
// redacted details on the next.
TEST(PublishCli, AFailedOperationExitsOneWithItsRedactedMessage) {
  FakeTarget target;
  target.answer({401, R"({"message":"mật khẩu aaaabbbb sai"})"});
  const Json record = {{"siteUrl", target.url()}, {"username", "admin"}, {"applicationPassword", "aaaa bbbb"}};
  const auto r = runCli({"publish", "wordpress"}, input(record, kRequest).dump());
  EXPECT_EQ(r.exitCode, 1);
  const std::string message =
      "Đăng bài thất bại: " + std::string(text::failureSentence(text::FailureKind::kWordPressUnauthorized));
  EXPECT_EQ(Json::parse(r.out)["message"], message);
  EXPECT_EQ(Json::parse(r.out)["details"], "HTTP 401 Unauthorized: mật khẩu [ẩn] sai");
  EXPECT_EQ(r.err, message + "\nHTTP 401 Unauthorized: mật khẩu [ẩn] sai\n");
  // The whole output is searched, not only the details, so a copy of the password in another
  // member would fail here as well.
  EXPECT_EQ(r.out.find("aaaabbbb"), std::string::npos);
  EXPECT_EQ(r.out.find("rawResponse"), std::string::npos);
}

// A webhook's path can hold its key, so the address counts as a secret even when no token is
// given. The reply repeats the path as plain words in an HTML reply, and all of
// "/hooks/zq8Hk2pLm4411" must become one mark.
TEST(PublishCli, AWebhookErrorEchoingTheAddressPathShowsNoneOfIt) {
  FakeTarget target;
  target.answer({404, "Cannot POST /hooks/zq8Hk2pLm4411", "text/html"});
  const auto r =
      runCli({"publish", "webhook"}, input({{"webhookUrl", target.url("/hooks/zq8Hk2pLm4411")}}, kRequest).dump());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Webhook phản hồi lỗi: HTTP 404 Not Found - Cannot POST [ẩn]\n");
  EXPECT_EQ(r.out.find("zq8Hk2pLm4411"), std::string::npos) << r.out;
}

// Both outcomes of a connection test are covered. The Haravan sentence counts the blogs in the
// reply, here one, and the webhook sentence has to be made from the status 500 alone because the
// body is empty.
TEST(PublishCli, TestsAConnection) {
  FakeTarget target;
  target.answer({200, R"({"blogs":[{"id":1}]})"});
  const auto haravan = runCli({"test-connection", "haravan"},
                              input({{"shopDomain", target.url()}, {"accessToken", "hrv-token-1"}}).dump());
  EXPECT_EQ(haravan.exitCode, 0) << haravan.err;
  EXPECT_EQ(Json::parse(haravan.out)["message"],
            "Kết nối Haravan thành công! Cửa hàng \"" + target.hostAndPort() + "\" có 1 danh mục blog.");

  target.answer({500, ""});
  const auto webhook = runCli({"test-connection", "webhook"}, input({{"webhookUrl", target.url("/h")}}).dump());
  EXPECT_EQ(webhook.exitCode, 1);
  EXPECT_EQ(
      webhook.out,
      R"({"platform":"webhook","success":false,"message":"Webhook phản hồi mã HTTP 500: Internal Server Error"})");
}

// Exit code 2 is for input refused before anything is sent, where 1 is for an operation that was
// tried and failed.
TEST(PublishCli, BadInputExitsTwoAndSendsNothing) {
  FakeTarget target;
  const Json wp = {{"siteUrl", target.url()}, {"username", "u"}, {"applicationPassword", "p"}};
  struct Case {
    std::vector<std::string> args;
    std::string in;
  };
  // The first three cases have wrong arguments: no platform, an unknown one and one argument too
  // many. The rest have the right arguments with unusable input: text that is not JSON, an array,
  // a missing request or record, missing credentials, a lone status "private", and numbers where
  // text belongs, even inside customHeaders.
  const std::vector<Case> cases = {
      {{"publish"}, input(wp, kRequest).dump()},
      {{"publish", "blogger"}, input(wp, kRequest).dump()},
      {{"publish", "wordpress", "extra"}, input(wp, kRequest).dump()},
      {{"publish", "wordpress"}, "not json"},
      {{"publish", "wordpress"}, "[]"},
      {{"publish", "wordpress"}, input(wp).dump()},
      {{"publish", "wordpress"}, Json{{"request", kRequest}}.dump()},
      {{"publish", "wordpress"}, input({{"siteUrl", target.url()}}, kRequest).dump()},
      {{"publish", "wordpress"}, input(wp, Json{{"status", "private"}}).dump()},
      {{"test-connection", "haravan"}, input({{"shopDomain", 1}, {"accessToken", "t"}}).dump()},
      {{"test-connection", "webhook"}, input({{"webhookUrl", "https://x"}, {"customHeaders", {{"A", 1}}}}).dump()},
  };
  for (const auto& c : cases) {
    const auto r = runCli(c.args, c.in);
    EXPECT_EQ(r.exitCode, 2) << c.in;
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
  // The target is shared by the whole loop, so a request sent to it by any case would still be on
  // record here.
  EXPECT_TRUE(target.received().empty());
}

// The host is written without an added newline. "My-Store\n" is trimmed, lowercased and given the
// shop suffix, a full address loses its scheme and path, and localhost keeps its port and gets no
// suffix. Blank input gives empty output and still exits 0.
TEST(ShopDomainCli, WritesTheNormalisedHostExactly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"My-Store\n", "my-store.myharavan.com"},
      {"HTTPS://Shop.MyHaravan.com/admin", "shop.myharavan.com"},
      {"localhost:3000", "localhost:3000"},
      {"   ", ""},
  };
  for (const auto& [in, want] : cases) {
    const auto r = runCli({"shop-domain"}, in);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, want) << in;
  }
  // The input is usable here, so the extra argument is what gets refused.
  EXPECT_EQ(runCli({"shop-domain", "x"}, "a").exitCode, 2);
}

}  // namespace
}  // namespace vellora
