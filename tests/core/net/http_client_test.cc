#include "net/http_client.h"

#include <gtest/gtest.h>

#include "support/local_server.h"

namespace vellora::net {
namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_header("X-Seen", req.get_header_value("X-Token"));
      res.set_content(req.body, "text/plain");
    });
    server.http.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/echo", 302);
    });
    server.start();
  }
  std::string url(const std::string& path) { return server.url(path); }

  testing::LocalServer server;
};

TEST_F(HttpClientTest, SendsHeadersAndBodyAndReadsTheReply) {
  auto client = makeCurlHttpClient();
  const auto outcome = client->send({"POST", url("/echo"), {{"X-Token", "t1"}}, "hello"});
  ASSERT_TRUE(outcome.ok()) << outcome.transportError;
  EXPECT_EQ(outcome.response->status, 201);
  EXPECT_EQ(outcome.response->statusText, "Created");
  EXPECT_EQ(outcome.response->body, "hello");
  bool seen = false;
  for (const auto& [k, v] : outcome.response->headers) seen |= (k == "X-Seen" && v == "t1");
  EXPECT_TRUE(seen);
}

TEST_F(HttpClientTest, NeverFollowsARedirect) {
  const auto outcome = makeCurlHttpClient()->send({"GET", url("/moved"), {}, std::nullopt});
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.response->status, 302);
}

TEST(HttpClient, ARefusedConnectionIsATransportFailure) {
  const int port = testing::closedPort();
  const auto outcome =
      makeCurlHttpClient()->send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/", {}, {}});
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.transportError.empty());
}

}  // namespace
}  // namespace vellora::net
