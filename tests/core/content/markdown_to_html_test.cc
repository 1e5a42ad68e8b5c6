/*
 * Pins the Markdown dialect that MarkdownToHtml accepts by comparing its HTML exactly, one named
 * row per rule. The rows cover how blocks are told apart, where an overlong or run-on heading is
 * cut into a heading and a paragraph, how lists open and close, and which inline marks and links
 * are recognised or left as text. Blocks follow one another with nothing between them, so a stray
 * space or line feed in the output fails a row.
 */
#include "content/markdown_to_html.h"

#include <gtest/gtest.h>

namespace vellora::content {
namespace {

// One conversion to check. The name is used as the test's suffix, so it must be unique here and
// made of ASCII letters, digits and underscores. The expected HTML is text compared as it stands,
// with no parsing, so an equivalent spelling of the same elements would not pass.
struct Case {
  const char* name;
  std::string markdown;
  std::string html;
};

// Holds no state; it only gives the test its parameter type.
class MarkdownToHtmlCases : public ::testing::TestWithParam<Case> {};

// Streams the Markdown source into the message, as the assertion shows only the two HTML texts.
TEST_P(MarkdownToHtmlCases, Converts) {
  EXPECT_EQ(MarkdownToHtml(GetParam().markdown), GetParam().html) << GetParam().markdown;
}

// Two splits fit this heading: after the year, and after "người", where the start is exactly 70
// characters long and the following đ counts as a capital. The expected row shows the year
// winning. The same shape in the short "SEO 2025 Mới" is not split.
const std::string kLongYearHeading = "# Hướng dẫn tối ưu hóa công cụ tìm kiếm toàn diện cho năm 2025 Mọi người đều cần";

// Neighbouring rows show where a rule stops. After "# Hello. World", a line "more" becomes its own
// paragraph, but "#tag" joins "World", because no blank line is put between a heading line and a
// line that starts with a hash. An h1 loses the mark it is split at, so "Hello." gives "Hello",
// while the h2 row keeps its question mark. A hash followed by a space starts a heading even
// inside a line, as in "C# code". Item numbers are not kept: "2024. Năm" opens a plain list. Blank
// input still gives one empty paragraph.
INSTANTIATE_TEST_SUITE_P(
    Dialect, MarkdownToHtmlCases,
    ::testing::Values(
        Case{"blank", " \t\n\u00a0 ", "<p></p>"}, Case{"empty", "", "<p></p>"},
        Case{"headingThenLines", "# Tiêu đề\nDòng một\nDòng hai", "<h1>Tiêu đề</h1><p>Dòng một Dòng hai</p>"},
        Case{"crlf", "## Hai\r\n\r\nĐoạn\rvăn", "<h2>Hai</h2><p>Đoạn\rvăn</p>"},
        Case{"headingRunIntoText", "Intro text ## Heading two", "<p>Intro text</p><h2>Heading two</h2>"},
        Case{"hashInText", "I love C# code", "<p>I love C</p><h1>code</h1>"},
        Case{"questionHeading", "# SEO là gì? Đây là câu hỏi mà nhiều người mới bắt đầu",
             "<h1>SEO là gì</h1><p>Đây là câu hỏi mà nhiều người mới bắt đầu</p>"},
        Case{"longHeadingSplitAfterYear", kLongYearHeading,
             "<h1>Hướng dẫn tối ưu hóa công cụ tìm kiếm toàn diện cho năm 2025</h1>"
             "<p>Mọi người đều cần</p>"},
        Case{"shortYearHeadingStays", "# SEO 2025 Mới", "<h1>SEO 2025 Mới</h1>"},
        Case{"sentenceHeading", "# Hello. World", "<h1>Hello</h1><p>World</p>"},
        Case{"splitRestJoinsFollowingLines", "# Hello. World\n#tag", "<h1>Hello</h1><p>World #tag</p>"},
        Case{"headingLineKeepsTextApart", "# Hello. World\nmore", "<h1>Hello</h1><p>World</p><p>more</p>"},
        // The longest start of at most 70 characters wins, and "đ" is in the capital range.
        Case{"longPhraseHeading",
             "# Những điều cần biết về tối ưu hóa nội dung trang web Cho người mới bắt đầu học SEO "
             "hiệu quả",
             "<h1>Những điều cần biết về tối ưu hóa nội dung trang web Cho người mới bắt</h1>"
             "<p>đầu học SEO hiệu quả</p>"},
        Case{"h2SplitsAfterQuestion",
             "## Vì sao SEO năm 2025 lại quan trọng với doanh nghiệp? Bởi vì khách hàng tìm kiếm",
             "<h2>Vì sao SEO năm 2025 lại quan trọng với doanh nghiệp?</h2>"
             "<p>Bởi vì khách hàng tìm kiếm</p>"},
        Case{"shortH2NotSplit", "## SEO là gì? Tìm hiểu", "<h2>SEO là gì? Tìm hiểu</h2>"},
        Case{"h3FullStopIsNoSplitPoint", "### Một tiêu đề phụ rất dài có dấu chấm ở giữa. Sau đó là phần còn lại",
             "<h3>Một tiêu đề phụ rất dài có dấu chấm ở giữa. Sau đó là phần còn lại</h3>"},
        Case{"fourHashes", "#### Không phải tiêu đề", "<p>#### Không phải tiêu đề</p>"},
        Case{"hashWithoutSpace", "#hashtag", "<p>#hashtag</p>"},
        Case{"headingDirectlyBeforeText", "## Mục\nNội dung", "<h2>Mục</h2><p>Nội dung</p>"},
        Case{"yearNumberedItem", "2024. Năm", "<ol><li>Năm</li></ol>"},
        Case{"bulletsThenNumbers", "- a\n* b\n1. x\n22.\ty",
             "<ul><li>a</li><li>b</li></ul><ol><li>x</li><li>y</li></ol>"},
        Case{"textClosesList", "- a\nthen text\n- b", "<ul><li>a</li></ul><p>then text</p><ul><li>b</li></ul>"},
        Case{"paragraphBeforeListIsFlushed", "text\n- a", "<p>text</p><ul><li>a</li></ul>"},
        Case{"quotes", "> một\n> hai", "<blockquote><p>một</p></blockquote><blockquote><p>hai</p></blockquote>"},
        Case{"twoEmphases", "*a* *b*", "<p><em>a</em> <em>b</em></p>"},
        Case{"arithmetic", "5 * 3 * 2", "<p>5 <em> 3 </em> 2</p>"},
        Case{"boldAndEmphasis", "**đậm** và *nghiêng*", "<p><strong>đậm</strong> và <em>nghiêng</em></p>"},
        Case{"highlightStaysText", "==mark==", "<p>==mark==</p>"},
        Case{"escaping", "a < b & \"c\"", "<p>a &lt; b &amp; &quot;c&quot;</p>"},
        Case{"apostropheNotEscaped", "it's", "<p>it's</p>"},
        Case{"indentedLinesAreTrimmed", "   - item  \n\n\t para ", "<ul><li>item</li></ul><p>para</p>"},
        Case{"illFormedBytes", "a\xff ## b\xe1\xba", "<p>a\uFFFD</p><h2>b\uFFFD</h2>"},
        Case{"unicodeSpaceTrimmed", "\u3000- m\u00a0\u2028", "<ul><li>m</li></ul>"},
        Case{"headingInsideBulletItem", "- a ## b", "<ul><li>a</li></ul><h2>b</h2>"},
        Case{"links", "Xem [máy **lọc** không khí](https://blog.example/may-loc/?a=1&b=2) và **[B](http://b.example)**",
             "<p>Xem <a href=\"https://blog.example/may-loc/?a=1&amp;b=2\">máy <strong>lọc</strong> không khí</a> và "
             "<strong><a href=\"http://b.example\">B</a></strong></p>"},
        Case{"linksInItemsQuotesAndHeadings",
             "## Về [A](https://a.example)\n- [B](https://b.example)\n> [C](https://c.example)",
             "<h2>Về <a href=\"https://a.example\">A</a></h2><ul><li><a href=\"https://b.example\">B</a></li></ul>"
             "<blockquote><p><a href=\"https://c.example\">C</a></p></blockquote>"},
        // Only http(s) addresses without the characters the form leaves out make a link.
        Case{"notLinks",
             "[x](javascript:alert(1)) [](https://e.example) [y](https://) [z](https://a b) [w] (https://w.example) "
             "[a [b](https://b.example)",
             "<p>[x](javascript:alert(1)) [](https://e.example) [y](https://) [z](https://a b) [w] (https://w.example) "
             "[a <a href=\"https://b.example\">b</a></p>"},
        Case{"quoteInAddressEndsIt", "[q](https://q.example/\"onmouseover=\"x)",
             "<p>[q](https://q.example/&quot;onmouseover=&quot;x)</p>"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace vellora::content
