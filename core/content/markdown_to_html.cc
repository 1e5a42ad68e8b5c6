#include "content/markdown_to_html.h"

#include <vector>

#include "content/markdown_rules.h"
#include "text/utf16.h"

namespace vellora::content {

namespace {

using rules::HeadingSplit;

bool startsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Level-1 headings split after a sentence (or a year), or failing that, on long lines,
// after a phrase; level 2 and 3 only after a question mark or a year.
constexpr std::size_t kLevel1SplitLength = 60;
constexpr std::size_t kLevel1PhraseLength = 80;
constexpr std::size_t kSubheadingSplitLength = 50;

class HtmlWriter {
 public:
  void line(std::u16string_view raw) {
    const std::u16string_view l = text::trim(raw);
    if (l.empty()) {
      flushParagraph();
      closeList();
    } else if (startsWith(l, u"# ")) {
      flushParagraph();
      closeList();
      level1Heading(text::trim(l.substr(2)));
    } else if (startsWith(l, u"## ")) {
      flushParagraph();
      closeList();
      subheading(text::trim(l.substr(3)), u"h2");
    } else if (startsWith(l, u"### ")) {
      flushParagraph();
      closeList();
      subheading(text::trim(l.substr(4)), u"h3");
    } else if (startsWith(l, u"- ") || startsWith(l, u"* ")) {
      flushParagraph();
      listItem(List::kBullet, text::trim(l.substr(2)));
    } else if (const auto item = rules::numberedItemText(l)) {
      flushParagraph();
      listItem(List::kNumbered, text::trim(*item));
    } else if (startsWith(l, u"> ")) {
      flushParagraph();
      closeList();
      out_.append(u"<blockquote><p>");
      rules::appendInlineHtml(out_, text::trim(l.substr(2)));
      out_.append(u"</p></blockquote>");
    } else {
      closeList();
      paragraph_.push_back(l);
    }
  }

  std::u16string finish() {
    flushParagraph();
    closeList();
    return std::move(out_);
  }

 private:
  enum class List { kNone, kBullet, kNumbered };

  void element(std::u16string_view name, std::u16string_view inner) {
    out_.push_back(u'<');
    out_.append(name);
    out_.push_back(u'>');
    rules::appendInlineHtml(out_, inner);
    out_.append(u"</");
    out_.append(name);
    out_.push_back(u'>');
  }

  void flushParagraph() {
    if (paragraph_.empty()) return;
    std::u16string joined;
    for (std::size_t i = 0; i < paragraph_.size(); ++i) {
      if (i > 0) joined.push_back(u' ');
      joined.append(paragraph_[i]);
    }
    paragraph_.clear();
    const std::u16string_view text = text::trim(joined);
    if (!text.empty()) element(u"p", text);
  }

  void closeList() {
    if (list_ == List::kBullet) out_.append(u"</ul>");
    if (list_ == List::kNumbered) out_.append(u"</ol>");
    list_ = List::kNone;
  }

  void listItem(List kind, std::u16string_view text) {
    if (list_ != kind) {
      closeList();
      out_.append(kind == List::kBullet ? u"<ul>" : u"<ol>");
      list_ = kind;
    }
    element(u"li", text);
  }

  void level1Heading(std::u16string_view h) {
    std::optional<HeadingSplit> split = rules::splitAfterSentence(h);
    if (!split && h.size() > kLevel1PhraseLength) split = rules::splitAfterPhrase(h);
    if (split && (h.size() > kLevel1SplitLength || h.find(u'?') != h.npos ||
                  h.find(u'.') != h.npos)) {
      std::u16string_view head = text::trim(split->head);
      if (!head.empty() && (head.back() == u'.' || head.back() == u'?' || head.back() == u'!')) {
        head.remove_suffix(1);
      }
      element(u"h1", head);
      paragraph_.push_back(text::trim(split->rest));
      return;
    }
    element(u"h1", h);
  }

  void subheading(std::u16string_view h, std::u16string_view name) {
    if (h.size() > kSubheadingSplitLength) {
      if (const auto split = rules::splitAfterQuestion(h)) {
        element(name, text::trim(split->head));
        paragraph_.push_back(text::trim(split->rest));
        return;
      }
    }
    element(name, h);
  }

  std::u16string out_;
  std::vector<std::u16string_view> paragraph_;  // views into the prepared text
  List list_ = List::kNone;
};

}  // namespace

std::string MarkdownToHtml(std::string_view markdown) {
  std::u16string s = text::toUtf16(markdown);
  if (text::trim(s).empty()) return "<p></p>";
  std::u16string lf;
  lf.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') continue;
    lf.push_back(s[i]);
  }
  const std::u16string prepared = rules::separateHeadingLines(rules::detachHeadings(lf));
  HtmlWriter writer;
  const std::u16string_view all(prepared);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = all.find(u'\n', start);
    writer.line(all.substr(start, end == all.npos ? all.npos : end - start));
    if (end == all.npos) break;
    start = end + 1;
  }
  return text::toUtf8(writer.finish());
}

}  // namespace vellora::content
