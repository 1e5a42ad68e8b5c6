// The article's featured image, fetched so that it can go into a site's media library.
//
// The address must be http(s) with a host and pass the HTTPS rule for credentialed addresses
// (https, plain http only to a loopback host); no redirect is followed, the body may not pass
// kFeaturedImageMaxBytes, and only a JPEG, PNG, GIF or WebP image is taken: its declared type
// and its first bytes must both say so. Blocking; safe from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "net/http_client.h"

namespace vellora::publish {

inline constexpr std::size_t kFeaturedImageMaxBytes = 10 * 1024 * 1024;

struct FeaturedImage {
  std::string bytes;
  std::string mimeType;  // "image/jpeg", "image/png", "image/gif" or "image/webp"
  std::string fileName;  // the address's last path segment made safe, with the type's extension
};

// Throws UserError with the reason, a phrase that reads after "Chưa đặt được ảnh đại diện: ".
// `cancelled` (optional) ends the download: once it is true nothing more is sent, and the
// reason names net::kCancelledMessage.
FeaturedImage downloadFeaturedImage(net::HttpClient& http, const std::string& address,
                                    const std::function<bool()>& cancelled = nullptr);

}  // namespace vellora::publish
