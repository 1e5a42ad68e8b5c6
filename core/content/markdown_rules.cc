#include "content/markdown_rules.h"

#include "content/inline_spans.h"
#include "text/utf16.h"

namespace vellora::content::rules {

namespace {

using text::isWhiteSpace;

constexpr std::size_t kNone = std::u16string_view::npos;

bool isLineTerminator(char16_t c) {
  return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// [A-ZÀ-Ỹ]
bool isCapital(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0x1EF8); }

// The only white-space character inside [A-ZÀ-Ỹ]; `\s+` may give it back to the class.
constexpr char16_t kOghamSpace = 0x1680;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool isYearAt(std::u16string_view h, std::size_t i) {
  return i + 4 <= h.size() && h[i] == u'2' && h[i + 1] == u'0' && h[i + 2] == u'2' &&
         isDigit(h[i + 3]);
}

std::size_t wsEnd(std::u16string_view s, std::size_t i) {
  while (i < s.size() && isWhiteSpace(s[i])) ++i;
  return i;
}

// Where `\s+([A-ZÀ-Ỹ].*)$` starting at g puts its capital, given the white-space run [g, w),
// the last line terminator of the text (kNone if none) and the last ogham space in the run.
std::size_t capitalAfter(std::u16string_view h, std::size_t g, std::size_t w, std::size_t lastTerm,
                         std::size_t ogham) {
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

std::u16string detachHeadings(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size() + 16);
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == u'\n' || s[i] == u'#') {
      ++i;
      continue;
    }
    const std::size_t k = wsEnd(s, i + 1);
    std::size_t m = k;
    while (m < s.size() && s[m] == u'#') ++m;
    if (m > k && m - k <= 6 && m < s.size() && isWhiteSpace(s[m])) {
      out.append(s.substr(copied, i + 1 - copied));
      out.append(u"\n\n");
      const std::size_t end = wsEnd(s, m);
      out.append(s.substr(k, end - k));
      copied = i = end;
    } else {
      // Any start inside the white space reaches the same hash run and fails with it.
      i = k > i + 1 ? k : i + 1;
    }
  }
  out.append(s.substr(copied));
  return out;
}

std::u16string separateHeadingLines(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size() + 16);
  std::size_t copied = 0;
  const std::size_t n = s.size();
  // The third group's character: present and neither LF nor "#".
  const auto opensText = [&](std::size_t i) { return i < n && s[i] != u'\n' && s[i] != u'#'; };
  std::size_t p = 0;
  while (p < n) {
    std::size_t h;  // where the hash run must begin
    if (p == 0 && s[0] != u'\n') {
      h = 0;
    } else if (s[p] == u'\n') {
      h = p + 1;
    } else {
      ++p;
      continue;
    }
    std::size_t m = h;
    while (m < n && s[m] == u'#') ++m;
    std::size_t b = kNone;  // the line feed after the heading line
    if (m > h && m - h <= 6 && m < n && isWhiteSpace(s[m])) {
      const std::size_t w = wsEnd(s, m);
      // Greedy `\s+` first: the text line after all the white space.
      if (w < n) {
        const std::size_t e = s.find(u'\n', w);
        if (e != kNone && opensText(e + 1)) b = e;
      }
      // Then shorter `\s+`, leaving some white space of its own line to `[^\n]+`.
      if (b == kNone) {
        for (std::size_t q = w; q > m + 1; --q) {
          const std::size_t at = q - 1;
          if (s[at] != u'\n') continue;
          // `[^\n]+` must start at least one past the run start and right after a non-LF.
          if (s[at - 1] != u'\n' && at - 1 >= m + 1 && opensText(at + 1)) {
            b = at;
            break;
          }
        }
      }
    }
    if (b == kNone) {
      ++p;
      continue;
    }
    out.append(s.substr(copied, b + 1 - copied));
    out.push_back(u'\n');
    copied = b + 1;
    p = b + 2;  // the third group's character is consumed
  }
  out.append(s.substr(copied));
  return out;
}

std::optional<HeadingSplit> splitAfterSentence(std::u16string_view h) {
  return splitLazy(h, u".?!");
}

std::optional<HeadingSplit> splitAfterQuestion(std::u16string_view h) {
  return splitLazy(h, u"?");
}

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

std::optional<std::u16string_view> numberedItemText(std::u16string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isDigit(line[i])) ++i;
  if (i == 0 || i >= line.size() || line[i] != u'.') return std::nullopt;
  ++i;
  const std::size_t w = wsEnd(line, i);
  if (w == i || w >= line.size()) return std::nullopt;
  // `(.+)$` after the greedy `\s+`: giving white space back only adds characters to `.+`,
  // so a line terminator anywhere after the run rules the line out.
  for (std::size_t j = w; j < line.size(); ++j) {
    if (isLineTerminator(line[j])) return std::nullopt;
  }
  return line.substr(w);
}

void appendInlineHtml(std::u16string& out, std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size() + 8);
  for (char16_t c : text) {
    switch (c) {
      case u'&': escaped.append(u"&amp;"); break;
      case u'<': escaped.append(u"&lt;"); break;
      case u'>': escaped.append(u"&gt;"); break;
      case u'"': escaped.append(u"&quot;"); break;
      default: escaped.push_back(c);
    }
  }
  if (escaped.find(u'*') == kNone) {
    out.append(escaped);
    return;
  }
  std::u16string bold;
  bold.reserve(escaped.size() + 16);
  appendReplacingSpans(bold, std::u16string_view(escaped), findBoldSpan<char16_t>,
                       std::u16string_view(u"<strong>"), std::u16string_view(u"</strong>"));
  appendReplacingSpans(
      out, std::u16string_view(bold),
      [](std::u16string_view t, std::size_t from) { return findEmphasisSpan(t, from, true); },
      std::u16string_view(u"<em>"), std::u16string_view(u"</em>"));
}

}  // namespace vellora::content::rules
