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

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::content {

std::string HtmlToMarkdown(std::string_view html);

// The editor's HTML block by block, so that an edit converts only the blocks it changed.
// A block's piece is what HtmlToMarkdown makes of the block before the whole text's ends are
// trimmed. For blocks that each stand alone (every element closed inside the block and every
// tag ended in it, as the editor writes them), joinMarkdown of their pieces equals
// HtmlToMarkdown of their HTML joined.
struct MarkdownPiece {
  std::string text;
  bool standsAlone = true;
};
MarkdownPiece blockMarkdown(std::string_view blockHtml);

struct JoinedMarkdown {
  std::string markdown;
  std::vector<std::size_t> starts;  // where each piece's part of `markdown` begins
};
// `pieces`: the texts of blocks that all stand alone.
JoinedMarkdown joinMarkdown(const std::vector<std::string_view>& pieces);

}  // namespace vellora::content
