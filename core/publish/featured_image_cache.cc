/*
 * Holds recently fetched images in a small list behind a mutex and supplies them to exports.
 * featuredImageForExport looks there first and downloads only from this machine, adding what it
 * gets. The lock covers the list operations but not the download, so two exports may fetch the
 * same address at once; the later keep() then replaces the earlier entry.
 */
#include "publish/featured_image_cache.h"

#include <curl/curl.h>

#include <memory>

#include "publish/external_link.h"
#include "text/user_error.h"

namespace vellora::publish {
namespace {

struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// An http(s) address whose host is this machine's loopback name or address.
bool isOnThisMachine(const std::string& address) {
  const auto link = externalLink(address);
  if (!link) return false;
  const std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, link->c_str(), 0) != CURLUE_OK) return false;
  char* host = nullptr;
  if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return false;
  // Copied before curl_free releases curl's own buffer.
  const std::string name = host;
  curl_free(host);
  // The parsed host is compared whole, so "localhost.example.com" does not match.
  return name == "localhost" || name == "127.0.0.1" || name == "[::1]";
}

}  // namespace

std::optional<FeaturedImage> FeaturedImageCache::find(const std::string& address) const {
  std::lock_guard lock(mutex_);
  for (const auto& [kept, image] : images_) {
    if (kept == address) return image;
  }
  return std::nullopt;
}

void FeaturedImageCache::keep(const std::string& address, FeaturedImage image) {
  std::lock_guard lock(mutex_);
  // Removing the old entry first keeps each address unique and makes a refreshed one the newest,
  // hence the last to be dropped.
  std::erase_if(images_, [&](const auto& entry) { return entry.first == address; });
  images_.emplace_back(address, std::move(image));
  while (images_.size() > kKeptFeaturedImages) images_.pop_front();
}

std::optional<FeaturedImage> featuredImageForExport(FeaturedImageCache& cache, net::HttpClient& http,
                                                    const std::string& address) {
  if (auto kept = cache.find(address)) return kept;
  if (!isOnThisMachine(address)) return std::nullopt;
  try {
    FeaturedImage image = downloadFeaturedImage(http, address);
    cache.keep(address, image);
    return image;
  } catch (const UserError&) {
    return std::nullopt;  // the document goes without it, as with any image it cannot carry
  }
}

}  // namespace vellora::publish
