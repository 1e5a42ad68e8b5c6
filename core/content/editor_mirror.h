// EditorMirror: the body of the article open in the editor, as the editor holds it — its
// top-level blocks as HTML — with the version of the document the editor last loaded, and the
// Markdown of each block (html_to_markdown.h), so that a splice converts only its own blocks.
//
// The editor loads a version (open, or a replacement after the stored body changed elsewhere),
// hands over the blocks it made of it (sync), then sends one splice per change it makes. A
// splice made on an older version is refused: a replacement is on its way to the editor.
//
// The synchronisation rule: when the stored body changes, the editor's document is replaced
// only if its Markdown (trimmed) differs from the new body (trimmed). So the editor's own
// edits, which are stored as the Markdown this mirror made of them, never replace the
// document under the cursor, while a body written elsewhere always reaches it.
//
// The Markdown always equals HtmlToMarkdown of the blocks joined. A splice costs work
// proportional to its blocks plus one copy of the body; open and sync cost the whole body. Not
// thread-safe: one owner, or a lock around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/html_to_markdown.h"

namespace vellora::content {

class EditorMirror {
 public:
  // A splice worked out on the version it names, not yet applied.
  struct Splice {
    std::uint64_t version = 0;
    std::size_t from = 0;               // first block replaced
    std::size_t to = 0;                 // one past the last block replaced
    std::vector<std::string> blocks;    // their replacement
    std::vector<MarkdownPiece> pieces;  // the replacement's Markdown, block by block
    JoinedMarkdown markdown;            // the whole body after the splice
  };

  // A new document for the editor.
  struct Replacement {
    std::uint64_t version = 0;
    std::string html;  // MarkdownToHtml of the stored body
  };

  // Loads the stored body `content` as a new version (the editor is opened on it).
  Replacement open(std::string_view content);

  std::uint64_t version() const { return version_; }

  // The blocks the editor holds after loading `version`. False (ignored) for another version.
  bool sync(std::uint64_t version, std::vector<std::string> blocks);

  // The splice as it would apply: nullopt when `version` is not the current one, the current
  // version has not been synced, or [from, to) is not a range of its blocks.
  std::optional<Splice> prepare(std::uint64_t version, std::size_t from, std::size_t to,
                                std::vector<std::string> blocks) const;
  // Applies a prepared splice and takes its Markdown as the stored body. False, changing
  // nothing, when the version has moved on since it was prepared.
  bool commit(Splice splice);

  // The stored body is now `content`. Returns the editor's new document when the rule above
  // says it must be replaced (a new version), else nullopt.
  std::optional<Replacement> storedContentChanged(std::string_view content);

  // The Markdown of the editor's document, and where each block's part of it begins: one start
  // a block once synced, none before, or when a block does not stand alone and the body was
  // converted whole.
  const JoinedMarkdown& markdown() const { return markdown_; }

 private:
  JoinedMarkdown markdownOf(std::size_t from, std::size_t to, const std::vector<std::string>& blocks,
                            const std::vector<MarkdownPiece>& pieces) const;

  std::uint64_t version_ = 0;
  bool synced_ = false;
  std::vector<std::string> blocks_;    // valid when synced_
  std::vector<MarkdownPiece> pieces_;  // one per block, when synced_
  JoinedMarkdown markdown_;
  std::optional<std::string> stored_;  // the stored body this mirror last saw, when not markdown_'s
};

}  // namespace vellora::content
