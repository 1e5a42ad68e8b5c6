/*
 * Pins how article text becomes WordPress block markup, by comparing whole output strings. The
 * tests climb from escapeHtml through inlineEmphasis, whose results come back already escaped, to
 * toWordPressBlocks, which turns lines into commented blocks and joins them. Each test is a table
 * or a single string with no shared state, so cases can be added or reordered freely.
 */
#include "publish/wordpress_blocks.h"

#include <gtest/gtest.h>

namespace vellora::publish {
namespace {

struct Case {
  std::string in;
  std::string out;
};

// The input already holds "&amp;", which must become "&amp;amp;". Were the ampersand replaced
// last, the "&lt;" made from "<" would be escaped again into "&amp;lt;".
TEST(WordPressBlocks, EscapeHtmlReplacesTheFiveCharactersAmpersandFirst) {
  EXPECT_EQ(escapeHtml("a & <b> \"c\" 'd' &amp;"), "a &amp; &lt;b&gt; &quot;c&quot; &#039;d&#039; &amp;amp;");
}

TEST(WordPressBlocks, InlineEmphasis) {
  const Case cases[] = {
      {"**đậm** và *nghiêng*", "<strong>đậm</strong> và <em>nghiêng</em>"},
      {"***a***", "<em><strong>a</strong></em>"},
      {"**a*b**", "*<em>a</em>b**"},  // no bold span; single asterisks pair up left to right
      {"5 * 3 * 2", "5 <em> 3 </em> 2"},
      {"**<x>**", "<strong>&lt;x&gt;</strong>"},
      {"lẻ * một", "lẻ * một"},
  };
  for (const Case& c : cases) EXPECT_EQ(inlineEmphasis(c.in), c.out) << c.in;
}

// Headings escape their text but leave asterisks alone, while list items, quotes and paragraphs
// turn them into tags. Four hashes or "1." start no block of their own and fall back to a
// paragraph.
TEST(WordPressBlocks, OneBlockPerLine) {
  const Case cases[] = {
      {"# Tiêu đề **đậm**",
       "<!-- wp:heading {\"level\":1} -->\n<h1 class=\"wp-block-heading\">Tiêu đề **đậm**</h1>\n<!-- /wp:heading -->"},
      {"  ##   Hai & ba  ",
       "<!-- wp:heading {\"level\":2} -->\n<h2 class=\"wp-block-heading\">Hai &amp; ba</h2>\n<!-- /wp:heading -->"},
      {"### Ba", "<!-- wp:heading {\"level\":3} -->\n<h3 class=\"wp-block-heading\">Ba</h3>\n<!-- /wp:heading -->"},
      {"-   mục *một*",
       "<!-- wp:list -->\n<ul class=\"wp-block-list\">\n<li>mục <em>một</em></li>\n</ul>\n<!-- /wp:list -->"},
      {"* mục", "<!-- wp:list -->\n<ul class=\"wp-block-list\">\n<li>mục</li>\n</ul>\n<!-- /wp:list -->"},
      {"> trích 'dẫn'",
       "<!-- wp:quote -->\n<blockquote class=\"wp-block-quote\"><p>trích &#039;dẫn&#039;</p></blockquote>\n<!-- "
       "/wp:quote -->"},
      {"#### Bốn", "<!-- wp:paragraph -->\n<p>#### Bốn</p>\n<!-- /wp:paragraph -->"},
      {"1. Bước", "<!-- wp:paragraph -->\n<p>1. Bước</p>\n<!-- /wp:paragraph -->"},
      // A link the editor stored goes out as one; a table row stays the text it is.
      {"[link](http://x) | a |",
       "<!-- wp:paragraph -->\n<p><a href=\"http://x\">link</a> | a |</p>\n<!-- /wp:paragraph -->"},
      {"## Về [A & B](https://a.example/?x=1&y='2') **x**",
       "<!-- wp:heading {\"level\":2} -->\n<h2 class=\"wp-block-heading\">Về <a "
       "href=\"https://a.example/?x=1&amp;y=&#039;2&#039;\">A &amp; B</a> **x**</h2>\n<!-- /wp:heading -->"},
      {"[x](javascript:alert(1))", "<!-- wp:paragraph -->\n<p>[x](javascript:alert(1))</p>\n<!-- /wp:paragraph -->"},
      {"", ""},
      {" \n\t\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(toWordPressBlocks(c.in), c.out) << c.in;
}

// The carriage return is dropped and the run of empty lines adds no blocks, so three lines of text
// give exactly three blocks.
TEST(WordPressBlocks, BlocksAreJoinedByABlankLineAndEveryBulletIsItsOwnList) {
  EXPECT_EQ(toWordPressBlocks("Đoạn\r\n\n\n- a\n- b"),
            "<!-- wp:paragraph -->\n<p>Đoạn</p>\n<!-- /wp:paragraph -->\n\n"
            "<!-- wp:list -->\n<ul class=\"wp-block-list\">\n<li>a</li>\n</ul>\n<!-- /wp:list -->\n\n"
            "<!-- wp:list -->\n<ul class=\"wp-block-list\">\n<li>b</li>\n</ul>\n<!-- /wp:list -->");
}

}  // namespace
}  // namespace vellora::publish
