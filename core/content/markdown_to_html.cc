/*
 * Turns Markdown into HTML in one forward pass, after two whole-text rewrites have put headings on
 * lines of their own. Each line is trimmed, classified by its prefix and either written at once or
 * held back as paragraph text. The writer carries two pieces of state between lines, the held
 * paragraph and the open list, and at most one of them is active at a time. The closing call must
 * come last, because it writes out whatever is still held.
 */
#include "content/markdown_to_html.h"

#include <deque>
#include <vector>

#include "content/markdown_rules.h"
#include "content/utf8_text.h"
#include "text/utf16.h"

namespace vellora::content {

namespace {

using rules::HeadingSplit;

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Level-1 headings split after a sentence (or a year), or failing that, on long lines,
// after a phrase; level 2 and 3 only after a question mark or a year. Lengths are UTF-16.
constexpr std::size_t kLevel1SplitLength = 60;
constexpr std::size_t kLevel1PhraseLength = 80;
constexpr std::size_t kSubheadingSplitLength = 50;

// Paragraph lines are kept as views, not copies, so the text passed in must outlive the flush that
// writes them.
class HtmlWriter {
 public:
  explicit HtmlWriter(std::size_t sizeHint) { out_.reserve(sizeHint + sizeHint / 4 + 16); }

  void line(std::string_view raw) {
    // Trimming comes first, so a bare "# " shrinks to "#", matches no prefix and is kept as
    // paragraph text, as is a line with four or more hashes.
    const std::string_view l = utf8::trim(raw);
    if (l.empty()) {
      flushParagraph();
      closeList();
    } else if (startsWith(l, "# ")) {
      flushParagraph();
      closeList();
      level1Heading(utf8::trim(l.substr(2)));
    } else if (startsWith(l, "## ")) {
      flushParagraph();
      closeList();
      subheading(utf8::trim(l.substr(3)), "h2");
    } else if (startsWith(l, "### ")) {
      flushParagraph();
      closeList();
      subheading(utf8::trim(l.substr(4)), "h3");
    } else if (startsWith(l, "- ") || startsWith(l, "* ")) {
      flushParagraph();
      listItem(List::kBullet, utf8::trim(l.substr(2)));
    } else if (const auto item = rules::numberedItemText(l)) {
      flushParagraph();
      // The written number is dropped: "7. Tea" yields only "Tea" inside the ordered list.
      listItem(List::kNumbered, utf8::trim(*item));
    } else if (startsWith(l, "> ")) {
      flushParagraph();
      closeList();
      // Successive quoted lines are not merged; each gets its own blockquote.
      out_.append("<blockquote><p>");
      rules::appendInlineHtml(out_, utf8::trim(l.substr(2)), scratch_);
      out_.append("</p></blockquote>");
    } else {
      closeList();
      paragraph_.push_back(l);
    }
  }

  std::string finish() {
    flushParagraph();
    closeList();
    return std::move(out_);
  }

 private:
  enum class List { kNone, kBullet, kNumbered };

  void element(std::string_view name, std::string_view inner) {
    out_.push_back('<');
    out_.append(name);
    out_.push_back('>');
    rules::appendInlineHtml(out_, inner, scratch_);
    out_.append("</");
    out_.append(name);
    out_.push_back('>');
  }

  // Lines are joined with a space before the inline conversion, so a bold span may open on one
  // line and close on the next. The views are cleared before the strings they may point into.
  void flushParagraph() {
    if (paragraph_.empty()) return;
    if (paragraph_.size() == 1) {
      const std::string_view text = utf8::trim(paragraph_.front());
      if (!text.empty()) element("p", text);
    } else {
      joined_.clear();
      for (std::size_t i = 0; i < paragraph_.size(); ++i) {
        if (i > 0) joined_.push_back(' ');
        joined_.append(paragraph_[i]);
      }
      const std::string_view text = utf8::trim(joined_);
      if (!text.empty()) element("p", text);
    }
    paragraph_.clear();
    splitRests_.clear();
  }

  void closeList() {
    if (list_ == List::kBullet) out_.append("</ul>");
    if (list_ == List::kNumbered) out_.append("</ol>");
    list_ = List::kNone;
  }

  // Neighbouring items of one kind share a list; a change of kind, a blank line or other text ends
  // it.
  void listItem(List kind, std::string_view text) {
    if (list_ != kind) {
      closeList();
      out_.append(kind == List::kBullet ? "<ul>" : "<ol>");
      list_ = kind;
    }
    element("li", text);
  }

  // The part after a split opens the next paragraph.
  void startParagraph(std::u16string_view rest) {
    splitRests_.push_back(text::toUtf8(text::trim(rest)));
    paragraph_.push_back(splitRests_.back());
  }

  void level1Heading(std::string_view heading) {
    const std::u16string h = text::toUtf16(heading);
    std::optional<HeadingSplit> split = rules::splitAfterSentence(h);
    if (!split && h.size() > kLevel1PhraseLength) split = rules::splitAfterPhrase(h);
    // A short heading is split only if it holds "?" or ".": "What now? We begin" gives the heading
    // "What now" and the paragraph "We begin", while "Wow! Great" stays whole.
    if (split && (h.size() > kLevel1SplitLength || h.find(u'?') != h.npos || h.find(u'.') != h.npos)) {
      std::u16string_view head = text::trim(split->head);
      if (!head.empty() && (head.back() == u'.' || head.back() == u'?' || head.back() == u'!')) {
        // Only one mark goes, so "Really?!" becomes "Really?". Subheadings keep theirs.
        head.remove_suffix(1);
      }
      element("h1", text::toUtf8(head));
      startParagraph(split->rest);
      return;
    }
    element("h1", heading);
  }

  void subheading(std::string_view heading, std::string_view name) {
    // A UTF-16 length above 50 needs more than 50 bytes, so shorter headings skip the decoding.
    if (heading.size() > kSubheadingSplitLength) {
      const std::u16string h = text::toUtf16(heading);
      if (h.size() > kSubheadingSplitLength) {
        if (const auto split = rules::splitAfterQuestion(h)) {
          element(name, text::toUtf8(text::trim(split->head)));
          startParagraph(split->rest);
          return;
        }
      }
    }
    element(name, heading);
  }

  std::string out_;
  std::string scratch_;
  std::string joined_;
  std::vector<std::string_view> paragraph_;  // views into the prepared text or splitRests_
  std::deque<std::string> splitRests_;       // stable addresses for those views
  List list_ = List::kNone;
};

}  // namespace

std::string MarkdownToHtml(std::string_view markdown) {
  const utf8::WellFormed input(markdown);
  const std::string_view s = input.view();
  if (utf8::trim(s).empty()) return "<p></p>";
  std::string lf;
  std::string_view text = s;
  // The heading steps end lines at LF alone, so a CR left on a blank line would count as text
  // after a heading. A lone CR is kept.
  if (s.find("\r\n") != std::string::npos) {
    lf.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
      lf.push_back(s[i]);
    }
    text = lf;
  }
  std::string detached, separated;
  // Detaching runs first so that a heading it moves can also get its blank line: "Intro ##
  // Part\nText" becomes "Intro\n\n## Part\n\nText". That blank line also keeps the following text
  // out of a paragraph split off the heading.
  const std::string_view all = rules::separateHeadingLines(rules::detachHeadings(text, detached), separated);
  HtmlWriter writer(all.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t end = all.find('\n', start);
    writer.line(all.substr(start, end == all.npos ? all.npos : end - start));
    if (end == all.npos) break;
    start = end + 1;
  }
  return writer.finish();
}

}  // namespace vellora::content
