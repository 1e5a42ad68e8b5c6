/*
 * Pins externalLink, which gives back the address to open for http and https input with a host,
 * and nullopt for the other schemes, missing hosts and line breaks tried here.
 */
#include "publish/external_link.h"

#include <gtest/gtest.h>

namespace vellora::publish {
namespace {

TEST(ExternalLink, OpensOnlyWebAddressesWithAHost) {
  // The scheme is lowered but the host keeps its case; spaces and Vietnamese letters become
  // percent-encoded UTF-8.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"https://blog.example.vn/?p=42", "https://blog.example.vn/?p=42"},
      {"http://127.0.0.1:8080/blogs/all/bai-viet", "http://127.0.0.1:8080/blogs/all/bai-viet"},
      {"HTTPS://Shop.Example.vn/a", "https://Shop.Example.vn/a"},
      {"https://example.vn/bài viết", "https://example.vn/b%c3%a0i%20vi%e1%ba%bft"},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"ftp://example.vn/x", std::nullopt},
      {"vellora://app/index.html", std::nullopt},
      {"example.vn/no-scheme", std::nullopt},
      {"https://", std::nullopt},
      {"https://example.vn/\r\nx", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(externalLink(in), want) << in;
}

}  // namespace
}  // namespace vellora::publish
