// ReplacementUndo: changes that replace a writer's text from outside the editor (an applied
// rewrite, an outline run, a restored version), made so that nothing is lost.
//
// Each replacement first saves a checkpoint holding exactly what it replaces, then replaces,
// and is remembered so that it can be undone: undo() puts the article (or the library) back
// exactly as it was, byte for byte, updatedAt included. Only the latest replacement can be
// undone, once. When the article was edited after the replacement, undo() first checkpoints
// that state too, so an undo never loses an edit either.
//
// The check that nothing changed between the checkpoint and the replacement is made under
// the save loop's lock; an edit that lands in between makes the step start over (a few times
// at most, then kReplacementBusyMessage). Thread-safe; blocks while checkpoints save, so call
// it off the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "project/article.h"
#include "storage/project_save_loop.h"
#include "text/json.h"

namespace vellora::storage {

inline constexpr const char* kReplacementBackupFailedMessage =
    "Chưa thể lưu bản dự phòng. Chưa thay thế nội dung; hãy tải bản sao lưu và thử lại.";
inline constexpr const char* kUndoBackupFailedMessage =
    "Chưa thể lưu bản dự phòng. Chưa hoàn tác; hãy tải bản sao lưu và thử lại.";
inline constexpr const char* kUndoGoneMessage = "Thay đổi này không còn hoàn tác được.";
inline constexpr const char* kUndoArticleGoneMessage = "Không tìm thấy bài viết để hoàn tác.";
inline constexpr const char* kReplacementBusyMessage = "Bài viết đang thay đổi liên tục. Hãy thử lại.";

struct ArticleReplacement {
  std::uint64_t undoId = 0;
  project::Article before;
  project::Article after;
};

struct UndoResult {
  std::optional<std::string> articleId;  // the article put back; nullopt for a library
};

class ReplacementUndo {
 public:
  using ArticleList = std::vector<project::Article>;

  explicit ReplacementUndo(std::shared_ptr<ProjectSaveLoop> loop);

  // After a checkpoint, merges the partial record `partialFor` makes of the article as it is
  // (as ProjectSaveLoop::updateArticle does, stamping updatedAt). nullopt, doing nothing, when
  // there is no such article. Throws UserError(backupFailed) when the checkpoint fails, or the
  // merge's UserError; nothing is replaced then.
  std::optional<ArticleReplacement> replaceArticle(const std::string& id,
                                                   const std::function<Json(const project::Article&)>& partialFor,
                                                   const char* backupFailed = kReplacementBackupFailedMessage);

  // The library becomes `change` of it, after a checkpoint. Returns the undo id. Throws as
  // replaceArticle, or what `change` or the list check throws; nothing is replaced then.
  std::uint64_t replaceLibrary(const std::function<ArticleList(const ArticleList&)>& change,
                               const char* backupFailed = kReplacementBackupFailedMessage);

  // Puts back what replacement `undoId` replaced. Throws UserError: kUndoGoneMessage when it
  // is not the latest replacement or was undone already, kUndoArticleGoneMessage when its
  // article is gone, kUndoBackupFailedMessage when the checkpoint of later edits fails.
  UndoResult undo(std::uint64_t undoId);

 private:
  struct Latest {
    std::uint64_t undoId = 0;
    std::optional<std::string> articleId;  // set for an article; else a library
    project::Article articleBefore, articleAfter;
    ArticleList libraryBefore, libraryAfter;
  };

  std::uint64_t remember(Latest latest);

  const std::shared_ptr<ProjectSaveLoop> loop_;
  std::mutex mutex_;
  std::optional<Latest> latest_;
  std::uint64_t nextUndoId_ = 1;
};

}  // namespace vellora::storage
