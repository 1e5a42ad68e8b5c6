// ExportArticleDocx: one article as a Word document: its title, its featured image when one
// is given, a short on-page SEO block, the Markdown body line by line (headings, bullet items,
// paragraphs with bold runs) and the outline's questions and answers. Returns the .docx bytes; throws UserError with
// the zip writer's message if writing fails. Thread-safe; linear in the article.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "project/article.h"

namespace vellora::docx {

inline constexpr const char* kDocxMediaType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
inline constexpr const char* kUntitledDocxTitle = "Bai_Viet_SEO";

// The featured image as fetched: JPEG, PNG, GIF or WebP (checked as publishing checks it).
struct DocxImage {
  std::string bytes;
  std::string mimeType;
};

// At most this wide on the page (the A4 text width, 9026 twentieths of a point, in EMU); a
// smaller image keeps its size at 96 pixels to the inch.
inline constexpr std::int64_t kMaxPictureWidthEmu = 9026LL * 635;

// `exportTime` is stored as the document's creation and modification time. The image goes in
// below the title when its header gives its size, and is left out otherwise.
std::string ExportArticleDocx(const project::Article& article, std::chrono::system_clock::time_point exportTime,
                              const std::optional<DocxImage>& featuredImage = std::nullopt);

// The download name: the title (kUntitledDocxTitle when empty, not trimmed) with every UTF-16
// code unit other than an ASCII letter or digit, "_", U+00C0-U+024F or U+1EA0-U+1EF9 replaced
// by "_", cut to at most kMaxDocxStemBytes bytes of UTF-8 at a character's end, then ".docx".
// Vietnamese letters stay; spaces, punctuation and separators go.
inline constexpr std::size_t kMaxDocxStemBytes = 200;
std::string docxFileName(std::string_view title);

}  // namespace vellora::docx
