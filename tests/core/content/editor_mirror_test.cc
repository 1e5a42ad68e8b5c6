/*
 * Checks the server-side copy of an editor's document, kept as a list of HTML blocks next to the
 * Markdown made from them. open() starts a new version, sync() supplies the blocks the editor
 * loaded for it, and from then on edits go through prepare() and commit(). A splice carries the
 * version it was made for, so one aimed at a replaced document is refused. storedContentChanged()
 * decides whether a stored body came from the editor itself or from elsewhere, and only the second
 * case yields a new document.
 */
#include "content/editor_mirror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/markdown_to_html.h"

namespace vellora::content {
namespace {

using Blocks = std::vector<std::string>;

// A mirror opened on `content` whose editor has loaded it as `blocks`.
EditorMirror synced(const std::string& content, const Blocks& blocks) {
  EditorMirror mirror;
  const auto opened = mirror.open(content);
  // Until the blocks for the opened version are supplied, prepare() refuses splices, so each test
  // that edits needs this step first.
  EXPECT_TRUE(mirror.sync(opened.version, blocks));
  return mirror;
}

// Prepares and commits one splice; returns the Markdown it stored.
std::string edit(EditorMirror& mirror, std::size_t from, std::size_t to, Blocks blocks) {
  auto splice = mirror.prepare(mirror.version(), from, to, std::move(blocks));
  EXPECT_TRUE(splice);
  // The expectation above does not stop the function, and reading an empty optional would be
  // undefined behaviour.
  if (!splice) return {};
  // Copied out before the commit, because the splice is moved from on the next line.
  const std::string markdown = splice->markdown.markdown;
  EXPECT_TRUE(mirror.commit(std::move(*splice)));
  return markdown;
}

TEST(EditorMirror, OpensTheStoredBodyAsANewVersion) {
  EditorMirror mirror;
  const auto first = mirror.open("## Trà xanh\n\nUống **mỗi ngày**.");
  EXPECT_EQ(first.version, 1u);
  // Compared with the converter's own output, so this test does not depend on the exact HTML it
  // produces.
  EXPECT_EQ(first.html, MarkdownToHtml("## Trà xanh\n\nUống **mỗi ngày**."));
  EXPECT_EQ(mirror.open("").version, 2u) << "opening another article is a new document";
}

TEST(EditorMirror, TheEditorsOwnEditsNeverReplaceItsDocument) {
  EditorMirror mirror = synced("Xin chào", {"<p>Xin chào</p>"});
  // Taken after the sync and compared at the end: the editor's own edits must leave the version
  // alone, or the editor would be made to reload while the user types.
  const auto version = mirror.version();

  struct Case {
    const char* what;
    std::size_t from, to;
    Blocks blocks;
    std::string markdown;
  };
  // The cases build on each other in one mirror, so their order matters. The range is half-open
  // over block positions: 0 to 1 replaces the first block, equal ends insert before that position,
  // and an empty block list deletes the range.
  const std::vector<Case> cases = {
      {"a character typed", 0, 1, {"<p>Xin chào bạn</p>"}, "Xin chào bạn"},
      {"a block inserted after it", 1, 1, {"<h2>Lợi ích</h2>"}, "Xin chào bạn\n\n## Lợi ích"},
      {"a list item with a paragraph inside",
       2,
       2,
       {"<ul><li><p>một</p></li></ul>"},
       "Xin chào bạn\n\n## Lợi ích\n\n- một"},
      {"a highlight, which the Markdown does not keep",
       0,
       1,
       {"<p>Xin <mark>chào</mark> bạn</p>"},
       "Xin chào bạn\n\n## Lợi ích\n\n- một"},
      {"a block deleted", 1, 2, {}, "Xin chào bạn\n\n- một"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string markdown = edit(mirror, c.from, c.to, c.blocks);
    EXPECT_EQ(markdown, c.markdown);
    // Stored as it was made, and as the save loop may give it back, padded.
    EXPECT_FALSE(mirror.storedContentChanged(markdown));
    // Blank lines added at the end do not make the body a foreign one.
    EXPECT_FALSE(mirror.storedContentChanged(markdown + "\n\n"));
  }
  EXPECT_EQ(mirror.version(), version);
}

TEST(EditorMirror, ABodyWrittenElsewhereReplacesTheDocumentAndRetiresOlderSplices) {
  EditorMirror mirror = synced("Bản cũ", {"<p>Bản cũ</p>"});
  const auto before = mirror.version();
  // Prepared but not yet committed, to stand for an edit that is still on its way when the body is
  // replaced.
  auto pending = mirror.prepare(before, 0, 1, {"<p>Bản cũ!</p>"});
  ASSERT_TRUE(pending);

  const auto replaced = mirror.storedContentChanged("# Bài mới\n\nMở đầu.\n\n");
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->version, before + 1);
  EXPECT_EQ(replaced->html, MarkdownToHtml("# Bài mới\n\nMở đầu.\n\n"));

  EXPECT_FALSE(mirror.commit(std::move(*pending))) << "prepared on the old version";
  EXPECT_FALSE(mirror.prepare(before, 0, 1, {"<p>x</p>"})) << "a splice of the old version";
  // The version is right this time, but the mirror has no blocks for it yet, so positions would
  // have nothing to refer to.
  EXPECT_FALSE(mirror.prepare(replaced->version, 0, 1, {"<p>x</p>"})) << "the new version is not synced yet";
  // A late sync from the old document must not fill the new version with the old blocks.
  EXPECT_FALSE(mirror.sync(before, {"<p>Bản cũ</p>"}));
  EXPECT_TRUE(mirror.sync(replaced->version, {"<h1>Bài mới</h1>", "<p>Mở đầu.</p>"}));
  EXPECT_EQ(edit(mirror, 1, 2, {"<p>Mở đầu hay.</p>"}), "# Bài mới\n\nMở đầu hay.");
}

TEST(EditorMirror, AStoredBodyIsComparedOnlyWhenItChanged) {
  // "* một" reads back from the editor as "- một": the same list, so an edit of another field
  // (the body unchanged) must not reload the editor.
  EditorMirror mirror = synced("* một", {"<ul><li><p>một</p></li></ul>"});
  // Identical to the text the mirror was opened with, so it is no change, even though the blocks
  // would convert to a different spelling.
  EXPECT_FALSE(mirror.storedContentChanged("* một"));
  // This is the spelling the editor's blocks give, so it is recognised as the editor's own body
  // too. Only "- hai" below differs from both.
  EXPECT_FALSE(mirror.storedContentChanged("- một"));
  EXPECT_TRUE(mirror.storedContentChanged("- hai"));
}

TEST(EditorMirror, RefusesSplicesOutsideItsBlocks) {
  EditorMirror mirror;
  const auto opened = mirror.open("Một\n\nHai");
  EXPECT_FALSE(mirror.prepare(opened.version, 0, 1, {"<p>x</p>"})) << "not synced";
  ASSERT_TRUE(mirror.sync(opened.version, {"<p>Một</p>", "<p>Hai</p>"}));
  // The start lies after the end. The next check has its end at 3 with only two blocks in the
  // mirror.
  EXPECT_FALSE(mirror.prepare(opened.version, 2, 1, {}));
  EXPECT_FALSE(mirror.prepare(opened.version, 1, 3, {}));
  // Both ends equal the number of blocks, which is allowed and means appending after the last one.
  EXPECT_TRUE(mirror.prepare(opened.version, 2, 2, {"<p>Ba</p>"}));
}

}  // namespace
}  // namespace vellora::content
