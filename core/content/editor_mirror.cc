/*
 * Keeps an article's Markdown in step with the blocks of an editor, reconverting just the blocks
 * that a change brings in. Control runs from open(), which raises the version and drops the
 * blocks, through sync(), which fills them in, to pairs of prepare() and commit(). prepare() is
 * const and does the conversion, while commit() moves the finished result in. blocks_ and pieces_
 * run parallel, so one index range serves both.
 */
#include "content/editor_mirror.h"

#include <iterator>
#include <utility>

#include "content/markdown_to_html.h"
#include "content/utf8_text.h"

namespace vellora::content {

namespace {

template <typename T>
auto at(const std::vector<T>& v, std::size_t i) {
  return v.begin() + static_cast<std::ptrdiff_t>(i);
}

// Each block's own Markdown, for sync() and prepare() alike.
std::vector<MarkdownPiece> piecesOf(const std::vector<std::string>& blocks) {
  std::vector<MarkdownPiece> pieces;
  pieces.reserve(blocks.size());
  for (const auto& block : blocks) pieces.push_back(blockMarkdown(block));
  return pieces;
}

}  // namespace

EditorMirror::Replacement EditorMirror::open(std::string_view content) {
  ++version_;
  synced_ = false;
  blocks_.clear();
  pieces_.clear();
  Replacement replacement{version_, MarkdownToHtml(content)};
  // This is the body after a round trip through HTML, so it can differ from `content`; the starts
  // stay empty until sync() supplies blocks.
  markdown_ = {HtmlToMarkdown(replacement.html), {}};
  if (markdown_.markdown != content) {
    stored_.emplace(content);
  } else {
    stored_.reset();
  }
  return replacement;
}

bool EditorMirror::sync(std::uint64_t version, std::vector<std::string> blocks) {
  if (version != version_) return false;
  // Converted before the move below empties `blocks`.
  pieces_ = piecesOf(blocks);
  blocks_ = std::move(blocks);
  synced_ = true;
  // Moved, not copied: markdown_ is remade from the blocks next.
  std::string stored = stored_ ? std::move(*stored_) : std::move(markdown_.markdown);
  // An empty splice at 0 joins every block, so blocks_ and pieces_ must already be set.
  markdown_ = markdownOf(0, 0, {}, {});
  if (markdown_.markdown != stored) {
    stored_.emplace(std::move(stored));
  } else {
    stored_.reset();
  }
  return true;
}

// The Markdown of the blocks with [from, to) replaced by `blocks` (made into `pieces`).
JoinedMarkdown EditorMirror::markdownOf(std::size_t from, std::size_t to, const std::vector<std::string>& blocks,
                                        const std::vector<MarkdownPiece>& pieces) const {
  std::vector<std::string_view> texts;
  // With 5 pieces, replacing [1, 3) by one reserves 5 - 2 + 1 = 4.
  texts.reserve(pieces_.size() - (to - from) + pieces.size());
  bool alone = true;
  const auto take = [&](const MarkdownPiece& p) {
    texts.push_back(p.text);
    alone = alone && p.standsAlone;
  };
  for (auto it = pieces_.begin(); it != at(pieces_, from); ++it) take(*it);
  for (const auto& p : pieces) take(p);
  for (auto it = at(pieces_, to); it != pieces_.end(); ++it) take(*it);
  if (alone) return joinMarkdown(texts);
  // A block that runs on into the next: the whole HTML converted at once.
  std::string html;
  for (auto it = blocks_.begin(); it != at(blocks_, from); ++it) html += *it;
  for (const auto& block : blocks) html += block;
  for (auto it = at(blocks_, to); it != blocks_.end(); ++it) html += *it;
  return {HtmlToMarkdown(html), {}};
}

std::optional<EditorMirror::Splice> EditorMirror::prepare(std::uint64_t version, std::size_t from, std::size_t to,
                                                          std::vector<std::string> blocks) const {
  // from <= to <= size keeps the unsigned to - from in markdownOf() from wrapping; from == to is a
  // pure insertion.
  if (version != version_ || !synced_ || from > to || to > blocks_.size()) return std::nullopt;
  std::vector<MarkdownPiece> pieces = piecesOf(blocks);
  JoinedMarkdown markdown = markdownOf(from, to, blocks, pieces);
  return Splice{version, from, to, std::move(blocks), std::move(pieces), std::move(markdown)};
}

bool EditorMirror::commit(Splice splice) {
  if (splice.version != version_ || !synced_ || splice.to > blocks_.size()) return false;
  // erase() returns the place where the replacement goes: A B C D with [1, 3) replaced by X
  // becomes A X D. version_ stays, so the next splice names the same version but counts blocks
  // after this change.
  const auto firstBlock = blocks_.erase(at(blocks_, splice.from), at(blocks_, splice.to));
  blocks_.insert(firstBlock, std::make_move_iterator(splice.blocks.begin()),
                 std::make_move_iterator(splice.blocks.end()));
  const auto firstPiece = pieces_.erase(at(pieces_, splice.from), at(pieces_, splice.to));
  pieces_.insert(firstPiece, std::make_move_iterator(splice.pieces.begin()),
                 std::make_move_iterator(splice.pieces.end()));
  markdown_ = std::move(splice.markdown);
  stored_.reset();
  return true;
}

std::optional<EditorMirror::Replacement> EditorMirror::storedContentChanged(std::string_view content) {
  if (content == (stored_ ? *stored_ : markdown_.markdown)) return std::nullopt;
  // A stored "Text\n" against "Text" lands here: the editor keeps its document, and the exact body
  // is remembered for the next comparison.
  if (utf8::trim(content) == utf8::trim(markdown_.markdown)) {
    stored_.emplace(content);
    return std::nullopt;
  }
  return open(content);
}

}  // namespace vellora::content
