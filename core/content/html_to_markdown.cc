#include "content/html_to_markdown.h"

#include <initializer_list>
#include <vector>

#include "text/utf16.h"

namespace vellora::content {

namespace {

using std::u16string;
using std::u16string_view;
using Names = std::initializer_list<u16string_view>;

constexpr std::size_t kNone = u16string_view::npos;

char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Tag names match without regard to ASCII case (and only ASCII case, as in the page).
bool namedAt(u16string_view s, std::size_t i, u16string_view name) {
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
  explicit TagScanner(u16string_view s) : s_(s) {}

  // End of an opening tag of `name` at i (s[i] == '<'), or kNone.
  std::size_t openEnd(std::size_t i, u16string_view name) {
    if (!namedAt(s_, i + 1, name)) return kNone;
    const std::size_t j = i + 1 + name.size();
    if (j >= s_.size()) return kNone;
    if (s_[j] == u'>') return j + 1;
    if (!text::isWhiteSpace(s_[j])) return kNone;
    const std::size_t gt = gt_.find(j, [&](std::size_t from) { return s_.find(u'>', from); });
    return gt == kNone ? kNone : gt + 1;
  }

  // The first name of `names` that opens a tag at i, with the tag's end.
  std::pair<std::size_t, std::size_t> openAny(std::size_t i, Names names) {
    std::size_t index = 0;
    for (u16string_view name : names) {
      const std::size_t end = openEnd(i, name);
      if (end != kNone) return {index, end};
      ++index;
    }
    return {kNone, kNone};
  }

  // Length of a closing tag of one of `names` at i, or 0.
  std::size_t closeLength(std::size_t i, Names names) const {
    if (i + 1 >= s_.size() || s_[i] != u'<' || s_[i + 1] != u'/') return 0;
    for (u16string_view name : names) {
      const std::size_t j = i + 2 + name.size();
      if (j < s_.size() && s_[j] == u'>' && namedAt(s_, i + 2, name)) return j + 1 - i;
    }
    return 0;
  }

  // The nearest closing tag of one of `names` at or after `from`.
  std::size_t nextClose(std::size_t from, Names names) {
    return close_.find(from, [&](std::size_t at) {
      while ((at = s_.find(u"</", at)) != kNone) {
        if (closeLength(at, names) > 0) return at;
        at += 2;
      }
      return kNone;
    });
  }

 private:
  u16string_view s_;
  ForwardSearch gt_;
  ForwardSearch close_;
};

// Every element opened by one of `names` up to the nearest following closing tag of one of
// them (lazy, not nested) is replaced by what `emit` appends for its inner HTML.
template <typename Emit>
u16string replaceElements(u16string_view s, Names names, Emit&& emit) {
  u16string out;
  out.reserve(s.size());
  TagScanner tags(s);
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find(u'<', i)) != kNone) {
    const std::size_t openEnd = tags.openAny(i, names).second;
    const std::size_t close = openEnd == kNone ? kNone : tags.nextClose(openEnd, names);
    if (close == kNone) {
      ++i;
      continue;
    }
    out.append(s.substr(copied, i - copied));
    emit(out, s.substr(openEnd, close - openEnd));
    copied = i = close + tags.closeLength(close, names);
  }
  out.append(s.substr(copied));
  return out;
}

// `<\/?[^>]+(>|$)` removed: a "<" followed by anything but ">" goes with everything up to and
// including the next ">", or to the end.
u16string stripTags(u16string_view s) {
  u16string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find(u'<', i)) != kNone) {
    if (i + 1 >= s.size() || s[i + 1] == u'>') {
      ++i;
      continue;
    }
    out.append(s.substr(copied, i - copied));
    const std::size_t gt = s.find(u'>', i + 2);
    if (gt == kNone) return out;
    copied = i = gt + 1;
  }
  out.append(s.substr(copied));
  return out;
}

void appendWrapped(u16string& out, u16string_view mark, u16string_view inner) {
  out.append(mark);
  out.append(inner);
  out.append(mark);
}

// The inline conversion of a piece of HTML.
u16string inlineMarkdown(u16string_view html) {
  if (html.find(u'<') == kNone) return u16string(html);
  u16string s = replaceElements(html, {u"strong", u"b"},
                                [](u16string& out, u16string_view in) { appendWrapped(out, u"**", in); });
  s = replaceElements(s, {u"em", u"i"},
                      [](u16string& out, u16string_view in) { appendWrapped(out, u"*", in); });
  s = replaceElements(s, {u"span"}, [](u16string& out, u16string_view in) { out.append(in); });
  s = replaceElements(s, {u"mark"}, [](u16string& out, u16string_view in) { out.append(in); });
  return stripTags(s);
}

void appendInline(u16string& out, u16string_view html) { out.append(inlineMarkdown(html)); }

void appendInlineTrimmed(u16string& out, u16string_view html) {
  const u16string converted = inlineMarkdown(html);
  out.append(text::trim(converted));
}

u16string headings(u16string_view s, u16string_view name, u16string_view marker) {
  return replaceElements(s, {name}, [&](u16string& out, u16string_view in) {
    out.append(marker);
    appendInline(out, in);
    out.append(u"\n\n");
  });
}

void appendItemMarker(u16string& out, bool numbered, int& number) {
  if (numbered) {
    out.append(text::toUtf16(std::to_string(number++)));
    out.append(u". ");
  } else {
    out.append(u"- ");
  }
}

// A single-level list's inner HTML: each li becomes a marker line; the rest stays.
void appendListItems(u16string& out, u16string_view inner, bool numbered) {
  int number = 1;
  out.append(replaceElements(inner, {u"li"}, [&](u16string& o, u16string_view item) {
    appendItemMarker(o, numbered, number);
    appendInline(o, item);
    o.push_back(u'\n');
  }));
}

// A list holding lists, from its opening tag at `begin`: every item of every depth becomes a
// line of the outermost list, in document order; text outside items stays. Returns where the
// outermost list ends (the end of the text if it is never closed).
std::size_t appendFlattenedList(u16string& out, u16string_view s, std::size_t begin, bool numbered) {
  enum class Open { kList, kItem };
  std::vector<Open> open;
  TagScanner tags(s);
  int number = 1;
  std::size_t segment = begin;  // start of the text not yet handled
  const auto handleSegment = [&](std::size_t end) {
    const u16string_view piece = s.substr(segment, end - segment);
    if (!open.empty() && open.back() == Open::kItem) {
      const u16string converted = inlineMarkdown(piece);
      const u16string_view item = text::trim(converted);
      if (!item.empty()) {
        appendItemMarker(out, numbered, number);
        out.append(item);
        out.push_back(u'\n');
      }
    } else if (!open.empty()) {
      out.append(piece);
    }
  };
  std::size_t i = begin;
  while ((i = s.find(u'<', i)) != kNone) {
    std::size_t end = tags.openAny(i, {u"ul", u"ol", u"li"}).second;
    std::size_t close = 0;
    if (end == kNone) close = tags.closeLength(i, {u"ul", u"ol", u"li"});
    if (end == kNone && close == 0) {
      ++i;
      continue;
    }
    handleSegment(i);
    if (end != kNone) {
      open.push_back(namedAt(s, i + 1, u"li") ? Open::kItem : Open::kList);
    } else {
      end = i + close;
      const bool item = namedAt(s, i + 2, u"li");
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

u16string lists(u16string_view s) {
  u16string out;
  out.reserve(s.size());
  TagScanner tags(s);
  TagScanner ulCloses(s);  // one scanner per closing name: each remembers its own search
  TagScanner olCloses(s);
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find(u'<', i)) != kNone) {
    const auto [kind, openEnd] = tags.openAny(i, {u"ul", u"ol"});
    const u16string_view name = kind == 0 ? u"ul" : u"ol";
    const std::size_t close =
        openEnd == kNone ? kNone : (kind == 0 ? ulCloses : olCloses).nextClose(openEnd, {name});
    if (close == kNone) {
      ++i;
      continue;
    }
    const u16string_view inner = s.substr(openEnd, close - openEnd);
    bool nested = false;
    TagScanner innerTags(inner);
    for (std::size_t j = 0; !nested && (j = inner.find(u'<', j)) != kNone; ++j) {
      nested = innerTags.openAny(j, {u"ul", u"ol"}).second != kNone;
    }
    out.append(s.substr(copied, i - copied));
    if (nested) {
      copied = i = appendFlattenedList(out, s, i, kind == 1);
    } else {
      appendListItems(out, inner, kind == 1);
      copied = i = close + name.size() + 3;
    }
    out.push_back(u'\n');
  }
  out.append(s.substr(copied));
  return out;
}

// Every tag `tagEnd(i)` accepts at a "<" (returning its end, or kNone) becomes `replacement`.
template <typename TagEnd>
u16string replaceTags(u16string_view s, u16string_view replacement, TagEnd&& tagEnd) {
  u16string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find(u'<', i)) != kNone) {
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
u16string horizontalRules(u16string_view s) {
  TagScanner tags(s);
  return replaceTags(s, u"\n\n", [&](std::size_t i) {
    const std::size_t end = tags.openEnd(i, u"hr");
    if (end == kNone && namedAt(s, i + 1, u"hr/>")) return i + 5;
    return end;
  });
}

// `<br\s*\/?>`
u16string lineBreaks(u16string_view s) {
  return replaceTags(s, u"\n", [&](std::size_t i) {
    if (!namedAt(s, i + 1, u"br")) return kNone;
    std::size_t j = i + 3;
    while (j < s.size() && text::isWhiteSpace(s[j])) ++j;
    if (j < s.size() && s[j] == u'/') ++j;
    return j < s.size() && s[j] == u'>' ? j + 1 : kNone;
  });
}

// The six entities, left to right in one pass.
u16string decodeEntities(u16string_view s) {
  static constexpr std::pair<u16string_view, char16_t> kEntities[] = {
      {u"&amp;", u'&'}, {u"&lt;", u'<'},     {u"&gt;", u'>'},
      {u"&quot;", u'"'}, {u"&#039;", u'\''}, {u"&nbsp;", u' '},
  };
  u16string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find(u'&', i)) != kNone) {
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

u16string collapseLineFeeds(u16string_view s) {
  u16string out;
  out.reserve(s.size());
  std::size_t run = 0;
  for (char16_t c : s) {
    run = c == u'\n' ? run + 1 : 0;
    if (run <= 2) out.push_back(c);
  }
  return out;
}

}  // namespace

std::string HtmlToMarkdown(std::string_view html) {
  u16string s = text::toUtf16(html);
  if (text::trim(s).empty()) return "";
  s = headings(s, u"h1", u"# ");
  s = headings(s, u"h2", u"## ");
  s = headings(s, u"h3", u"### ");
  for (u16string_view deeper : {u"h4", u"h5", u"h6"}) s = headings(s, deeper, u"### ");
  s = lists(s);
  s = replaceElements(s, {u"blockquote"}, [](u16string& out, u16string_view in) {
    out.append(u"> ");
    appendInlineTrimmed(out, in);
    out.append(u"\n\n");
  });
  s = replaceElements(s, {u"pre"}, [](u16string& out, u16string_view in) {
    const u16string code = inlineMarkdown(in);
    const u16string_view all(code);
    for (std::size_t start = 0; start <= all.size();) {
      std::size_t end = all.find(u'\n', start);
      if (end == kNone) end = all.size();
      const u16string_view line = text::trim(all.substr(start, end - start));
      if (!line.empty()) {
        out.append(line);
        out.append(u"\n\n");
      }
      start = end + 1;
    }
  });
  s = horizontalRules(s);
  s = replaceElements(s, {u"p"}, [](u16string& out, u16string_view in) {
    const std::size_t before = out.size();
    appendInlineTrimmed(out, in);
    if (out.size() > before) out.append(u"\n\n");
  });
  s = lineBreaks(s);
  s = collapseLineFeeds(decodeEntities(s));
  return text::toUtf8(text::trim(s));
}

}  // namespace vellora::content
