/*
 * Runs the client from makeCurlHttpClient against test servers and checks what send gives back. An
 * outcome carries a response or a transport error: a status such as 302 still counts as ok, while
 * a refused, timed-out, oversized or cancelled call does not. The fixture serves the ordinary
 * exchanges; the tests outside it set up their own server, or none, to provoke failures.
 */
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/hostile_server.h"
#include "support/local_server.h"

namespace vellora::net {
namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  // Routes are registered before start, so they exist when the first request arrives. /echo sends
  // the body back with status 201 and copies X-Token into X-Seen, which lets a test see both
  // directions; /moved redirects there with 302.
  void SetUp() override {
    server.http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_header("X-Seen", req.get_header_value("X-Token"));
      res.set_content(req.body, "text/plain");
    });
    server.http.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo", 302); });
    server.start();
  }
  std::string url(const std::string& path) { return server.url(path); }

  testing::LocalServer server;
};

TEST_F(HttpClientTest, SendsHeadersAndBodyAndReadsTheReply) {
  auto client = makeCurlHttpClient();
  const auto outcome = client->send({"POST", url("/echo"), {{"X-Token", "t1"}}, "hello", {}});
  ASSERT_TRUE(outcome.ok()) << outcome.transportError;
  EXPECT_EQ(outcome.response->status, 201);
  EXPECT_EQ(outcome.response->statusText, "Created");
  EXPECT_EQ(outcome.response->body, "hello");
  bool seen = false;
  for (const auto& [k, v] : outcome.response->headers) seen |= (k == "X-Seen" && v == "t1");
  EXPECT_TRUE(seen);
}

// A followed redirect would end in the reply of /echo, so seeing 302 itself shows that the client
// handed the redirect back as a finished answer.
TEST_F(HttpClientTest, NeverFollowsARedirect) {
  const auto outcome = makeCurlHttpClient()->send({"GET", url("/moved"), {}, std::nullopt, {}});
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.response->status, 302);
}

TEST(HttpClient, ARefusedConnectionIsATransportFailure) {
  const int port = testing::closedPort();
  const auto outcome =
      makeCurlHttpClient()->send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/", {}, {}, {}});
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.transportError.empty());
}

TEST(HttpClient, AnHttpAddressWithoutASchemeGoesOutAsHttps) {
  // Spoken to as TLS, a plain server makes the call fail: nothing is sent to it in the clear.
  testing::LocalServer server;
  // A failed call alone would not rule out a plain request; the flag stays false only if the
  // handler never ran.
  bool reached = false;
  server.http.Get("/", [&reached](const httplib::Request&, httplib::Response& res) {
    reached = true;
    res.set_content("{}", "application/json");
  });
  server.start();
  const auto outcome =
      makeCurlHttpClient()->send({"GET", "127.0.0.1:" + std::to_string(server.port()) + "/", {}, {}, {}});
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(reached);
}

TEST(HttpClient, HostileServersEndTheCallWithinItsLimits) {
  using Mode = testing::HostileServer::Mode;
  using std::chrono::milliseconds;
  // The limits are small so that each case ends soon: 1.5 s for the whole call and 1 << 20 =
  // 1,048,576 bytes for the body. The expected messages are built from the same values.
  const HttpLimits limits{.connect = milliseconds(1000), .total = milliseconds(1500), .maxBodyBytes = 1 << 20};
  struct Case {
    const char* what;
    Mode mode;
    std::string error;
  };
  const Case cases[] = {
      {"silent", Mode::kSilent, timedOutMessage(limits.total)},
      {"drip-feeding", Mode::kDripFeed, timedOutMessage(limits.total)},
      // The cap counts inflated bytes: the bomb sends only a few KB before passing it.
      {"gzip bomb", Mode::kGzipBomb, bodyTooLargeMessage(limits.maxBodyBytes)},
      {"endless body", Mode::kEndless, bodyTooLargeMessage(limits.maxBodyBytes)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HostileServer server(c.mode);
    const auto started = std::chrono::steady_clock::now();
    const auto outcome = makeCurlHttpClient()->send({"POST", server.url(), {}, "{}", limits});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.transportError, c.error);
    // Generous: the point is that the call ends, not how fast.
    EXPECT_LT(took, std::chrono::seconds(10));
  }
}

TEST(HttpClient, ACancelledCallEndsAtOnceWithoutAnAnswer) {
  testing::HostileServer server(testing::HostileServer::Mode::kSilent);
  const auto started = std::chrono::steady_clock::now();
  HttpRequest request{"POST", server.url(), {}, "{}", {}};
  // The callback turns true once 200 ms have passed, so the call should already be waiting on the
  // silent server when it is told to stop.
  request.cancelled = [&] { return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(200); };
  const auto outcome = makeCurlHttpClient()->send(request);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.transportError, kCancelledMessage);
  // Well before the 60 s limit of the request: the silent server was not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
}  // namespace vellora::net
