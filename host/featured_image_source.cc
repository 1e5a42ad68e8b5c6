/*
 * Answers the page's request for a featured image with the picture or a plain-text reason. The
 * address is taken from the query, the image is downloaded, and a copy goes to the cache before
 * the response leaves.
 */
#include "featured_image_source.h"

#include <glib.h>

#include <memory>
#include <optional>
#include <string>

#include "publish/featured_image.h"
#include "text/user_error.h"

namespace vellora::host {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

struct HashTableDeleter {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

// The value comes back percent-decoded, with "+" read as a space: "url=a%2Bb" gives "a+b". The
// table owns the string, so it is copied out before the table is released.
std::optional<std::string> urlParameter(std::string_view query) {
  std::unique_ptr<GHashTable, HashTableDeleter> params(
      g_uri_parse_params(query.data(), static_cast<gssize>(query.size()), "&", G_URI_PARAMS_WWW_FORM, nullptr));
  if (!params) return std::nullopt;
  const auto* value = static_cast<const char*>(g_hash_table_lookup(params.get(), "url"));
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace

PageResponse featuredImageResponse(net::HttpClient& http, publish::FeaturedImageCache& kept, std::string_view query,
                                   const std::function<bool()>& cancelled) {
  const auto address = urlParameter(query);
  if (!address) return {400, kText, "Thiếu địa chỉ ảnh."};
  try {
    publish::FeaturedImage image = publish::downloadFeaturedImage(http, *address, cancelled);
    // Must come before the return, which moves the type and bytes out of `image`.
    kept.keep(*address, image);
    return {200, std::move(image.mimeType), std::move(image.bytes)};
  } catch (const UserError& e) {
    return {404, kText, e.what()};
  }
}

}  // namespace vellora::host
