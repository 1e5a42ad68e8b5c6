// The featured images the program has fetched lately (to show them in the editor), kept so
// that a Word export can carry one without fetching anything from outside again.
//
// At most kKeptFeaturedImages images, each checked as downloadFeaturedImage checks it (type,
// first bytes, 10 MB); the one kept longest goes first. Thread-safe.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "net/http_client.h"
#include "publish/featured_image.h"

namespace vellora::publish {

inline constexpr std::size_t kKeptFeaturedImages = 4;

class FeaturedImageCache {
 public:
  std::optional<FeaturedImage> find(const std::string& address) const;
  void keep(const std::string& address, FeaturedImage image);

 private:
  mutable std::mutex mutex_;
  std::deque<std::pair<std::string, FeaturedImage>> images_;  // oldest first
};

// The image for an export: the one already fetched for this address, else, for an image on
// this machine (http to localhost, 127.0.0.1 or [::1]), fetched now and kept. nullopt for an
// outside image not fetched yet, or one that cannot be had. Blocking; safe from any thread.
std::optional<FeaturedImage> featuredImageForExport(FeaturedImageCache& cache, net::HttpClient& http,
                                                    const std::string& address);

}  // namespace vellora::publish
