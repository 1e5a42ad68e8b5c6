/*
 * Parses an address with libcurl's URL API and returns it as rebuilt from the parsed parts, or
 * nullopt at the first check that fails. The scheme, the host and the returned text are read from
 * one parsed handle, so the address that was judged is the address handed back.
 */
#include "publish/external_link.h"

#include <curl/curl.h>

#include <memory>

namespace vellora::publish {
namespace {

struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlStringDeleter {
  void operator()(char* s) const { curl_free(s); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

CurlString part(CURLU* url, CURLUPart which) {
  char* value = nullptr;
  // libcurl reports an error for a part the address does not have; the caller then sees a null
  // CurlString, which it must test before reading.
  if (curl_url_get(url, which, &value, 0) != CURLUE_OK) return CurlString{};
  return CurlString{value};
}

}  // namespace

std::optional<std::string> externalLink(std::string_view address) {
  for (const unsigned char c : address) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  }
  const std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
  if (!url) return std::nullopt;
  // The copy supplies the terminating null that a string_view does not promise. An embedded null
  // cannot cut the address short here, because the loop above has already refused it.
  const std::string text(address);
  // Without CURLU_GUESS_SCHEME an address must carry its scheme; non-ASCII is percent-encoded.
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_URLENCODE) != CURLUE_OK) return std::nullopt;
  const CurlString scheme = part(url.get(), CURLUPART_SCHEME);
  const CurlString host = part(url.get(), CURLUPART_HOST);
  if (!scheme || !host || host.get()[0] == '\0') return std::nullopt;
  const std::string_view s = scheme.get();
  if (s != "http" && s != "https") return std::nullopt;
  const CurlString whole = part(url.get(), CURLUPART_URL);
  if (!whole) return std::nullopt;
  return std::string(whole.get());
}

}  // namespace vellora::publish
