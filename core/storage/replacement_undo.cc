/*
 * Replaces an article or the whole library in rounds of look, checkpoint and conditional write,
 * and keeps both sides of the newest replacement in latest_ for undo. The write goes through the
 * save loop together with a comparison against the state looked at; a mismatch starts the next
 * round, and after kAttempts rounds the caller gets kReplacementBusyMessage. mutex_ guards only
 * latest_ and nextUndoId_ and is not held during calls to the save loop.
 */
#include "storage/replacement_undo.h"

#include <utility>

#include "text/user_error.h"

namespace vellora::storage {
namespace {

// Each step looks at the state, checkpoints it, and acts only if it is still that state.
constexpr int kAttempts = 3;

// Thrown out of a list change to leave the library as it is: it moved since it was looked at.
struct LibraryMoved {};

// Blocks until the checkpoint's future is ready. A UserError from it is replaced by the caller's
// sentence; any other exception passes through unchanged.
void checkpointOr(ProjectSaveLoop& loop, const char* failure) {
  try {
    loop.checkpoint().get();
  } catch (const UserError&) {
    throw UserError(failure);
  }
}

}  // namespace

ReplacementUndo::ReplacementUndo(std::shared_ptr<ProjectSaveLoop> loop) : loop_(std::move(loop)) {}

std::optional<ArticleReplacement> ReplacementUndo::replaceArticle(
    const std::string& id, const std::function<Json(const project::Article&)>& partialFor, const char* backupFailed) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const auto seen = loop_->article(id);
    if (!seen) return std::nullopt;
    // With nothing changed since `seen`, the checkpoint holds exactly the article replaced.
    checkpointOr(*loop_, backupFailed);
    // partialFor works on the copy in `seen`, and the predicate compares whole articles, so a
    // partial built from stale text is not merged. An empty result leads to a new lookup, which
    // ends in nullopt if the article has gone meanwhile.
    const auto after =
        loop_->updateArticleIf(id, partialFor(*seen), [&](const project::Article& now) { return now == *seen; });
    if (after) {
      Latest latest;
      latest.articleId = id;
      latest.articleBefore = *seen;
      latest.articleAfter = *after;
      return ArticleReplacement{remember(std::move(latest)), *seen, *after};
    }
  }
  throw UserError(kReplacementBusyMessage);
}

std::uint64_t ReplacementUndo::replaceLibrary(const std::function<ArticleList(const ArticleList&)>& change,
                                              const char* backupFailed) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const ArticleList seen = loop_->articles();
    checkpointOr(*loop_, backupFailed);
    ArticleList after;
    try {
      loop_->setArticles([&](const ArticleList& now) {
        // Throwing before `change` runs means it only ever sees a list equal to the one looked at
        // before the checkpoint.
        if (now != seen) throw LibraryMoved{};
        after = change(now);
        return after;
      });
    } catch (const LibraryMoved&) {
      continue;
    }
    Latest latest;
    latest.libraryBefore = seen;
    latest.libraryAfter = std::move(after);
    return remember(std::move(latest));
  }
  throw UserError(kReplacementBusyMessage);
}

UndoResult ReplacementUndo::undo(std::uint64_t undoId) {
  // Works on a copy so that the mutex is free while a checkpoint blocks.
  Latest latest;
  {
    std::lock_guard lock(mutex_);
    if (!latest_ || latest_->undoId != undoId) throw UserError(kUndoGoneMessage);
    latest = *latest_;
  }
  // Compares the id again because another replacement may have been remembered since the copy was
  // taken, and that one must stay undoable. It runs only after a successful write, so an undo that
  // throws can be tried again.
  const auto forget = [&] {
    std::lock_guard lock(mutex_);
    if (latest_ && latest_->undoId == undoId) latest_.reset();
  };
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (latest.articleId) {
      const auto seen = loop_->article(*latest.articleId);
      if (!seen) throw UserError(kUndoArticleGoneMessage);
      // Edits made after the replacement go into the history before they are undone.
      if (*seen != latest.articleAfter) checkpointOr(*loop_, kUndoBackupFailedMessage);
      // The comparison is with `seen`, not articleAfter: later edits may be overwritten once the
      // checkpoint above holds them.
      if (loop_->putArticleIf(latest.articleBefore, [&](const project::Article& now) { return now == *seen; })) {
        forget();
        return {latest.articleId};
      }
      continue;
    }
    const ArticleList seen = loop_->articles();
    if (seen != latest.libraryAfter) checkpointOr(*loop_, kUndoBackupFailedMessage);
    try {
      loop_->setArticles([&](const ArticleList& now) {
        if (now != seen) throw LibraryMoved{};
        return latest.libraryBefore;
      });
    } catch (const LibraryMoved&) {
      continue;
    }
    forget();
    return {};
  }
  throw UserError(kReplacementBusyMessage);
}

// Overwriting latest_ is what retires the earlier replacement: once id 2 is remembered, undo(1)
// throws kUndoGoneMessage.
std::uint64_t ReplacementUndo::remember(Latest latest) {
  std::lock_guard lock(mutex_);
  latest.undoId = nextUndoId_++;
  const std::uint64_t id = latest.undoId;
  latest_ = std::move(latest);
  return id;
}

}  // namespace vellora::storage
