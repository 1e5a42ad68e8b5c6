/*
 * Downloads an image and accepts it only after its address, size, status, declared type and first
 * bytes have been checked, in that order. kImageTypes ties each accepted type to its extension and
 * byte check, and baseName derives the file name from the address.
 */
#include "publish/featured_image.h"

#include <array>
#include <string_view>

#include "publish/external_link.h"
#include "publish/publish_http.h"
#include "text/user_error.h"

namespace vellora::publish {
namespace {

struct ImageType {
  const char* mimeType;
  const char* extension;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  bool (*matches)(std::string_view bytes);
};

// substr stops at the end of the data, so a body shorter than the prefix simply compares unequal.
bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// RIFF is a container other formats use too, so WebP also needs "WEBP" at bytes 8 to 11. The size
// test comes first because substr throws when its start lies beyond the end.
const std::array<ImageType, 4> kImageTypes{{
    {"image/jpeg", ".jpg", [](std::string_view b) { return startsWith(b, "\xFF\xD8\xFF"); }},
    {"image/png", ".png", [](std::string_view b) { return startsWith(b, "\x89PNG\r\n\x1A\n"); }},
    {"image/gif", ".gif", [](std::string_view b) { return startsWith(b, "GIF87a") || startsWith(b, "GIF89a"); }},
    {"image/webp", ".webp",
     [](std::string_view b) { return startsWith(b, "RIFF") && b.size() >= 12 && b.substr(8, 4) == "WEBP"; }},
}};

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The declared media type without parameters, lower-cased.
std::string declaredType(const net::HttpResponse& reply) {
  for (const auto& [name, value] : reply.headers) {
    if (asciiLower(name) != "content-type") continue;
    // "Image/PNG; q=1" becomes "image/png"; without a semicolon the whole value is taken.
    std::string type = asciiLower(value.substr(0, value.find(';')));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    return type;
  }
  return {};
}

// The last path segment, letters, digits, "-" and "_" only, without its extension.
std::string baseName(const std::string& link) {
  // A path ending in "/img/summer.sale.png?w=200" gives "summer": the query goes first, then the
  // folders, then everything from the first dot.
  std::string path = link.substr(0, link.find_first_of("?#"));
  const auto scheme = path.find("://");
  // The search starts after "://", so a link with no path gives an empty name and not its host.
  const auto slash = path.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  path = slash == std::string::npos ? "" : path.substr(path.rfind('/') + 1);
  path = path.substr(0, path.find('.'));
  std::string name;
  for (const char c : path) {
    const bool safe =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (safe && name.size() < 80) name += c;
  }
  // Reached with an empty name when the segment has no permitted character or the link has no
  // path.
  return name.empty() ? "featured-image" : name;
}

}  // namespace

FeaturedImage downloadFeaturedImage(net::HttpClient& http, const std::string& address,
                                    const std::function<bool()>& cancelled) {
  const auto link = externalLink(address);
  const auto sent = link ? credentialedAddress(*link) : std::nullopt;
  if (!sent) throw UserError("địa chỉ ảnh phải bắt đầu bằng https:// (http:// chỉ dùng cho localhost).");
  net::HttpLimits limits = kPublishLimits;
  limits.maxBodyBytes = kFeaturedImageMaxBytes;
  net::HttpRequest request{
      "GET", *sent, {{"Accept", "image/jpeg, image/png, image/gif, image/webp"}}, std::nullopt, limits};
  request.cancelled = cancelled;
  const auto outcome = sendUnlessCancelled(http, request);
  // The size limit is recognised by its message text, so the limit set on the request and the one
  // named here must stay the same.
  if (!outcome.ok() && outcome.transportError == net::bodyTooLargeMessage(kFeaturedImageMaxBytes)) {
    throw UserError("ảnh lớn hơn 10 MB.");
  }
  // The response is dereferenced right after this, which relies on a missing one having been
  // reported here.
  if (const auto failure = connectionFailure(outcome)) throw UserError("không tải được ảnh (" + *failure + ").");
  const net::HttpResponse& reply = *outcome.response;
  if (!isSuccessStatus(reply.status)) {
    throw UserError("máy chủ ảnh trả về HTTP " + std::to_string(reply.status) + ".");
  }
  const std::string type = declaredType(reply);
  for (const ImageType& candidate : kImageTypes) {
    // Both tests apply to the same row, so a PNG declared as image/jpeg is refused even though PNG
    // is accepted.
    if (type == candidate.mimeType && candidate.matches(reply.body)) {
      return {reply.body, candidate.mimeType, baseName(*link) + candidate.extension};
    }
  }
  throw UserError("địa chỉ không phải ảnh JPEG, PNG, GIF hoặc WebP.");
}

}  // namespace vellora::publish
