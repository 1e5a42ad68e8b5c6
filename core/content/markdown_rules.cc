#include "content/markdown_rules.h"

#include "content/byte_scan.h"
#include "content/inline_spans.h"
#include "content/utf8_text.h"
#include "text/utf16.h"

namespace vellora::content::rules {

namespace {

using text::isWhiteSpace;

constexpr std::size_t kNone = std::u16string_view::npos;
constexpr std::size_t kNoByte = std::string_view::npos;

bool isLineTerminator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// [A-ZÀ-Ỹ]
bool isCapital(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0x1EF8); }

// The only white-space character inside [A-ZÀ-Ỹ]; `\s+` may give it back to the class.
constexpr char16_t kOghamSpace = 0x1680;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool isYearAt(std::u16string_view h, std::size_t i) {
  return i + 4 <= h.size() && h[i] == u'2' && h[i + 1] == u'0' && h[i + 2] == u'2' && isDigit(h[i + 3]);
}

std::size_t wsEnd(std::u16string_view s, std::size_t i) {
  while (i < s.size() && isWhiteSpace(s[i])) ++i;
  return i;
}

// Where `\s+([A-ZÀ-Ỹ].*)$` starting at g puts its capital, given the white-space run [g, w),
// the last line terminator of the text (kNone if none) and the last ogham space in the run.
std::size_t capitalAfter(std::u16string_view h, std::size_t g, std::size_t w, std::size_t lastTerm, std::size_t ogham) {
  if (w == g) return kNone;
  const auto tailClean = [&](std::size_t c) { return lastTerm == kNone || lastTerm < c; };
  if (w < h.size() && isCapital(h[w]) && tailClean(w)) return w;
  if (ogham != kNone && ogham > g && tailClean(ogham)) return ogham;
  return kNone;
}

std::size_t lastOghamIn(std::u16string_view h, std::size_t from, std::size_t to) {
  for (std::size_t c = to; c > from; --c) {
    if (h[c - 1] == kOghamSpace) return c - 1;
  }
  return kNone;
}

std::size_t lastTerminator(std::u16string_view h) {
  for (std::size_t i = h.size(); i > 0; --i) {
    if (isLineTerminator(h[i - 1])) return i - 1;
  }
  return kNone;
}

// `^(.*?(?:A|B))\s+([A-ZÀ-Ỹ].*)$` where the alternation is a year or one of `marks`.
std::optional<HeadingSplit> splitLazy(std::u16string_view h, std::u16string_view marks) {
  const std::size_t lastTerm = lastTerminator(h);
  for (std::size_t l = 0; l < h.size(); ++l) {
    std::size_t g = kNone;
    if (isYearAt(h, l)) {
      g = l + 4;
    } else if (marks.find(h[l]) != kNone) {
      g = l + 1;
    }
    if (g != kNone) {
      const std::size_t w = wsEnd(h, g);
      const std::size_t c = capitalAfter(h, g, w, lastTerm, lastOghamIn(h, g, w));
      if (c != kNone) return HeadingSplit{h.substr(0, g), h.substr(c)};
    }
    if (isLineTerminator(h[l])) break;  // `.*?` cannot step over it
  }
  return std::nullopt;
}

}  // namespace

std::string_view detachHeadings(std::string_view s, std::string& storage) {
  Rewrite out(s, storage);
  std::size_t resume = 0;  // matches start at or after the end of the previous one
  // Every match ends in a hash run of one to six "#" (not preceded by "#") and white space,
  // so the scan jumps from hash run to hash run and looks back for the first group.
  for (std::size_t k = s.find('#'); k != kNone; k = s.find('#', k)) {
    std::size_t m = k;
    while (m < s.size() && s[m] == '#') ++m;
    const bool candidate = k > 0 && s[k - 1] != '#' && m - k <= 6 && utf8::spaceAt(s, m) > 0;
    if (!candidate || k <= resume) {
      k = m;
      continue;
    }
    // The white space before the run, within reach of this match.
    std::size_t j = k;
    while (j > resume) {
      const std::size_t n = utf8::spaceBefore(s, j);
      if (n == 0 || j - n < resume) break;
      j -= n;
    }
    // The leftmost start: the character before that white space if it may open a match
    // (anything but LF or "#"), else the first white-space character in it other than LF.
    std::size_t firstEnd = kNone;  // where the first group's character ends
    if (j > resume && s[j - 1] != '#') {
      firstEnd = j;
    } else {
      for (std::size_t i = j; i < k; i += utf8::spaceAt(s, i)) {
        if (s[i] != '\n') {
          firstEnd = i + utf8::spaceAt(s, i);
          break;
        }
      }
    }
    if (firstEnd == kNone) {
      k = m;
      continue;
    }
    out.replace(firstEnd, k, "\n\n");
    const std::size_t end = utf8::spaceEnd(s, m);
    resume = end;
    k = end;
  }
  return out.result();
}

std::string_view separateHeadingLines(std::string_view s, std::string& storage) {
  Rewrite out(s, storage);
  const std::size_t n = s.size();
  // The third group's character: present and neither LF nor "#".
  const auto opensText = [&](std::size_t i) { return i < n && s[i] != '\n' && s[i] != '#'; };
  std::size_t p = 0;
  while (p < n) {
    std::size_t h;  // where the hash run must begin
    if (p == 0 && s[0] != '\n') {
      h = 0;
    } else if (s[p] == '\n') {
      h = p + 1;
    } else {
      p = s.find('\n', p);
      if (p == kNone) break;
      continue;
    }
    std::size_t m = h;
    while (m < n && s[m] == '#') ++m;
    std::size_t b = kNone;  // the line feed after the heading line
    if (m > h && m - h <= 6 && utf8::spaceAt(s, m) > 0) {
      const std::size_t w = utf8::spaceEnd(s, m);
      // Greedy `\s+` first: the text line after all the white space.
      if (w < n) {
        const std::size_t e = s.find('\n', w);
        if (e != kNone && opensText(e + 1)) b = e;
      }
      // Then shorter `\s+`, leaving to `[^\n]+` the white space of its own line before a
      // line feed inside the run; `\s+` keeps at least the run's first character.
      const std::size_t firstEnd = m + utf8::spaceAt(s, m);
      for (std::size_t q = w; b == kNone && q > firstEnd; q -= utf8::spaceBefore(s, q)) {
        const std::size_t at = q - 1;
        if (s[at] != '\n') continue;
        const std::size_t before = at - utf8::spaceBefore(s, at);
        if (before >= firstEnd && s[at - 1] != '\n' && opensText(at + 1)) b = at;
      }
    }
    if (b == kNone) {
      ++p;
      continue;
    }
    out.replace(b + 1, b + 1, "\n");
    p = b + 2;  // the third group's character is consumed
  }
  return out.result();
}

std::optional<HeadingSplit> splitAfterSentence(std::u16string_view h) { return splitLazy(h, u".?!"); }

std::optional<HeadingSplit> splitAfterQuestion(std::u16string_view h) { return splitLazy(h, u"?"); }

std::optional<HeadingSplit> splitAfterPhrase(std::u16string_view h) {
  const auto isMark = [](char16_t c) { return c == u'.' || c == u'?' || c == u'!'; };
  std::size_t run = 0;
  while (run < h.size() && run <= 70 && !isMark(h[run])) ++run;
  const std::size_t top = run < 70 ? run : 70;
  if (top < 20) return std::nullopt;
  const std::size_t lastTerm = lastTerminator(h);
  // `[.?!]?` taken: only where the mark-free run ends on a mark within reach.
  if (run == top && run < h.size()) {
    const std::size_t g = run + 1;
    const std::size_t w = wsEnd(h, g);
    const std::size_t c = capitalAfter(h, g, w, lastTerm, lastOghamIn(h, g, w));
    if (c != kNone) return HeadingSplit{h.substr(0, g), h.substr(c)};
  }
  // Otherwise the group ends at k, longest first; k must start a white-space run. The run's
  // end and its last ogham space are the same for every k inside it, so they are kept.
  std::size_t w = kNone;
  std::size_t ogham = kNone;
  for (std::size_t k = top + 1; k-- > 20;) {
    if (k >= h.size() || !isWhiteSpace(h[k])) {
      w = kNone;
      continue;
    }
    if (w == kNone) {
      w = wsEnd(h, k);
      ogham = lastOghamIn(h, k + 1, w);
    } else if (ogham == kNone && h[k + 1] == kOghamSpace) {
      ogham = k + 1;
    }
    const std::size_t c = capitalAfter(h, k, w, lastTerm, ogham);
    if (c != kNone) return HeadingSplit{h.substr(0, k), h.substr(c)};
  }
  return std::nullopt;
}

std::optional<std::string_view> numberedItemText(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == 0 || i >= line.size() || line[i] != '.') return std::nullopt;
  ++i;
  const std::size_t w = utf8::spaceEnd(line, i);
  if (w == i || w >= line.size()) return std::nullopt;
  // `(.+)$` after the greedy `\s+`: giving white space back only adds characters to `.+`,
  // so a line terminator anywhere after the run rules the line out.
  for (std::size_t j = w; j < line.size(); ++j) {
    if (utf8::lineTerminatorAt(line, j)) return std::nullopt;
  }
  return line.substr(w);
}

void appendInlineHtml(std::string& out, std::string_view text, std::string& scratch) {
  const std::size_t start = out.size();
  bool marks = false;
  const auto escaped = [&](std::string_view piece) {
    std::size_t plain = 0;  // start of the characters not yet copied
    for (std::size_t i = findAnyOf<'&', '<', '>', '"', '*'>(piece, 0); i != kNoByte;
         i = findAnyOf<'&', '<', '>', '"', '*'>(piece, i + 1)) {
      const char* entity = nullptr;
      switch (piece[i]) {
        case '&':
          entity = "&amp;";
          break;
        case '<':
          entity = "&lt;";
          break;
        case '>':
          entity = "&gt;";
          break;
        case '"':
          entity = "&quot;";
          break;
        default:
          marks = true;
          continue;  // '*'
      }
      out.append(piece.substr(plain, i - plain));
      out.append(entity);
      plain = i + 1;
    }
    out.append(piece.substr(plain));
  };
  if (text.find('[') == std::string_view::npos) {
    escaped(text);
  } else {
    // Links first: their addresses hold no asterisk, so the emphasis passes below only ever
    // pair the asterisks of the text.
    forEachLinkPiece(text, escaped, [&](std::string_view inner, std::string_view address) {
      out.append("<a href=\"");
      escaped(address);
      out.append("\">");
      escaped(inner);
      out.append("</a>");
    });
  }
  if (!marks) return;
  // Bold first over the escaped text, then emphasis over that result.
  scratch.clear();
  appendReplacingSpans(scratch, std::string_view(out).substr(start), findBoldSpan<char>, std::string_view("<strong>"),
                       std::string_view("</strong>"));
  out.resize(start);
  appendReplacingSpans(
      out, std::string_view(scratch),
      [](std::string_view t, std::size_t from) { return findEmphasisSpan(t, from, true); }, std::string_view("<em>"),
      std::string_view("</em>"));
}

}  // namespace vellora::content::rules
