// The page's files as compiled into the program: a table of (path, Brotli-compressed bytes),
// decompressed when one is asked for. Nothing of the page is read from disk.
//
// Every response carries the page's security policy and a Content-Type. Thread-safe (the
// table is constant).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellora::host {

struct EmbeddedFile {
  std::string_view path;  // "/index.html", "/assets/index-abc.js", ...
  const unsigned char* brotli;
  std::size_t brotliSize;
  std::size_t size;  // the decompressed size
};

// The table the build generated from the page's build output.
std::span<const EmbeddedFile> embeddedPageFiles();

// One directive list, "; "-separated. The page does no network I/O of its own and ships its
// font, so connect-src is 'self' only (commands travel over the script message channel, which
// has no address) and style-src / font-src name no outside service. Its only outside image,
// the featured image, comes through our own scheme (featured_image_source.h), so img-src is
// 'self' too: no address the page names can learn that it was opened.
inline constexpr const char* kPageSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "font-src 'self' data:; img-src 'self'; connect-src 'self'; "
    "object-src 'none'; base-uri 'self'; frame-src 'none'; form-action 'none'";

struct PageResponse {
  int status = 200;
  std::string contentType;
  std::string body;
};

// Content type by file extension; application/octet-stream when unknown.
std::string contentTypeForPath(std::string_view path);

class PageFiles {
 public:
  explicit PageFiles(std::span<const EmbeddedFile> files);

  // "/" means "/index.html". An unknown path answers 404 with a short text body. A table
  // entry that does not decompress to its recorded size is a broken build: 500.
  PageResponse serve(std::string_view path) const;

 private:
  std::span<const EmbeddedFile> files_;
};

}  // namespace vellora::host
