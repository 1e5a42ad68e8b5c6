#include "content/html_to_markdown.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

#include "content/byte_scan.h"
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
      while ((at = findTagStart(s_, at, '/', '/')) != kNone) {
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

// The conversion is a row of whole-text passes, each reading what the one before it wrote: two
// buffers in turn, and nothing copied by a pass that finds nothing to do.
class Passes {
 public:
  explicit Passes(string_view text) : text_(text) {}
  string_view text() const { return text_; }

  // pass(text, out) reads the text and writes its replacements through `out`.
  template <typename Pass>
  void run(Pass&& pass) {
    const int target = holder_ == 0 ? 1 : 0;
    Rewrite out(text_, buffers_[target]);
    pass(text_, out);
    if (out.changed()) holder_ = target;
    text_ = out.result();
  }

 private:
  string buffers_[2];
  int holder_ = -1;  // the buffer text_ is in (-1: the caller's text)
  string_view text_;
};

// Every element opened by one of `names` up to the nearest following closing tag of one of
// them (lazy, not nested) is replaced by what `emit(out, openingTag, inner)` appends.
template <typename Emit>
void replaceTaggedElements(string_view s, Names names, Rewrite& out, Emit&& emit) {
  TagScanner tags(s);
  // Only a "<" followed by a name's first letter can open one (at most two names are asked for).
  const char first = names.begin()[0][0];
  const char second = names.size() > 1 ? names.begin()[1][0] : first;
  std::size_t i = 0;
  while ((i = findTagStart(s, i, first, second)) != kNone) {
    const std::size_t openEnd = tags.openAny(i, names).second;
    const std::size_t close = openEnd == kNone ? kNone : tags.nextClose(openEnd, names);
    if (close == kNone) {
      ++i;
      continue;
    }
    emit(out.open(i), s.substr(i, openEnd - i), s.substr(openEnd, close - openEnd));
    i = close + tags.closeLength(close, names);
    out.close(i);
  }
}

// The same, `emit(out, inner)` given the inner HTML alone.
template <typename Emit>
void replaceElements(string_view s, Names names, Rewrite& out, Emit&& emit) {
  replaceTaggedElements(s, names, out, [&](string& o, string_view, string_view inner) { emit(o, inner); });
}

// `<\/?[^>]+(>|$)` removed: a "<" followed by anything but ">" goes with everything up to and
// including the next ">", or to the end.
void stripTags(string_view s, Rewrite& out) {
  std::size_t i = 0;
  while ((i = s.find('<', i)) != kNone) {
    if (i + 1 >= s.size() || s[i + 1] == '>') {
      ++i;
      continue;
    }
    const std::size_t gt = s.find('>', i + 2);
    const std::size_t end = gt == kNone ? s.size() : gt + 1;
    out.replace(i, end, "");
    i = end;
  }
}

// The six entities, left to right in one pass.
void decodeEntities(string_view s, Rewrite& out) {
  static constexpr std::pair<string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#039;", '\''}, {"&nbsp;", ' '},
  };
  std::size_t i = 0;
  while ((i = s.find('&', i)) != kNone) {
    bool decoded = false;
    for (const auto& [name, c] : kEntities) {
      if (s.substr(i, name.size()) == name) {
        out.replace(i, i + name.size(), string_view(&c, 1));
        i += name.size();
        decoded = true;
        break;
      }
    }
    if (!decoded) ++i;
  }
}

// What a pass makes of a piece of text, as a text of its own.
template <typename Pass>
string passedOnce(string_view s, Pass&& pass) {
  string storage;
  Rewrite out(s, storage);
  pass(s, out);
  return string(out.result());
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
    return passedOnce(tag.substr(v, valueEnd - v), decodeEntities);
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
void links(string_view s, Rewrite& out) {
  replaceTaggedElements(s, {"a"}, out, [](string& o, string_view tag, string_view inner) {
    const std::optional<string> href = hrefOf(tag);
    const std::optional<string> address = href ? markdownAddress(*href) : std::nullopt;
    const string text = passedOnce(inner, stripTags);
    if (address && !utf8::trim(text).empty() && text.find_first_of("[]") == kNone) {
      o.push_back('[');
      o.append(inner);
      o.append("](");
      o.append(*address);
      o.push_back(')');
    } else {
      o.append(inner);
    }
  });
}

void appendWrapped(string& out, string_view mark, string_view inner) {
  out.append(mark);
  out.append(inner);
  out.append(mark);
}

// The inline conversion of a piece of HTML, appended to `out`.
void appendInline(string& out, string_view html) {
  if (html.find('<') == kNone) {
    out.append(html);
    return;
  }
  Passes passes(html);
  passes.run([](string_view s, Rewrite& o) {
    replaceElements(s, {"strong", "b"}, o, [](string& w, string_view in) { appendWrapped(w, "**", in); });
  });
  passes.run([](string_view s, Rewrite& o) {
    replaceElements(s, {"em", "i"}, o, [](string& w, string_view in) { appendWrapped(w, "*", in); });
  });
  passes.run([](string_view s, Rewrite& o) {
    replaceElements(s, {"span"}, o, [](string& w, string_view in) { w.append(in); });
  });
  passes.run([](string_view s, Rewrite& o) {
    replaceElements(s, {"mark"}, o, [](string& w, string_view in) { w.append(in); });
  });
  passes.run(links);
  passes.run(stripTags);
  out.append(passes.text());
}

void appendInlineTrimmed(string& out, string_view html) {
  const std::size_t start = out.size();
  appendInline(out, html);
  const string_view converted = string_view(out).substr(start);
  const string_view trimmed = utf8::trim(converted);
  if (trimmed.size() == converted.size()) return;
  const std::size_t lead = static_cast<std::size_t>(trimmed.data() - converted.data());
  out.erase(start + lead + trimmed.size());
  out.erase(start, lead);
}

void headings(string_view s, Rewrite& out, string_view name, string_view marker) {
  replaceElements(s, {name}, out, [&](string& o, string_view in) {
    o.append(marker);
    appendInline(o, in);
    o.append("\n\n");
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
  string items;
  Rewrite rewrite(inner, items);
  replaceElements(inner, {"li"}, rewrite, [&](string& o, string_view item) {
    appendItemMarker(o, numbered, number);
    appendInline(o, item);
    o.push_back('\n');
  });
  out.append(rewrite.result());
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
  string converted;
  const auto handleSegment = [&](std::size_t end) {
    const string_view piece = s.substr(segment, end - segment);
    if (!open.empty() && open.back() == Open::kItem) {
      converted.clear();
      appendInline(converted, piece);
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

void lists(string_view s, Rewrite& out) {
  TagScanner tags(s);
  TagScanner ulCloses(s);  // one scanner per closing name: each remembers its own search
  TagScanner olCloses(s);
  std::size_t i = 0;
  while ((i = findTagStart(s, i, 'u', 'o')) != kNone) {
    const auto [kind, openEnd] = tags.openAny(i, {"ul", "ol"});
    const string_view name = kind == 0 ? "ul" : "ol";
    const std::size_t close = openEnd == kNone ? kNone : (kind == 0 ? ulCloses : olCloses).nextClose(openEnd, {name});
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
    string& o = out.open(i);
    if (nested) {
      i = appendFlattenedList(o, s, i, kind == 1);
    } else {
      appendListItems(o, inner, kind == 1);
      i = close + name.size() + 3;
    }
    o.push_back('\n');
    out.close(i);
  }
}

// Every tag `tagEnd(i)` accepts at a "<" followed by `letter` (returning its end, or kNone)
// becomes `replacement`.
template <typename TagEnd>
void replaceTags(string_view s, Rewrite& out, char letter, string_view replacement, TagEnd&& tagEnd) {
  std::size_t i = 0;
  while ((i = findTagStart(s, i, letter, letter)) != kNone) {
    const std::size_t end = tagEnd(i);
    if (end == kNone) {
      ++i;
      continue;
    }
    out.replace(i, end, replacement);
    i = end;
  }
}

// `<hr(\s[^>]*)?\/?>`
void horizontalRules(string_view s, Rewrite& out) {
  TagScanner tags(s);
  replaceTags(s, out, 'h', "\n\n", [&](std::size_t i) {
    const std::size_t end = tags.openEnd(i, "hr");
    if (end == kNone && namedAt(s, i + 1, "hr/>")) return i + 5;
    return end;
  });
}

// `<br\s*\/?>`
void lineBreaks(string_view s, Rewrite& out) {
  replaceTags(s, out, 'b', "\n", [&](std::size_t i) {
    if (!namedAt(s, i + 1, "br")) return kNone;
    std::size_t j = i + 3;
    j = utf8::spaceEnd(s, j);
    if (j < s.size() && s[j] == '/') ++j;
    return j < s.size() && s[j] == '>' ? j + 1 : kNone;
  });
}

// Every run of three or more line feeds becomes two.
void collapseLineFeeds(string_view s, Rewrite& out) {
  for (std::size_t i = s.find("\n\n\n"); i != kNone; i = s.find("\n\n\n", i)) {
    std::size_t end = i + 3;
    while (end < s.size() && s[end] == '\n') ++end;
    out.replace(i + 2, end, "");
    i = end;
  }
}

// Every pass but the last two, which work on the whole text: the line feeds collapsed and the
// ends trimmed.
void convertElements(Passes& passes) {
  passes.run([](string_view s, Rewrite& out) { headings(s, out, "h1", "# "); });
  passes.run([](string_view s, Rewrite& out) { headings(s, out, "h2", "## "); });
  passes.run([](string_view s, Rewrite& out) { headings(s, out, "h3", "### "); });
  for (string_view deeper : {"h4", "h5", "h6"}) {
    passes.run([deeper](string_view s, Rewrite& out) { headings(s, out, deeper, "### "); });
  }
  passes.run(lists);
  passes.run([](string_view s, Rewrite& out) {
    replaceElements(s, {"blockquote"}, out, [](string& o, string_view in) {
      o.append("> ");
      appendInlineTrimmed(o, in);
      o.append("\n\n");
    });
  });
  passes.run([](string_view s, Rewrite& out) {
    replaceElements(s, {"pre"}, out, [](string& o, string_view in) {
      string code;
      appendInline(code, in);
      const string_view all(code);
      for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == kNone) end = all.size();
        const string_view line = utf8::trim(all.substr(start, end - start));
        if (!line.empty()) {
          o.append(line);
          o.append("\n\n");
        }
        start = end + 1;
      }
    });
  });
  passes.run(horizontalRules);
  passes.run([](string_view s, Rewrite& out) {
    replaceElements(s, {"p"}, out, [](string& o, string_view in) {
      const std::size_t before = o.size();
      appendInlineTrimmed(o, in);
      if (o.size() > before) o.append("\n\n");
    });
  });
  passes.run(lineBreaks);
  passes.run(decodeEntities);
  passes.run(collapseLineFeeds);
}

// The element names whose matching spans text (an opening tag and the nearest closing tag of
// its group), by group: a block whose tags of every group are balanced, closings never ahead
// of openings, has every match inside it.
const std::initializer_list<string_view> kMatchedGroups[] = {
    {"h1"}, {"h2"},         {"h3"},  {"h4"}, {"h5"},          {"h6"},      {"ul", "ol"}, {"ul"},   {"ol"},
    {"li"}, {"blockquote"}, {"pre"}, {"p"},  {"strong", "b"}, {"em", "i"}, {"span"},     {"mark"}, {"a"}};

bool standsAlone(string_view block) {
  if (block.empty()) return true;
  // Ending in ">", no entity or tag runs on into the next block.
  if (block.back() != '>') return false;
  TagScanner tags(block);
  int depth[std::size(kMatchedGroups)] = {};
  for (std::size_t i = 0; (i = block.find('<', i)) != kNone; ++i) {
    if (block.find('>', i + 1) == kNone) return false;  // a "<" stripped to the end of the text
    for (std::size_t g = 0; g < std::size(kMatchedGroups); ++g) {
      if (tags.openAny(i, kMatchedGroups[g]).second != kNone) {
        ++depth[g];
      } else if (tags.closeLength(i, kMatchedGroups[g]) > 0 && --depth[g] < 0) {
        return false;
      }
    }
  }
  for (const int d : depth) {
    if (d != 0) return false;
  }
  return true;
}

std::size_t leadingLineFeeds(string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == '\n') ++n;
  return n;
}

}  // namespace

std::string HtmlToMarkdown(std::string_view html) {
  const utf8::WellFormed input(html);
  if (utf8::trim(input.view()).empty()) return "";
  Passes passes(input.view());
  convertElements(passes);
  return string(utf8::trim(passes.text()));
}

MarkdownPiece blockMarkdown(std::string_view blockHtml) {
  const utf8::WellFormed input(blockHtml);
  Passes passes(input.view());
  convertElements(passes);
  return {string(passes.text()), standsAlone(input.view())};
}

JoinedMarkdown joinMarkdown(const std::vector<std::string_view>& pieces) {
  JoinedMarkdown joined;
  std::size_t size = 0;
  for (const string_view p : pieces) size += p.size();
  string& out = joined.markdown;
  out.reserve(size);
  joined.starts.reserve(pieces.size());
  std::size_t trailingFeeds = 0;  // of `out`
  for (string_view text : pieces) {
    joined.starts.push_back(out.size());
    // A run of line feeds across the join is cut to two, as within a piece.
    const std::size_t lead = leadingLineFeeds(text);
    const std::size_t keep = lead == 0 ? 0 : std::min(lead, trailingFeeds >= 2 ? 0 : 2 - trailingFeeds);
    out.append(text.substr(0, keep));
    text.remove_prefix(lead);
    if (text.empty()) {
      trailingFeeds += keep;
      continue;
    }
    out.append(text);
    std::size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == '\n') ++trailing;
    trailingFeeds = trailing;
  }
  const string_view trimmed = utf8::trim(out);
  const std::size_t cut = static_cast<std::size_t>(trimmed.data() - out.data());
  out.resize(cut + trimmed.size());
  out.erase(0, cut);
  for (std::size_t& start : joined.starts) start = std::min(start > cut ? start - cut : 0, out.size());
  return joined;
}

}  // namespace vellora::content
