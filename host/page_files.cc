/*
 * Looks a request path up in the embedded table, unpacks the entry into memory and labels it by
 * its extension. Nothing is cached: each serve() call scans the table and decompresses again.
 */
#include "page_files.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace vellora::host {

std::string contentTypeForPath(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".wasm", "application/wasm"},
  }};
  // The dot must come after the last slash: "/assets/index-abc.js" gives ".js", while
  // "/v1.2/readme" has its dot at 3 and slash at 5, so no extension. Matching is case-sensitive.
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const std::string_view ext = path.substr(dot);
    for (const auto& [known, type] : kTypes) {
      if (known == ext) return std::string(type);
    }
  }
  return "application/octet-stream";
}

PageFiles::PageFiles(std::span<const EmbeddedFile> files) : files_(files) {}

PageResponse PageFiles::serve(std::string_view path) const {
  // Rewriting the path itself also lets the content type come from ".html".
  if (path == "/") path = "/index.html";
  const auto found = std::find_if(files_.begin(), files_.end(), [&](const EmbeddedFile& f) { return f.path == path; });
  if (found == files_.end()) return {404, "text/plain; charset=utf-8", "Not found"};

  std::string body(found->size, '\0');
  std::size_t decodedSize = body.size();
  // decodedSize goes in as the buffer's capacity and comes back as the bytes written. Longer
  // output than recorded makes the decoder fail; shorter output is caught by the size comparison.
  const auto result = BrotliDecoderDecompress(found->brotliSize, found->brotli, &decodedSize,
                                              reinterpret_cast<std::uint8_t*>(body.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != found->size) {
    return {500, "text/plain; charset=utf-8", "Broken page file"};
  }
  return {200, contentTypeForPath(path), std::move(body)};
}

}  // namespace vellora::host
