/*
 * Keeps three views of one document: the editor's blocks, the Markdown converted from them, and
 * the stored body last seen. open starts a version and drops the blocks, sync supplies them, and
 * from then on prepare works out a splice that commit applies. Because prepare changes nothing, a
 * caller can use the resulting Markdown before deciding to commit.
 */
#include "content/editor_mirror.h"

#include <iterator>
#include <utility>

#include "content/html_to_markdown.h"
#include "content/markdown_to_html.h"
#include "content/utf8_text.h"

namespace vellora::content {

EditorMirror::Replacement EditorMirror::open(std::string_view content) {
  ++version_;
  synced_ = false;
  blocks_.clear();
  stored_.assign(content);
  Replacement replacement{version_, MarkdownToHtml(content)};
  // Converted back from the HTML rather than copied from content, so later comparisons use the
  // form the converter gives.
  markdown_ = HtmlToMarkdown(replacement.html);
  return replacement;
}

bool EditorMirror::sync(std::uint64_t version, std::vector<std::string> blocks) {
  if (version != version_) return false;
  blocks_ = std::move(blocks);
  synced_ = true;
  std::string html;
  for (const auto& block : blocks_) html += block;
  markdown_ = HtmlToMarkdown(html);
  return true;
}

std::optional<EditorMirror::Splice> EditorMirror::prepare(std::uint64_t version, std::size_t from, std::size_t to,
                                                          std::vector<std::string> blocks) const {
  // from == to is a pure insertion, and to may equal the block count, which appends.
  if (version != version_ || !synced_ || from > to || to > blocks_.size()) return std::nullopt;
  std::string html;
  const auto keptBefore = blocks_.begin() + static_cast<std::ptrdiff_t>(from);
  const auto keptAfter = blocks_.begin() + static_cast<std::ptrdiff_t>(to);
  for (auto it = blocks_.begin(); it != keptBefore; ++it) html += *it;
  for (const auto& block : blocks) html += block;
  for (auto it = keptAfter; it != blocks_.end(); ++it) html += *it;
  Splice splice{version, from, to, std::move(blocks), HtmlToMarkdown(html)};
  return splice;
}

bool EditorMirror::commit(Splice splice) {
  if (splice.version != version_ || !synced_ || splice.to > blocks_.size()) return false;
  const auto first = blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(splice.from),
                                   blocks_.begin() + static_cast<std::ptrdiff_t>(splice.to));
  // With blocks A B C, replacing [1, 2) by X Y gives A X Y C.
  blocks_.insert(first, std::make_move_iterator(splice.blocks.begin()), std::make_move_iterator(splice.blocks.end()));
  markdown_ = std::move(splice.markdown);
  // When this same text comes back through storedContentChanged, it matches at once and no
  // replacement is made.
  stored_ = markdown_;
  return true;
}

std::optional<EditorMirror::Replacement> EditorMirror::storedContentChanged(std::string_view content) {
  if (content == stored_) return std::nullopt;
  if (utf8::trim(content) == utf8::trim(markdown_)) {
    stored_.assign(content);
    return std::nullopt;
  }
  return open(content);
}

}  // namespace vellora::content
