/*
 * Drives a simulated editing session with random blocks and checks after every step that scoring
 * piece by piece equals scoring the whole article. The test holds the block list itself as a
 * model, and sends each edit first to the editor mirror and then to the piecewise scorer. The
 * mirror supplies the joined Markdown and the block starts that the scorer needs. Two references
 * are computed afresh each time: the conversion of all the HTML, and the full report.
 */
#include "seo/piecewise_score.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "content/editor_mirror.h"
#include "content/html_to_markdown.h"
#include "seo/seo_score.h"

namespace vellora::seo {
namespace {

using Blocks = std::vector<std::string>;

// The editor's blocks as its serializer writes them, with the text the score reads closely:
// the keyword spelt several ways, related keywords, FAQ words, links and images (and their
// brackets left open), sentences and long paragraphs; now and then a block that runs on into
// the next, which the mirror converts with the whole body.
class Writer {
 public:
  // The same seed repeats the same session with one standard library. The mapping done by
  // uniform_int_distribution is left to the implementation, so another library may produce other
  // articles.
  explicit Writer(unsigned seed) : rng_(seed) {}

  // The count is of list entries, not words, since an entry may hold several syllables or just a
  // bracket. After the first entry, about one separator in four ends a sentence.
  std::string text(int words) {
    // The loose "[", "](" and ")" can meet by chance and form a link, or stay open. The last entry
    // is a no-break space in UTF-8.
    static const std::vector<std::string> kWords = {"máy",
                                                    "lọc",
                                                    "không",
                                                    "khí",
                                                    "máy lọc không khí",
                                                    "may loc khong khi",
                                                    "Máy Lọc",
                                                    "hoà",
                                                    "hòa",
                                                    "bụi",
                                                    "mịn",
                                                    "gia",
                                                    "đình",
                                                    "FAQ",
                                                    "câu hỏi thường gặp",
                                                    "thắc mắc",
                                                    "Σ",
                                                    "2025",
                                                    "SEO",
                                                    "tối ưu",
                                                    "[liên kết](https://vi.example.com/a)",
                                                    "![ảnh máy lọc](https://x.test/a.png)",
                                                    "![](https://x.test/b.png)",
                                                    "[",
                                                    "](",
                                                    ")",
                                                    "*",
                                                    "**đậm**",
                                                    "*nghiêng*",
                                                    "&amp;",
                                                    "&lt;",
                                                    "!",
                                                    "?",
                                                    ".",
                                                    "—",
                                                    "\xC2\xA0"};
    std::string out;
    for (int i = 0; i < words; ++i) {
      if (i > 0) out += pick(4) == 0 ? ". " : " ";
      out += kWords[pick(kWords.size())];
    }
    return out;
  }

  std::string inline_(int words) {
    std::string t = text(words);
    // Draws 4 and 5 both reach the default, so a third of the results carry no mark-up.
    switch (pick(6)) {
      case 0:
        return "<strong>" + t + "</strong> " + text(3);
      case 1:
        return text(2) + " <em>" + t + "</em>";
      case 2:
        return "<mark data-color=\"#fef08a\">" + t + "</mark>";
      case 3:
        return "<a href=\"https://vi.example.com/bai-viet\">" + t + "</a> " + text(2);
      default:
        return t;
    }
  }

  std::string block() {
    // Draws 10 to 15 fall to the default, so at least six blocks in sixteen are ordinary
    // paragraphs, each of 8 to 67 entries.
    switch (pick(16)) {
      case 0:
        return "<h1>" + inline_(5) + "</h1>";
      case 1:
      case 2:
        return "<h2>" + inline_(6) + "</h2>";
      case 3:
        return "<h3>" + inline_(4) + "</h3>";
      case 4:
        return "<ul><li><p>" + inline_(5) + "</p></li><li><p>" + text(4) + "</p></li></ul>";
      case 5:
        return "<ol><li><p>" + inline_(6) + "</p></li></ol>";
      case 6:
        return "<blockquote><p>" + inline_(8) + "</p><p>" + text(3) + "</p></blockquote>";
      case 7:
        return "<p></p>";
      case 8:
        return pick(3) == 0 ? "<hr>" : "<p>" + text(2) + "<br>" + text(3) + "</p>";
      case 9:
        // One time in four this paragraph has no closing tag, which is the block that runs on into
        // the next.
        return pick(4) == 0 ? "<p>" + text(3) : "<pre><code>" + text(4) + "\n" + text(3) + "</code></pre>";
      default:
        return "<p>" + inline_(static_cast<int>(8 + pick(60))) + "</p>";
    }
  }

  Blocks blocks(std::size_t n) {
    Blocks out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(block());
    return out;
  }

  // Both bounds are inclusive, hence n - 1. n must be at least 1: with 0 the subtraction wraps to
  // the largest value, so callers check for an empty list first.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

 private:
  std::mt19937 rng_;
};

std::string joined(const Blocks& blocks) {
  std::string html;
  for (const auto& b : blocks) html += b;
  return html;
}

// What the editor does to its blocks: typing into one, splitting one, joining two, pasting a
// run of new ones over a range, deleting a range; and now and then the writer changes the
// keyword, the related keywords, the title or the description.
TEST(PiecewiseScore, EqualsTheWholeReportAfterEveryEdit) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    Writer w(seed);
    SeoInput fields{"Máy lọc không khí cho gia đình: hướng dẫn chọn mua năm 2025",
                    "Chọn máy lọc không khí đúng cách.",
                    "máy lọc không khí",
                    {"bụi mịn", "gia đình"},
                    ""};
    content::EditorMirror mirror;
    // The scorer gets no splice for the thirty opening blocks; its first score call has to take
    // them in from the content and the starts.
    PiecewiseScore piecewise;
    Blocks blocks = w.blocks(30);
    const auto opened = mirror.open("");
    ASSERT_TRUE(mirror.sync(opened.version, blocks));

    for (int step = 0; step < 120; ++step) {
      const std::size_t n = blocks.size();
      std::size_t from = n == 0 ? 0 : w.pick(n);
      // An empty range with no replacement means no edit. A case whose guard fails leaves it so,
      // and the step then just scores again.
      std::size_t to = from;
      Blocks replacement;
      // Draws 5, 6 and 7 are keystrokes, so these come three times as often as each other kind of
      // edit.
      switch (w.pick(8)) {
        case 0:  // split one
          if (n > 0) {
            to = from + 1;
            replacement = {"<p>" + w.text(4) + "</p>", "<p>" + w.text(6) + "</p>"};
          }
          break;
        case 1:  // join two
          if (n > 1) {
            // The start is drawn again from n - 1 places so that two blocks always lie after it.
            from = w.pick(n - 1);
            to = from + 2;
            replacement = {"<p>" + w.text(10) + "</p>"};
          }
          break;
        case 2:  // paste
          // The range covers up to two old blocks; when it covers none, the paste is a pure
          // insertion.
          to = std::min(n, from + w.pick(3));
          replacement = w.blocks(1 + w.pick(4));
          break;
        case 3:  // delete
          to = std::min(n, from + 1 + w.pick(2));
          break;
        case 4:  // the fields
          // Each of the three spellings comes up about a third of the time: one in three first,
          // then half of the remainder.
          fields.focusKeyword = w.pick(3) == 0 ? "Máy Lọc" : w.pick(2) == 0 ? "may loc khong khi" : "máy lọc không khí";
          fields.lsiKeywords =
              w.pick(2) == 0 ? std::vector<std::string>{"bụi mịn"} : std::vector<std::string>{"2025", "tối ưu", ""};
          fields.title = w.text(8);
          if (w.pick(2) == 0) fields.metaDescription = w.text(20);
          break;
        default:  // a keystroke: the block typed into
          if (n > 0) {
            to = from + 1;
            replacement = {w.block()};
          }
      }
      // A change of fields alone sends no splice, so the scorer must notice new keywords or a new
      // title from the input it is given.
      if (to > from || !replacement.empty()) {
        auto splice = mirror.prepare(mirror.version(), from, to, replacement);
        ASSERT_TRUE(splice);
        ASSERT_TRUE(mirror.commit(std::move(*splice)));
        // The scorer hears only which blocks went and how many came. Their text reaches it later
        // through score, so this range must be the one the mirror has just committed.
        piecewise.splice(from, to, replacement.size());
        // The model makes the same edit: erasing first leaves the index of the gap unchanged for
        // the insertion.
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(from),
                     blocks.begin() + static_cast<std::ptrdiff_t>(to));
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(from), replacement.begin(), replacement.end());
      }

      const content::JoinedMarkdown& body = mirror.markdown();
      // The mirror's text is checked before the score, so a conversion fault is not mistaken for a
      // scoring one.
      ASSERT_EQ(body.markdown, content::HtmlToMarkdown(joined(blocks))) << "seed " << seed << " step " << step;
      SeoInput input = fields;
      input.content = body.markdown;
      // Comparing the JSON covers every field the report writes, not just the total.
      ASSERT_EQ(toJson(piecewise.score(input, body.starts)), toJson(ScoreArticleSeo(input)))
          << "seed " << seed << " step " << step << "\n"
          << input.content;
    }
  }
}

}  // namespace
}  // namespace vellora::seo
