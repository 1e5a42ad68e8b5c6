/*
 * Runs HtmlToMarkdown over small HTML fragments and compares the Markdown it gives exactly, white
 * space included. A table of named rows feeds one parameterised test, so a failing row is reported
 * under its own name and the others still run. A separate round trip sends Markdown through
 * MarkdownToHtml and back, which binds the two converters to each other: a change in the HTML that
 * one writes must be matched by what the other reads.
 */
#include "content/html_to_markdown.h"

#include <gtest/gtest.h>

#include "content/markdown_to_html.h"

namespace vellora::content {
namespace {

// One conversion to check. The name becomes the end of the test's name, so it must be unique in
// the table and hold only ASCII letters, digits and underscores; GoogleTest rejects other names
// when it registers the tests.
struct Case {
  const char* name;
  std::string html;
  std::string markdown;
};

class HtmlToMarkdownCases : public ::testing::TestWithParam<Case> {};

// Runs once per row. The HTML is streamed into the failure message because the assertion itself
// shows only the two Markdown texts.
TEST_P(HtmlToMarkdownCases, Converts) {
  EXPECT_EQ(HtmlToMarkdown(GetParam().html), GetParam().markdown) << GetParam().html;
}

// Some rows pin results that may look odd. Entities are decoded one level deep, so &amp;lt; ends
// as &lt; and goes no further. An inner list continues the numbering of the outer one: in
// nestedNumberedListNumbersOnwards the inner bullet takes 2 and the next outer item 3. A new list
// after a paragraph starts again at 1, even with a start attribute of 3. In headingInnerNotTrimmed
// the marker's space and the text's own leading space both stay, while the trailing one goes.
INSTANTIATE_TEST_SUITE_P(
    EditorHtml, HtmlToMarkdownCases,
    ::testing::Values(
        Case{"blank", "  \n ", ""},
        Case{"headings", "<h1>Một</h1><H2 class=\"x\">Hai</H2><h3>Ba <strong>đậm</strong></h3>",
             "# Một\n\n## Hai\n\n### Ba **đậm**"},
        Case{"headingInnerNotTrimmed", "<h1> A </h1>", "#  A"},
        Case{"paragraphs", "<p>a</p><p></p><p> b </p>", "a\n\nb"},
        Case{"listItemsHoldingParagraphs",
             "<ul><li><p>a</p></li><li><p>b</p></li></ul><ol><li><p>x</p></li><li><p>y</p></li></ol>",
             "- a\n- b\n\n1. x\n2. y"},
        Case{"numberingRestartsPerList", "<ol><li>a</li></ol><p>t</p><ol start=\"3\"><li>b</li></ol>",
             "1. a\n\nt\n\n1. b"},
        Case{"quoteOfTwoParagraphs", "<blockquote><p>a</p><p>b</p></blockquote>", "> ab"},
        Case{"hardBreakInParagraph", "<p>trước<br>sau</p>", "trướcsau"},
        Case{"breakOutsideElements", "a<br/>b<BR >c", "a\nb\nc"},
        Case{"inlineMarks",
             "<p><b>b</b> <em>e</em> <i>i</i> <strong>s</b> <span style=\"c\">sp</span> "
             "<mark data-color=\"y\">m</mark> <s>x</s> <u>u</u> <code>c</code> <a href=\"h\">l</a></p>",
             "**b** *e* *i* **s** sp m x u c l"},
        Case{"entities", "<p>a&nbsp;b &amp;lt; &lt;tag&gt; &quot;q&quot; &#039;s&#039; &copy;</p>",
             "a b &lt; <tag> \"q\" 's' &copy;"},
        Case{"escapedTagIsNotATag", "<p>1 &lt;b&gt;2&lt;/b&gt;</p>", "1 <b>2</b>"},
        Case{"unclosedAngleDropsTheRest", "<p>a <b</p>", "a"},
        Case{"markerTextIsNotEscaped", "<p>- mục</p><p>*x*</p>", "- mục\n\n*x*"},
        Case{"illFormedBytes", "<p>\xc3(\u00a0</p>", "\uFFFD("},
        Case{"lineFeedsCollapse", "<p>a</p>\n\n\n\n<p>b</p>", "a\n\nb"},
        Case{"nameMustBeExact", "<pre>x</pre><param>", "x\n\n<param>"},
        Case{"deeperHeadingsBecomeLevelThree", "<h4>Bốn</h4><h5>Năm</h5><h6>Sáu</h6>", "### Bốn\n\n### Năm\n\n### Sáu"},
        Case{"horizontalRule", "<p>a</p><hr><p>b</p><hr/><hr class=\"x\" />", "a\n\nb"},
        Case{"codeBlockLinesBecomeParagraphs",
             "<pre><code class=\"language-js\">let a = 1;\n  if (a &lt; 2) {}\n\n</code></pre>",
             "let a = 1;\n\nif (a < 2) {}"},
        Case{"nestedListFlattens",
             "<ul><li><p>a</p><ul><li><p>b</p></li><li><p>c</p><ol><li><p>d</p></li></ol></li></ul>"
             "</li><li><p>e</p></li></ul><p>sau</p>",
             "- a\n- b\n- c\n- d\n- e\n\nsau"},
        Case{"nestedNumberedListNumbersOnwards", "<ol><li>một<ul><li>hai</li></ul></li><li>ba</li></ol>",
             "1. một\n2. hai\n3. ba"},
        Case{"unclosedNestedListRunsToTheEnd", "<ul><li>a<ul><li>b</li></ul><p>tail</p>", "- a\n- b\n- tail"},
        Case{"links",
             "<p>Xem <a target=\"_blank\" rel=\"noopener\" href=\"https://blog.example/may-loc/?a=1&amp;b=2\">máy "
             "<strong>lọc</strong></a> nhé</p><h2>Về <A HREF='http://a.example'>A</A></h2>"
             "<ul><li><p><a href=https://b.example>B</a></p></li></ul>",
             "Xem [máy **lọc**](https://blog.example/may-loc/?a=1&b=2) nhé\n\n## Về [A](http://a.example)\n\n"
             "- [B](https://b.example)"},
        Case{"linkAddressCharactersEncoded", "<p><a href=\"https://x.example/a (b)*[c]&quot;d\">t</a></p>",
             "[t](https://x.example/a%20%28b%29%2A%5Bc%5D%22d)"},
        Case{"unsafeOrEmptyLinksKeepTheirText",
             "<p><a href=\"javascript:alert(1)\">x</a> <a data-href=\"https://d.example\">d</a> "
             "<a href=\"https://e.example\"> </a> <a href=\"https://p.example\">[PDF]</a></p>",
             "x d   [PDF]"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// What the editor shows of stored Markdown comes back as the same Markdown.
TEST(HtmlToMarkdown, ReadsBackWhatMarkdownToHtmlWrites) {
  // Written in the form HtmlToMarkdown produces, or the comparison could not hold: a bullet typed
  // as "* hai" would come back as "- hai". The literal &lt; tests the escaping, since its
  // ampersand is escaped on the way to HTML and must be decoded exactly once on the way back.
  const std::string markdown =
      "# Tiêu đề\n\nĐoạn **đậm** và *nghiêng* a &lt; b & \"c\".\n\n## Mục hai\n\n- một\n- hai\n\n"
      "1. x\n2. y\n\n> trích dẫn [liên kết](https://blog.example/bai-viet/?p=1&c=2)\n\n### Ba";
  EXPECT_EQ(HtmlToMarkdown(MarkdownToHtml(markdown)), markdown);
}

}  // namespace
}  // namespace vellora::content
