#include "featured_image_source.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "command_test_support.h"
#include "support/hostile_server.h"
#include "support/local_server.h"

namespace vellora::host {
namespace {

using namespace std::chrono_literals;

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "rest of the image";

std::string query(const std::string& address) {
  std::string encoded;
  for (const unsigned char c : address) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (std::isalnum(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += {'%', kHex[c >> 4], kHex[c & 0xF]};
    }
  }
  return "url=" + encoded;
}

TEST(FeaturedImageSource, ServesTheImageOrSaysWhyNot) {
  vellora::testing::LocalServer server;
  server.http.Get("/a.png",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content(kPng, "image/png"); });
  server.http.Get(
      "/page", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html></html>", "text/html"); });
  server.http.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/a.png"); });
  server.start();
  const auto http = net::makeCurlHttpClient();
  struct Case {
    const char* what;
    std::string query;
    int status;
    std::string contentType;
    std::string body;  // compared when not empty
  };
  const Case cases[] = {
      {"an image", query(server.url("/a.png")), 200, "image/png", kPng},
      {"a page, not an image", query(server.url("/page")), 404, "text/plain; charset=utf-8",
       "địa chỉ không phải ảnh JPEG, PNG, GIF hoặc WebP."},
      {"a redirect", query(server.url("/moved")), 404, "text/plain; charset=utf-8", ""},
      {"no address", "", 400, "text/plain; charset=utf-8", ""},
      {"another parameter", "src=" + server.url("/a.png"), 400, "text/plain; charset=utf-8", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    publish::FeaturedImageCache kept;
    const PageResponse response = featuredImageResponse(*http, kept, c.query);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.contentType, c.contentType);
    if (!c.body.empty()) {
      EXPECT_EQ(response.body, c.body);
    }
  }
  publish::FeaturedImageCache kept;
  featuredImageResponse(*http, kept, query(server.url("/a.png")));
  const auto image = kept.find(server.url("/a.png"));
  ASSERT_TRUE(image) << "an image shown is kept for the Word export";
  EXPECT_EQ(image->bytes, kPng);
}

TEST(FeaturedImageSource, AnAddressTheHttpsRuleRefusesIsNeverFetched) {
  testing::CountingHttpClient http;
  for (const std::string address : {"http://images.example.vn/a.png", "file:///etc/passwd", "javascript:alert(1)",
                                    "https://user:pass@images.example.vn/a.png"}) {
    SCOPED_TRACE(address);
    publish::FeaturedImageCache kept;
    EXPECT_EQ(featuredImageResponse(http, kept, query(address)).status, 404);
  }
  EXPECT_EQ(http.sent, 0);
}

// The editor shows one image: a newer one supersedes the older, whose download must end then
// and not run on for the minute a dripping server could hold it.
TEST(FeaturedImageSource, ACancelledDownloadEndsAtOnceAndOneCancelledBeforeItStartsIsNeverSent) {
  vellora::testing::HostileServer drip(vellora::testing::HostileServer::Mode::kDripFeed);
  const auto http = net::makeCurlHttpClient();
  publish::FeaturedImageCache kept;
  std::atomic<bool> superseded = false;
  std::thread newer([&] {
    std::this_thread::sleep_for(300ms);
    superseded = true;
  });
  const auto started = std::chrono::steady_clock::now();
  const PageResponse response =
      featuredImageResponse(*http, kept, query(drip.url("/a.png")), [&] { return superseded.load(); });
  newer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the download ran on";
  EXPECT_EQ(response.status, 404);
  EXPECT_NE(response.body.find(net::kCancelledMessage), std::string::npos) << response.body;

  testing::CountingHttpClient counting;
  EXPECT_EQ(featuredImageResponse(counting, kept, query("https://images.example.vn/a.png"), [] { return true; }).status,
            404);
  EXPECT_EQ(counting.sent, 0);
}

}  // namespace
}  // namespace vellora::host
