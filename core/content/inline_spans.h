// Scanners for the inline marks the stored Markdown knows (bold, emphasis, links), shared by
// every writer that reads them (HTML, block markup, the Word document). They work on any
// code-unit string, so UTF-8 and UTF-16 callers share one definition; every mark is ASCII.
//
// Each returns the next span at or after `from`, or nullopt; `begin`/`end` bound the whole
// span with its marks, `inner` the text between them. Each call is linear in the part scanned,
// and a caller that resumes at `end` scans the text once in all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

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
std::optional<InlineSpan> findEmphasisSpan(std::basic_string_view<Char> s, std::size_t from, bool isolated) {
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

// A link, "[text](address)": the text one or more characters other than "[" and "]", the
// address "http://" or "https://" and one or more characters other than white space, control
// characters and ( ) [ ] < > " * (an asterisk in an address would be read as emphasis, so
// HtmlToMarkdown writes it as %2A). `inner` is the text, `address` the address.
struct LinkSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t innerBegin = 0;
  std::size_t innerEnd = 0;
  std::size_t addressBegin = 0;
  std::size_t addressEnd = 0;
};

template <typename Char>
constexpr bool isLinkAddressUnit(Char c) {
  const auto unit = static_cast<std::make_unsigned_t<Char>>(c);
  if (unit <= 0x20 || unit == 0x7F) return false;
  switch (c) {
    case Char('('):
    case Char(')'):
    case Char('['):
    case Char(']'):
    case Char('<'):
    case Char('>'):
    case Char('"'):
    case Char('*'):
      return false;
    default:
      return true;
  }
}

// The length of the http:// or https:// scheme `s` starts with (7 or 8), else 0.
template <typename Char>
constexpr std::size_t linkSchemeLength(std::basic_string_view<Char> s) {
  constexpr char kHttp[] = "http://";
  constexpr char kHttps[] = "https://";
  const auto startsWith = [&](const char* scheme, std::size_t n) {
    if (s.size() < n) return false;
    for (std::size_t k = 0; k < n; ++k) {
      if (s[k] != Char(scheme[k])) return false;
    }
    return true;
  };
  if (startsWith(kHttps, 8)) return 8;
  if (startsWith(kHttp, 7)) return 7;
  return 0;
}

template <typename Char>
std::optional<LinkSpan> findLinkSpan(std::basic_string_view<Char> s, std::size_t from) {
  std::size_t i = s.find(Char('['), from);
  while (i != s.npos) {
    std::size_t k = i + 1;
    while (k < s.size() && s[k] != Char(']') && s[k] != Char('[')) ++k;
    if (k >= s.size()) return std::nullopt;
    if (s[k] == Char('[') || k == i + 1 || k + 1 >= s.size() || s[k + 1] != Char('(')) {
      i = s[k] == Char('[') ? k : s.find(Char('['), k);
      continue;
    }
    const std::size_t addressBegin = k + 2;
    const std::size_t scheme = linkSchemeLength(s.substr(addressBegin));
    std::size_t j = addressBegin + scheme;
    while (scheme > 0 && j < s.size() && isLinkAddressUnit(s[j])) ++j;
    if (scheme > 0 && j > addressBegin + scheme && j < s.size() && s[j] == Char(')')) {
      return LinkSpan{i, j + 1, i + 1, k, addressBegin, j};
    }
    i = s.find(Char('['), k);
  }
  return std::nullopt;
}

// Calls `plain(piece)` for each stretch of `s` outside links and `link(text, address)` for
// each link, in order; empty stretches are skipped.
template <typename Char, typename Plain, typename Link>
void forEachLinkPiece(std::basic_string_view<Char> s, Plain&& plain, Link&& link) {
  std::size_t at = 0;
  while (const std::optional<LinkSpan> span = findLinkSpan(s, at)) {
    if (span->begin > at) plain(s.substr(at, span->begin - at));
    link(s.substr(span->innerBegin, span->innerEnd - span->innerBegin),
         s.substr(span->addressBegin, span->addressEnd - span->addressBegin));
    at = span->end;
  }
  if (at < s.size()) plain(s.substr(at));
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
