// ExportArticleDocx: one article as a Word document: its title, a short on-page SEO block,
// the Markdown body line by line (headings, bullet items, paragraphs with bold runs) and the
// outline's questions and answers. Returns the .docx bytes; throws UserError with the zip
// writer's message if writing fails. Thread-safe; linear in the article.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "project/article.h"

namespace vellora::docx {

inline constexpr const char* kDocxMediaType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
inline constexpr const char* kUntitledDocxTitle = "Bai_Viet_SEO";

// `exportTime` is stored as the document's creation and modification time.
std::string ExportArticleDocx(const project::Article& article,
                              std::chrono::system_clock::time_point exportTime);

// The download name: the title (kUntitledDocxTitle when empty, not trimmed) with every UTF-16
// code unit other than an ASCII letter or digit, "_", U+00C0-U+024F or U+1EA0-U+1EF9 replaced
// by "_", cut to at most kMaxDocxStemBytes bytes of UTF-8 at a character's end, then ".docx".
// Vietnamese letters stay; spaces, punctuation and separators go.
inline constexpr std::size_t kMaxDocxStemBytes = 200;
std::string docxFileName(std::string_view title);

}  // namespace vellora::docx
