// The article open in the editor, as the host keeps it: the editor's blocks (EditorMirror), the
// article's score by pieces, and the store of each splice through the save loop.
//
//   open(loop, id)        → {version, html, report}; UserError(kArticleMissingMessage) for no
//                           such article
//   sync(id, version, blocks): the blocks the editor made of that version (not an edit)
//   change(loop, id, version, from, to, blocks)
//                         → {applied: true, report, change} once the spliced body is stored as
//                           the article's `content` (Markdown), `change` the save loop's change
//                           number that covers it; or {applied: false} when the splice was made
//                           on an older version or another article (nothing stored)
//
// What it tells the page, for the open article only, through `emit`:
//   "editor-document" {articleId, version, html}: the body changed other than through change()
//       (AI writing, an applied rewrite, a restored version or backup, a reset) and no longer
//       reads as the editor's document;
//   "seo-report" {articleId, report}: one of the five scored fields changed other than through
//       change(), whose answer carries the report (one report a keystroke, not two).
// Both are decided under the save loop's lock as each change lands (listenerFor), so no change
// can slip between a splice and the comparison. A keystroke converts and scores only the blocks
// it changed. Thread-safe; its lock is taken inside the save loop's, never the other way round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "content/editor_mirror.h"
#include "project/article.h"
#include "seo/piecewise_score.h"
#include "seo/seo_score.h"
#include "storage/project_save_loop.h"
#include "text/json.h"

namespace vellora::editing {

class EditorSession {
 public:
  using Emit = std::function<void(const std::string& name, const Json& payload)>;
  explicit EditorSession(Emit emit);

  // What the session hears of the project: every change of the open article. Give it to the
  // project before the project opens.
  static storage::ProjectSaveLoop::Listener listenerFor(std::shared_ptr<EditorSession> session);

  Json open(storage::ProjectSaveLoop& loop, const std::string& id);
  void sync(const std::string& id, std::uint64_t version, std::vector<std::string> blocks);
  Json change(storage::ProjectSaveLoop& loop, const std::string& id, std::uint64_t version, std::size_t from,
              std::size_t to, std::vector<std::string> blocks);

 private:
  struct OpenArticle {
    std::string id;
    seo::SeoInput inputs;
    seo::SeoReport report;
  };

  void articleChanged(const project::Article& article);
  void articlesReplaced(const std::vector<project::Article>& articles);
  // REQUIRES: mutex_ held.
  void scoreLocked();
  // REQUIRES: mutex_ held, `article` is the open one as it now stands.
  void followLocked(const project::Article& article);

  const Emit emit_;
  std::mutex mutex_;
  std::optional<OpenArticle> open_;
  bool answering_ = false;  // the change being stored is change()'s, and its answer has the report
  // One mirror for every article opened, so versions only ever grow.
  content::EditorMirror mirror_;
  seo::PiecewiseScore piecewise_;  // follows the mirror's blocks
};

}  // namespace vellora::editing
