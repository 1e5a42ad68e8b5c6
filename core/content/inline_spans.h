// Scanners for the two inline marks the stored Markdown knows, shared by every writer that
// reads them (HTML, block markup, the Word document). They work on any code-unit string, so
// UTF-8 and UTF-16 callers share one definition; "*" is ASCII in both.
//
// Both return the next span at or after `from`, or nullopt; `begin`/`end` bound the whole span
// with its asterisks, `inner` the text between them. Each call is linear in the part scanned,
// and a caller that resumes at `end` scans the text once in all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellora::content {

struct InlineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t innerBegin = 0;
  std::size_t innerEnd = 0;
};

// Two asterisks, one or more characters other than "*", two asterisks.
template <typename Char>
std::optional<InlineSpan> findBoldSpan(std::basic_string_view<Char> s, std::size_t from) {
  std::size_t i = from;
  while (true) {
    i = s.find(Char('*'), i);
    if (i == s.npos || i + 1 >= s.size()) return std::nullopt;
    if (s[i + 1] != Char('*')) {
      i += 1;
      continue;
    }
    const std::size_t innerBegin = i + 2;
    const std::size_t k = s.find(Char('*'), innerBegin);
    if (k == s.npos) return std::nullopt;  // no closing run anywhere further on
    if (k > innerBegin && k + 1 < s.size() && s[k + 1] == Char('*')) {
      return InlineSpan{i, k + 2, innerBegin, k};
    }
    // Every start between here and k sees the same closing asterisk and fails the same way.
    i = (k == innerBegin) ? i + 1 : k;
  }
}

// One asterisk, one or more characters other than "*", one asterisk. With `isolated`, the
// opening asterisk must not follow another "*" and the closing one must not be followed by one.
template <typename Char>
std::optional<InlineSpan> findEmphasisSpan(std::basic_string_view<Char> s, std::size_t from,
                                           bool isolated) {
  std::size_t i = from;
  while (true) {
    i = s.find(Char('*'), i);
    if (i == s.npos) return std::nullopt;
    if (isolated && i > 0 && s[i - 1] == Char('*')) {
      i += 1;
      continue;
    }
    const std::size_t k = s.find(Char('*'), i + 1);
    if (k == s.npos) return std::nullopt;
    if (k > i + 1 && (!isolated || k + 1 >= s.size() || s[k + 1] != Char('*'))) {
      return InlineSpan{i, k + 1, i + 1, k};
    }
    i = (k == i + 1) ? i + 1 : k;
  }
}

// Appends `s` to `out` with every span `find(s, from)` returns wrapped in `open`/`close` in
// place of its asterisks, left to right over non-overlapping spans.
template <typename Char, typename Find>
void appendReplacingSpans(std::basic_string<Char>& out, std::basic_string_view<Char> s, Find&& find,
                          std::basic_string_view<Char> open, std::basic_string_view<Char> close) {
  std::size_t at = 0;
  while (const std::optional<InlineSpan> span = find(s, at)) {
    out.append(s.substr(at, span->begin - at));
    out.append(open);
    out.append(s.substr(span->innerBegin, span->innerEnd - span->innerBegin));
    out.append(close);
    at = span->end;
  }
  out.append(s.substr(at));
}

}  // namespace vellora::content
