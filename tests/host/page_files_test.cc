/*
 * Compresses short texts with Brotli into an in-memory table, builds a PageFiles over it and
 * compares the status, content type and body of the answer for each path. A table of paths then
 * pins down contentTypeForPath, and a table of addresses pins down isOwnPageAddress. One more test
 * runs PageFiles over the table embedded in the build, so its result depends on the page that was
 * built and not only on the code.
 */
#include "page_files.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "page_origin.h"

namespace vellora::host {
namespace {

std::vector<unsigned char> brotli(const std::string& text) {
  // The size bound gives a buffer large enough for a one-shot encode; the final resize cuts it
  // back to the bytes really written.
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  // Goes in as the capacity of the buffer and comes back as the compressed length.
  std::size_t size = out.size();
  // EXPECT and not ASSERT, because ASSERT macros return without a value and so work only in
  // functions returning void.
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

TEST(PageFiles, ServesDecompressedFilesWithTheirTypeAndRefusesTheRest) {
  const std::string index = "<!doctype html><title>x</title>";
  // The accented letter takes several bytes in UTF-8, so the recorded size has to count bytes and
  // not characters.
  const std::string script = "console.log('ố');";
  // The table rows hold raw pointers into these two vectors, so both must stay alive and unchanged
  // for as long as files are served.
  const auto packedIndex = brotli(index);
  const auto packedScript = brotli(script);
  const std::vector<EmbeddedFile> table = {
      {"/index.html", packedIndex.data(), packedIndex.size(), index.size()},
      {"/assets/app.js", packedScript.data(), packedScript.size(), script.size()},
      // Recorded with the wrong size: a broken build, not a file to serve.
      {"/assets/broken.css", packedScript.data(), packedScript.size(), script.size() + 1},
  };
  const PageFiles files(table);

  struct Case {
    const char* path;
    int status;
    const char* type;
    std::string body;
  };
  // "/" stands for the index, but "/index.html/" is not tidied into it and gets 404. A file whose
  // unpacked length differs from the recorded one gets 500 and a plain sentence, never its partial
  // body.
  const std::vector<Case> cases = {
      {"/index.html", 200, "text/html; charset=utf-8", index},
      {"/", 200, "text/html; charset=utf-8", index},
      {"/assets/app.js", 200, "text/javascript; charset=utf-8", script},
      {"/assets/missing.js", 404, "text/plain; charset=utf-8", "Not found"},
      {"/index.html/", 404, "text/plain; charset=utf-8", "Not found"},
      {"/assets/broken.css", 500, "text/plain; charset=utf-8", "Broken page file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const PageResponse response = files.serve(c.path);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.contentType, c.type);
    EXPECT_EQ(response.body, c.body);
  }
}

TEST(PageFiles, NamesTheContentTypeOfEveryKindOfPageFile) {
  // The last two rows are edge cases: a dot in a folder name is not an extension, and of "tar.gz"
  // neither part is a known type, so both fall back to the generic one.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/a/b.css", "text/css; charset=utf-8"},
      {"/a/font.woff2", "font/woff2"},
      {"/a/logo.svg", "image/svg+xml"},
      {"/a/logo.png", "image/png"},
      {"/a.b/noextension", "application/octet-stream"},
      {"/a/archive.tar.gz", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(contentTypeForPath(path), type) << path;
}

TEST(PageFiles, TheBuiltPageHasAnIndexAndNoInlineScript) {
  const PageFiles files(embeddedPageFiles());
  const PageResponse index = files.serve("/index.html");
  ASSERT_EQ(index.status, 200);
  EXPECT_NE(index.body.find("<html lang=\"vi\">"), std::string::npos);
  EXPECT_NE(index.body.find("<div id=\"root\"></div>"), std::string::npos);
  // The policy refuses inline script, so every script of the page must come from a file.
  const std::regex scriptTag("<script([^>]*)>");
  // Group 1 holds the attributes, so for a tag with type and src it is the text between "<script"
  // and ">". The iterator points into index.body, which therefore has to outlive the loop. A page
  // with no script at all passes.
  for (auto it = std::sregex_iterator(index.body.begin(), index.body.end(), scriptTag); it != std::sregex_iterator();
       ++it) {
    EXPECT_NE((*it)[1].str().find("src="), std::string::npos) << it->str();
  }
  // A 200 for each embedded file also shows that it unpacks to its recorded size, since a mismatch
  // answers 500.
  for (const EmbeddedFile& file : embeddedPageFiles()) {
    EXPECT_EQ(files.serve(file.path).status, 200) << file.path;
  }
}

TEST(PageOrigin, AcceptsOnlyOurSchemeAndHost) {
  // The port, path, query and fragment do not matter, while scheme and host must match whole.
  // "localhost" as the start of a longer host or inside the query does not count, and neither does
  // an address without the two slashes.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"vellora://localhost/index.html", true},
      {"vellora://localhost:8080/other?x=1#y", true},
      {"vellora://localhost", true},
      {"http://localhost/index.html", false},
      {"https://localhost/index.html", false},
      {"vellora://127.0.0.1/index.html", false},
      {"vellora://localhost.example.com/index.html", false},
      {"vellora://example.com/?localhost", false},
      {"vellora://user@example.com/", false},
      {"vellora:localhost/index.html", false},
      {"/index.html", false},
      {"", false},
      {"about:blank", false},
  };
  for (const auto& [uri, own] : cases) EXPECT_EQ(isOwnPageAddress(uri), own) << uri;
}

}  // namespace
}  // namespace vellora::host
