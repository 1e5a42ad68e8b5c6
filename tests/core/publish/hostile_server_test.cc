// Every publish and connection test against servers that never finish their reply: each call
// ends within its limits with its own connection-failure text, and keeps at most its body cap.
#include "support/hostile_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "publish/haravan_publisher.h"
#include "publish/publish_http.h"
#include "publish/webhook_publisher.h"
#include "publish/wordpress_publisher.h"
#include "support/short_timeout_http_client.h"
#include "text/failure_sentences.h"

namespace vellora::publish {
namespace {

using vellora::testing::HostileServer;
using Mode = HostileServer::Mode;
using vellora::testing::ShortTimeoutHttpClient;

// One operation together with what it promises: the text its connection failures begin with and
// the limits it must ask the HTTP client for. run receives server and client from outside, so each
// entry can be tried against every server.
struct Call {
  const char* what;
  std::string failurePrefix;
  net::HttpLimits limits;
  std::function<PublishResult(const HostileServer&, std::shared_ptr<net::HttpClient>)> run;
};

// Lists publishing and testing for the three targets. The lambdas capture by copy because they are
// called after this function has returned; references to request or to the connection helpers
// would dangle.
std::vector<Call> everyCall() {
  PublishRequest request;
  request.title = "Tiêu đề";
  request.content = "Nội dung";
  const auto wordpress = [](const HostileServer& s) { return WordPressConnection{s.url(""), "admin", "aaaa bbbb"}; };
  // The token needs at least eight characters, or the publisher would refuse it and never contact
  // the server.
  const auto haravan = [](const HostileServer& s) { return HaravanConnection{s.url(""), "hrv-token-1", ""}; };
  const auto webhook = [](const HostileServer& s) { return WebhookConnection{s.url("/hook"), "whk", {}}; };
  return {
      {"WordPress publish", "Lỗi kết nối WordPress: ", kPublishLimits,
       [=](const HostileServer& s, auto http) {
         return WordPressPublisher(http).publishToWordPress(wordpress(s), request);
       }},
      {"WordPress test", "Không thể kết nối đến URL website: ", kConnectionTestLimits,
       [=](const HostileServer& s, auto http) {
         return WordPressPublisher(http).testWordPressConnection(wordpress(s));
       }},
      {"Haravan publish", "Lỗi kết nối tới Haravan: ", kPublishLimits,
       [=](const HostileServer& s, auto http) {
         return HaravanPublisher(http, kHaravanPublicApiBase).publishToHaravan(haravan(s), request);
       }},
      {"Haravan test", "Lỗi kết nối Haravan: ", kConnectionTestLimits,
       [=](const HostileServer& s, auto http) {
         return HaravanPublisher(http, kHaravanPublicApiBase).testHaravanConnection(haravan(s));
       }},
      {"webhook publish", "Lỗi kết nối Webhook: ", kPublishLimits,
       [=](const HostileServer& s, auto http) { return WebhookPublisher(http).publishToWebhook(webhook(s), request); }},
      {"webhook test", "Không thể kết nối tới Webhook: ", kConnectionTestLimits,
       [=](const HostileServer& s, auto http) { return WebhookPublisher(http).testWebhookConnection(webhook(s)); }},
  };
}

TEST(HostileServers, EveryPublishAndConnectionTestEndsWithItsConnectionFailure) {
  // failure is the part that follows a call's own prefix. details is filled for timeouts only and
  // stays empty when the body cap is hit.
  struct Server {
    const char* what;
    Mode mode;
    std::string failure;
    std::string details;
  };
  // The timeout details name the short client's total, not the limit the call asked for, since
  // that client is the one that gives up.
  const std::string timedOut(text::failureSentence(text::FailureKind::kTimedOut));
  const Server servers[] = {
      {"silent", Mode::kSilent, timedOut, net::timedOutMessage(ShortTimeoutHttpClient::kTotal)},
      {"drip-feeding", Mode::kDripFeed, timedOut, net::timedOutMessage(ShortTimeoutHttpClient::kTotal)},
      {"gzip bomb", Mode::kGzipBomb, net::bodyTooLargeMessage(kPublishLimits.maxBodyBytes), ""},
      {"endless body", Mode::kEndless, net::bodyTooLargeMessage(kPublishLimits.maxBodyBytes), ""},
  };
  // The expected body-cap text is built from the publish limit but also compared with connection
  // tests, so the build must stop if the two caps ever differ.
  static_assert(kPublishLimits.maxBodyBytes == kConnectionTestLimits.maxBodyBytes);
  for (const auto& server : servers) {
    HostileServer hostile(server.mode);
    for (const auto& call : everyCall()) {
      SCOPED_TRACE(std::string(server.what) + ", " + call.what);
      // A new client for each call, so asked holds this call's requests alone.
      const auto http = std::make_shared<ShortTimeoutHttpClient>();
      const PublishResult result = call.run(hostile, http);
      EXPECT_FALSE(result.success);
      EXPECT_EQ(result.message, call.failurePrefix + server.failure);
      EXPECT_EQ(result.details, server.details);
      // Exactly one request means that a failure is not retried, and the ASSERT guards the
      // indexing below.
      ASSERT_EQ(http->asked.size(), 1u);
      // The short client replaces the times, so the real limits are checked through what was asked
      // for.
      EXPECT_EQ(http->asked[0].connect, call.limits.connect);
      EXPECT_EQ(http->asked[0].total, call.limits.total);
      EXPECT_EQ(http->asked[0].maxBodyBytes, call.limits.maxBodyBytes);
    }
  }
}

}  // namespace
}  // namespace vellora::publish
