// The article's featured image as the page shows it: the page asks our own scheme for
// kFeaturedImagePath?url=ADDRESS (ui/bridge/images.ts builds that address), and the host
// fetches the image itself under the rules of publish::downloadFeaturedImage (the HTTPS rule,
// no redirect, 10 MB, a JPEG, PNG, GIF or WebP whose bytes agree with its type). So the page's
// policy lets no image in from anywhere else, and no outside address learns that the page
// was opened. Blocking; safe from any thread.
#pragma once

#include <functional>
#include <string_view>

#include "net/http_client.h"
#include "page_files.h"
#include "publish/featured_image_cache.h"

namespace vellora::host {

inline constexpr const char* kFeaturedImagePath = "/featured-image";
// The network lane of its downloads (host/network_lanes.h).
inline constexpr const char* kFeaturedImageLane = "featured-image";

// `query`: the request's query string without "?" (may be empty). 200 with the image and its
// type; 400 without a `url` parameter; 404 with the reason as text when the image cannot be
// had (a refused address, a failed or refused download, not an image). An image fetched is
// kept in `kept` for the Word export. `cancelled` (optional) ends the download: a 404 then.
PageResponse featuredImageResponse(net::HttpClient& http, publish::FeaturedImageCache& kept, std::string_view query,
                                   const std::function<bool()>& cancelled = nullptr);

}  // namespace vellora::host
