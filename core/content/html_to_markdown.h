// HtmlToMarkdown: the editor's HTML back to the stored Markdown dialect. Pure, never fails,
// accepts any text; invalid UTF-8 reads as U+FFFD.
//
// h1-h3, ul/ol with their li, blockquote, p and br become Markdown; inside them strong/b and
// em/i become asterisks, span and mark their text, an `a` with an http(s) href the link
// "[text](address)" (the characters the link form leaves out written as %XX), and every other
// tag is dropped with its text kept. Six entities are decoded in one pass (&amp;lt; stays the text "&lt;").
// Beyond that: h4-h6 are stored as level-3 headings, a code block as one paragraph per line
// and a horizontal rule as a paragraph break, so no literal HTML reaches the Markdown; a
// nested list is flattened into its outermost list, one line per item in document order.
// Thread-safe; linear in the length of the text.
#pragma once

#include <string>
#include <string_view>

namespace vellora::content {

std::string HtmlToMarkdown(std::string_view html);

}  // namespace vellora::content
