// The pattern steps MarkdownToHtml is made of, each a hand-written scanner with the exact
// backtracking result of the regular expression in its comment. `\s` there is the white-space
// set of text/utf16.h, `.` any code unit except LF, CR, U+2028 and U+2029, `^`/`$` the ends
// of the whole text. Kept apart from the line walk so each step can be checked on its own.
// The whole-text steps read well-formed UTF-8; the heading splits, which count UTF-16 code
// units, read the (short) heading text as UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellora::content::rules {

// The two whole-text steps return `s` itself when they change nothing (the usual case: the
// heading lines already stand alone), else the result, kept in `storage`.

// `([^\n#])\s*(#{1,6}\s+)` replaced by "$1\n\n$2", left to right: a heading run into the
// end of other text moves onto a line of its own.
std::string_view detachHeadings(std::string_view s, std::string& storage);

// `(^|\n)(#{1,6}\s+[^\n]+)\n([^\n#])` replaced by "$1$2\n\n$3": a heading line directly
// followed by text gets a blank line after it.
std::string_view separateHeadingLines(std::string_view s, std::string& storage);

// A heading text cut into the heading proper and the start of a paragraph.
struct HeadingSplit {
  std::u16string_view head;
  std::u16string_view rest;
};

// `^(.*?(?:202\d|[\.\?!]))\s+([A-ZÀ-Ỹ].*)$`
std::optional<HeadingSplit> splitAfterSentence(std::u16string_view h);
// `^([^.?!]{20,70}[.?!]?)\s+([A-ZÀ-Ỹ].*)$`
std::optional<HeadingSplit> splitAfterPhrase(std::u16string_view h);
// `^(.*?(?:\?|202\d))\s+([A-ZÀ-Ỹ].*)$`
std::optional<HeadingSplit> splitAfterQuestion(std::u16string_view h);

// `^\d+\.\s+(.+)$` on a trimmed line: the captured item text, or nullopt.
std::optional<std::string_view> numberedItemText(std::string_view line);

// Appends the inline conversion of a piece of Markdown text: links ("[text](http…)", see
// inline_spans.h) as <a href>, the four entities, then `\*\*([^*]+)\*\*` as strong, then
// isolated single-asterisk spans as em.
// `scratch` is working space, reused across calls to save allocations.
void appendInlineHtml(std::string& out, std::string_view text, std::string& scratch);

}  // namespace vellora::content::rules
