#include "content/html_to_markdown.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "content/inline_spans.h"
#include "content/utf8_text.h"

namespace vellora::content {

namespace {

using std::string;
using std::string_view;
using Names = std::initializer_list<string_view>;

constexpr std::size_t kNone = string_view::npos;

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Tag names match without regard to ASCII case (and only ASCII case, as in the page).
bool namedAt(string_view s, std::size_t i, string_view name) {
  if (i + name.size() > s.size()) return false;
  for (std::size_t k = 0; k < name.size(); ++k) {
    if (asciiLower(s[i + k]) != name[k]) return false;
  }
  return true;
}

// Remembers the answer of a forward search, so that queries that only move forward scan
// each stretch of the text once instead of once per query.
class ForwardSearch {
 public:
  template <typename Search>
  std::size_t find(std::size_t from, Search&& search) {
    if (valid_ && from >= from_ && (found_ == kNone || from <= found_)) return found_;
    valid_ = true;
    from_ = from;
    found_ = search(from);
    return found_;
  }

 private:
  bool valid_ = false;
  std::size_t from_ = 0;
  std::size_t found_ = kNone;
};

// Scans one text for `<name(\s[^>]*)?>` openings and `</name>` closings.
class TagScanner {
 public:
  explicit TagScanner(string_view s) : s_(s) {}

  // End of an opening tag of `name` at i (s[i] == '<'), or kNone.
  std::size_t openEnd(std::size_t i, string_view name) {
    if (!namedAt(s_, i + 1, name)) return kNone;
    const std::size_t j = i + 1 + name.size();
    if (j >= s_.size()) return kNone;
    if (s_[j] == '>') return j + 1;
    if (utf8::spaceAt(s_, j) == 0) return kNone;
    const std::size_t gt = gt_.find(j, [&](std::size_t from) { return s_.find('>', from); });
    return gt == kNone ? kNone : gt + 1;
  }

  // The first name of `names` that opens a tag at i, with the tag's end.
  std::pair<std::size_t, std::size_t> openAny(std::size_t i, Names names) {
    std::size_t index = 0;
    for (string_view name : names) {
      const std::size_t end = openEnd(i, name);
      if (end != kNone) return {index, end};
      ++index;
    }
    return {kNone, kNone};
  }

  // Length of a closing tag of one of `names` at i, or 0.
  std::size_t closeLength(std::size_t i, Names names) const {
    if (i + 1 >= s_.size() || s_[i] != '<' || s_[i + 1] != '/') return 0;
    for (string_view name : names) {
      const std::size_t j = i + 2 + name.size();
      if (j < s_.size() && s_[j] == '>' && namedAt(s_, i + 2, name)) return j + 1 - i;
    }
    return 0;
  }

  // The nearest closing tag of one of `names` at or after `from`.
  std::size_t nextClose(std::size_t from, Names names) {
    return close_.find(from, [&](std::size_t at) {
      while ((at = s_.find("</", at)) != kNone) {
        if (closeLength(at, names) > 0) return at;
        at += 2;
      }
      return kNone;
    });
  }

 private:
  string_view s_;
  ForwardSearch gt_;
  ForwardSearch close_;
};

// Every element opened by one of `names` up to the nearest following closing tag of one of
// them (lazy, not nested) is replaced by what `emit(out, openingTag, inner)` appends.
template <typename Emit>
string replaceTaggedElements(string_view s, Names names, Emit&& emit) {
  string out;
  out.reserve(s.size());
  TagScanner tags(s);
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != kNone) {
    const std::size_t openEnd = tags.openAny(i, names).second;
    const std::size_t close = openEnd == kNone ? kNone : tags.nextClose(openEnd, names);
    if (close == kNone) {
      ++i;
      continue;
    }
    out.append(s.substr(copied, i - copied));
    emit(out, s.substr(i, openEnd - i), s.substr(openEnd, close - openEnd));
    copied = i = close + tags.closeLength(close, names);
  }
  out.append(s.substr(copied));
  return out;
}

// The same, `emit(out, inner)` given the inner HTML alone.
template <typename Emit>
string replaceElements(string_view s, Names names, Emit&& emit) {
  return replaceTaggedElements(s, names, [&](string& out, string_view, string_view inner) { emit(out, inner); });
}

// `<\/?[^>]+(>|$)` removed: a "<" followed by anything but ">" goes with everything up to and
// including the next ">", or to the end.
string stripTags(string_view s) {
  string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != kNone) {
    if (i + 1 >= s.size() || s[i + 1] == '>') {
      ++i;
      continue;
    }
    out.append(s.substr(copied, i - copied));
    const std::size_t gt = s.find('>', i + 2);
    if (gt == kNone) return out;
    copied = i = gt + 1;
  }
  out.append(s.substr(copied));
  return out;
}

// The six entities, left to right in one pass.
string decodeEntities(string_view s) {
  static constexpr std::pair<string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'},     {"&gt;", '>'},
      {"&quot;", '"'}, {"&#039;", '\''}, {"&nbsp;", ' '},
  };
  string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find('&', i)) != kNone) {
    bool decoded = false;
    for (const auto& [name, c] : kEntities) {
      if (s.substr(i, name.size()) == name) {
        out.append(s.substr(copied, i - copied));
        out.push_back(c);
        copied = i = i + name.size();
        decoded = true;
        break;
      }
    }
    if (!decoded) ++i;
  }
  out.append(s.substr(copied));
  return out;
}

// The value of the href attribute of an opening tag (`<a ...>`), entities decoded, or nullopt
// when it has none.
std::optional<string> hrefOf(string_view tag) {
  for (std::size_t i = 0; (i = tag.find('=', i)) != kNone; ++i) {
    std::size_t nameEnd = i;
    while (nameEnd > 0 && utf8::spaceAt(tag, nameEnd - 1) > 0) --nameEnd;
    if (nameEnd < 5 || !namedAt(tag, nameEnd - 4, "href") || utf8::spaceAt(tag, nameEnd - 5) == 0) continue;
    std::size_t v = utf8::spaceEnd(tag, i + 1);
    if (v >= tag.size()) return std::nullopt;
    std::size_t valueEnd;
    if (tag[v] == '"' || tag[v] == '\'') {
      valueEnd = tag.find(tag[v], v + 1);
      if (valueEnd == kNone) return std::nullopt;
      ++v;
    } else {
      valueEnd = v;
      while (valueEnd < tag.size() && tag[valueEnd] != '>' && utf8::spaceAt(tag, valueEnd) == 0) ++valueEnd;
    }
    return decodeEntities(tag.substr(v, valueEnd - v));
  }
  return std::nullopt;
}

// A link's address as the stored Markdown writes it: an http(s) address with every
// character the link form leaves out written as %XX, and "&" as "&amp;" so that the decoding
// of the whole text gives it back. nullopt for any other address.
std::optional<string> markdownAddress(string_view href) {
  const string_view address = utf8::trim(href);
  const std::size_t scheme = linkSchemeLength(address);
  if (scheme == 0 || address.size() == scheme) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  string out;
  for (const char c : address) {
    if (c == '&') {
      out.append("&amp;");
    } else if (isLinkAddressUnit(c)) {
      out.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

// Every `a` element with an http(s) href becomes "[inner](address)"; one without, or whose
// text is empty or holds a square bracket (which would end the link early), its inner HTML.
string links(string_view s) {
  return replaceTaggedElements(s, {"a"}, [](string& out, string_view tag, string_view inner) {
    const std::optional<string> href = hrefOf(tag);
    const std::optional<string> address = href ? markdownAddress(*href) : std::nullopt;
    const string text = stripTags(inner);
    if (address && !utf8::trim(text).empty() && text.find_first_of("[]") == kNone) {
      out.push_back('[');
      out.append(inner);
      out.append("](");
      out.append(*address);
      out.push_back(')');
    } else {
      out.append(inner);
    }
  });
}

void appendWrapped(string& out, string_view mark, string_view inner) {
  out.append(mark);
  out.append(inner);
  out.append(mark);
}

// The inline conversion of a piece of HTML.
string inlineMarkdown(string_view html) {
  if (html.find('<') == kNone) return string(html);
  string s = replaceElements(html, {"strong", "b"},
                                [](string& out, string_view in) { appendWrapped(out, "**", in); });
  s = replaceElements(s, {"em", "i"},
                      [](string& out, string_view in) { appendWrapped(out, "*", in); });
  s = replaceElements(s, {"span"}, [](string& out, string_view in) { out.append(in); });
  s = replaceElements(s, {"mark"}, [](string& out, string_view in) { out.append(in); });
  return stripTags(links(s));
}

void appendInline(string& out, string_view html) { out.append(inlineMarkdown(html)); }

void appendInlineTrimmed(string& out, string_view html) {
  const string converted = inlineMarkdown(html);
  out.append(utf8::trim(converted));
}

string headings(string_view s, string_view name, string_view marker) {
  return replaceElements(s, {name}, [&](string& out, string_view in) {
    out.append(marker);
    appendInline(out, in);
    out.append("\n\n");
  });
}

void appendItemMarker(string& out, bool numbered, int& number) {
  if (numbered) {
    out.append(std::to_string(number++));
    out.append(". ");
  } else {
    out.append("- ");
  }
}

// A single-level list's inner HTML: each li becomes a marker line; the rest stays.
void appendListItems(string& out, string_view inner, bool numbered) {
  int number = 1;
  out.append(replaceElements(inner, {"li"}, [&](string& o, string_view item) {
    appendItemMarker(o, numbered, number);
    appendInline(o, item);
    o.push_back('\n');
  }));
}

// A list holding lists, from its opening tag at `begin`: every item of every depth becomes a
// line of the outermost list, in document order; text outside items stays. Returns where the
// outermost list ends (the end of the text if it is never closed).
std::size_t appendFlattenedList(string& out, string_view s, std::size_t begin, bool numbered) {
  enum class Open { kList, kItem };
  std::vector<Open> open;
  TagScanner tags(s);
  int number = 1;
  std::size_t segment = begin;  // start of the text not yet handled
  const auto handleSegment = [&](std::size_t end) {
    const string_view piece = s.substr(segment, end - segment);
    if (!open.empty() && open.back() == Open::kItem) {
      const string converted = inlineMarkdown(piece);
      const string_view item = utf8::trim(converted);
      if (!item.empty()) {
        appendItemMarker(out, numbered, number);
        out.append(item);
        out.push_back('\n');
      }
    } else if (!open.empty()) {
      out.append(piece);
    }
  };
  std::size_t i = begin;
  while ((i = s.find('<', i)) != kNone) {
    std::size_t end = tags.openAny(i, {"ul", "ol", "li"}).second;
    std::size_t close = 0;
    if (end == kNone) close = tags.closeLength(i, {"ul", "ol", "li"});
    if (end == kNone && close == 0) {
      ++i;
      continue;
    }
    handleSegment(i);
    if (end != kNone) {
      open.push_back(namedAt(s, i + 1, "li") ? Open::kItem : Open::kList);
    } else {
      end = i + close;
      const bool item = namedAt(s, i + 2, "li");
      // A closing tag ends the nearest open element of its kind and whatever it still holds.
      std::size_t k = open.size();
      while (k > 0 && (open[k - 1] == Open::kItem) != item) --k;
      if (k > 0) open.resize(k - 1);
    }
    segment = i = end;
    if (open.empty()) return end;
  }
  handleSegment(s.size());
  return s.size();
}

string lists(string_view s) {
  string out;
  out.reserve(s.size());
  TagScanner tags(s);
  TagScanner ulCloses(s);  // one scanner per closing name: each remembers its own search
  TagScanner olCloses(s);
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != kNone) {
    const auto [kind, openEnd] = tags.openAny(i, {"ul", "ol"});
    const string_view name = kind == 0 ? "ul" : "ol";
    const std::size_t close =
        openEnd == kNone ? kNone : (kind == 0 ? ulCloses : olCloses).nextClose(openEnd, {name});
    if (close == kNone) {
      ++i;
      continue;
    }
    const string_view inner = s.substr(openEnd, close - openEnd);
    bool nested = false;
    TagScanner innerTags(inner);
    for (std::size_t j = 0; !nested && (j = inner.find('<', j)) != kNone; ++j) {
      nested = innerTags.openAny(j, {"ul", "ol"}).second != kNone;
    }
    out.append(s.substr(copied, i - copied));
    if (nested) {
      copied = i = appendFlattenedList(out, s, i, kind == 1);
    } else {
      appendListItems(out, inner, kind == 1);
      copied = i = close + name.size() + 3;
    }
    out.push_back('\n');
  }
  out.append(s.substr(copied));
  return out;
}

// Every tag `tagEnd(i)` accepts at a "<" (returning its end, or kNone) becomes `replacement`.
template <typename TagEnd>
string replaceTags(string_view s, string_view replacement, TagEnd&& tagEnd) {
  string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != kNone) {
    const std::size_t end = tagEnd(i);
    if (end == kNone) {
      ++i;
      continue;
    }
    out.append(s.substr(copied, i - copied));
    out.append(replacement);
    copied = i = end;
  }
  out.append(s.substr(copied));
  return out;
}

// `<hr(\s[^>]*)?\/?>`
string horizontalRules(string_view s) {
  TagScanner tags(s);
  return replaceTags(s, "\n\n", [&](std::size_t i) {
    const std::size_t end = tags.openEnd(i, "hr");
    if (end == kNone && namedAt(s, i + 1, "hr/>")) return i + 5;
    return end;
  });
}

// `<br\s*\/?>`
string lineBreaks(string_view s) {
  return replaceTags(s, "\n", [&](std::size_t i) {
    if (!namedAt(s, i + 1, "br")) return kNone;
    std::size_t j = i + 3;
    j = utf8::spaceEnd(s, j);
    if (j < s.size() && s[j] == '/') ++j;
    return j < s.size() && s[j] == '>' ? j + 1 : kNone;
  });
}

string collapseLineFeeds(string_view s) {
  string out;
  out.reserve(s.size());
  std::size_t run = 0;
  for (char c : s) {
    run = c == '\n' ? run + 1 : 0;
    if (run <= 2) out.push_back(c);
  }
  return out;
}

}  // namespace

std::string HtmlToMarkdown(std::string_view html) {
  const utf8::WellFormed input(html);
  if (utf8::trim(input.view()).empty()) return "";
  string s(input.view());
  s = headings(s, "h1", "# ");
  s = headings(s, "h2", "## ");
  s = headings(s, "h3", "### ");
  for (string_view deeper : {"h4", "h5", "h6"}) s = headings(s, deeper, "### ");
  s = lists(s);
  s = replaceElements(s, {"blockquote"}, [](string& out, string_view in) {
    out.append("> ");
    appendInlineTrimmed(out, in);
    out.append("\n\n");
  });
  s = replaceElements(s, {"pre"}, [](string& out, string_view in) {
    const string code = inlineMarkdown(in);
    const string_view all(code);
    for (std::size_t start = 0; start <= all.size();) {
      std::size_t end = all.find('\n', start);
      if (end == kNone) end = all.size();
      const string_view line = utf8::trim(all.substr(start, end - start));
      if (!line.empty()) {
        out.append(line);
        out.append("\n\n");
      }
      start = end + 1;
    }
  });
  s = horizontalRules(s);
  s = replaceElements(s, {"p"}, [](string& out, string_view in) {
    const std::size_t before = out.size();
    appendInlineTrimmed(out, in);
    if (out.size() > before) out.append("\n\n");
  });
  s = lineBreaks(s);
  s = collapseLineFeeds(decodeEntities(s));
  return string(utf8::trim(s));
}

}  // namespace vellora::content
