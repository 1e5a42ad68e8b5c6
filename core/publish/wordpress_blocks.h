// WordPress block markup from the stored Markdown, and the HTML escaping it uses.
//
// toWordPressBlocks: each non-blank line (trimmed) becomes exactly one block, joined by a
// blank line: "# ", "## ", "### " headings (escaped with their links, so "**" stays
// literal), "- "/"* " a list block holding one item, "> " a quote, anything else a paragraph;
// items, quotes and paragraphs get inline emphasis. Pure, never fails, linear in the text; thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace vellora::publish {

std::string toWordPressBlocks(std::string_view markdown);

// "&", "<", ">", the double quote and the apostrophe as "&amp;", "&lt;", "&gt;", "&quot;",
// "&#039;".
std::string escapeHtml(std::string_view text);

// escapeHtml, each link "[text](http…)" as <a href> (content/inline_spans.h), then
// `\*\*([^*]+)\*\*` as <strong> and after that `\*([^*]+)\*` as <em>.
std::string inlineEmphasis(std::string_view text);

}  // namespace vellora::publish
