/*
 * Converts Markdown to WordPress block markup one line at a time, with no state carried between
 * lines: each non-blank line becomes one complete block, so two list lines give two list blocks.
 * The prefix of the trimmed line picks the block. Text is escaped before any tag is added, then
 * links, bold and emphasis are put in, except in headings, which get links only.
 */
#include "publish/wordpress_blocks.h"

#include "content/inline_spans.h"
#include "text/utf16.h"

namespace vellora::publish {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The text escaped, with each link "[text](address)" as <a href>.
std::string escapedWithLinks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  // Plain text, link text and address are escaped separately, before the anchor is built around
  // them. A quote in the address thus can't end the attribute, and the anchor's own tags stay
  // unescaped.
  content::forEachLinkPiece(
      text, [&](std::string_view plain) { out += escapeHtml(plain); },
      [&](std::string_view inner, std::string_view address) {
        out += "<a href=\"" + escapeHtml(address) + "\">" + escapeHtml(inner) + "</a>";
      });
  return out;
}

// Headings get escaping and links only: asterisks in them stay as they are.
void appendHeading(std::string& out, std::string_view line, int level) {
  // Makes a single digit, so level must be from 1 to 9; callers pass 1 to 3. The same number is
  // the count of leading # marks cut off below.
  const std::string l(1, static_cast<char>('0' + level));
  out += "<!-- wp:heading {\"level\":" + l + "} -->\n<h" + l + " class=\"wp-block-heading\">";
  out += escapedWithLinks(text::trim(line.substr(static_cast<std::size_t>(level))));
  out += "</h" + l + ">\n<!-- /wp:heading -->";
}

}  // namespace

// One pass over the input, so the ampersands it writes are not escaped again. Text that already
// holds an entity is escaped once more and shows as typed.
std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#039;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// Works in passes, each on the output of the one before. Escaping has to come first, or it would
// turn the added tags into visible text; emphasis is searched only after bold spans have been
// replaced.
std::string inlineEmphasis(std::string_view text) {
  const std::string escaped = escapedWithLinks(text);
  std::string bold;
  bold.reserve(escaped.size() + 16);
  content::appendReplacingSpans(bold, std::string_view(escaped), content::findBoldSpan<char>,
                                std::string_view("<strong>"), std::string_view("</strong>"));
  std::string out;
  out.reserve(bold.size() + 16);
  content::appendReplacingSpans(
      out, std::string_view(bold),
      [](std::string_view t, std::size_t from) { return content::findEmphasisSpan(t, from, false); },
      std::string_view("<em>"), std::string_view("</em>"));
  return out;
}

std::string toWordPressBlocks(std::string_view markdown) {
  std::string out;
  out.reserve(markdown.size() * 2);
  std::size_t start = 0;
  // The bound includes size(), where find gives npos and substr an empty view, so empty input or a
  // final newline just adds a blank line that is skipped. The last line sets start to size() + 1,
  // which ends the loop.
  while (start <= markdown.size()) {
    std::size_t end = markdown.find('\n', start);
    if (end == std::string_view::npos) end = markdown.size();
    const std::string trimmed = text::trim(markdown.substr(start, end - start));
    start = end + 1;
    if (trimmed.empty()) continue;
    // A view into trimmed, valid only within this pass of the loop.
    const std::string_view line(trimmed);
    if (!out.empty()) out += "\n\n";
    // Trimming has already removed a trailing space, so a lone "#" or "-" matches no prefix and
    // becomes a paragraph, as does "#### Title", whose marks stay in the text.
    if (startsWith(line, "# ")) {
      appendHeading(out, line, 1);
    } else if (startsWith(line, "## ")) {
      appendHeading(out, line, 2);
    } else if (startsWith(line, "### ")) {
      appendHeading(out, line, 3);
    } else if (startsWith(line, "- ") || startsWith(line, "* ")) {
      out += "<!-- wp:list -->\n<ul class=\"wp-block-list\">\n<li>";
      out += inlineEmphasis(text::trim(line.substr(1)));
      out += "</li>\n</ul>\n<!-- /wp:list -->";
    } else if (startsWith(line, "> ")) {
      out += "<!-- wp:quote -->\n<blockquote class=\"wp-block-quote\"><p>";
      out += inlineEmphasis(text::trim(line.substr(1)));
      out += "</p></blockquote>\n<!-- /wp:quote -->";
    } else {
      out += "<!-- wp:paragraph -->\n<p>";
      out += inlineEmphasis(line);
      out += "</p>\n<!-- /wp:paragraph -->";
    }
  }
  return out;
}

}  // namespace vellora::publish
