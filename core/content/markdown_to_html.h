// MarkdownToHtml: the stored Markdown dialect of an article body to the editor's HTML subset
// (h1-h3, p, ul, ol, li, blockquote holding one p, strong, em, and a with its href alone for a
// link "[text](http://…)"; no other attributes, nothing between elements). Pure, never fails,
// accepts any text; invalid UTF-8 reads as U+FFFD.
//
// Besides the plain line-by-line reading it repairs two layouts writers and the AI produce: a
// heading run into the end of the line before it is moved onto its own line, and a heading
// line that runs on into the first sentence of a paragraph is split into the two.
// Thread-safe; linear in the length of the text.
#pragma once

#include <string>
#include <string_view>

namespace vellora::content {

std::string MarkdownToHtml(std::string_view markdown);

}  // namespace vellora::content
