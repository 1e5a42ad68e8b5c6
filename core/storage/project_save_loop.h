// ProjectSaveLoop: the project (every article and the settings) as it is in memory, saved
// automatically after each change.
//
// Every change makes a new version of the data and queues a save for it. Saves run one at a
// time, in order, on the loop's own worker thread; a save whose version is no longer the
// current one does nothing (the newer change has its own save), so a burst of edits costs one
// or two writes. Each save first writes the key pool to the vault (section "gemini", waited
// for; the vault skips an unchanged one), then a snapshot with the revision last written. A
// vault that refuses the pool does not hold the articles back: the snapshot is still written,
// and the save fails with the vault's sentence (the next save tries the pool again).
//
// Status: "saved", "saving" or "error" with an error sentence. An error stays until a later
// save succeeds for the current data. The reported status is "saving" whenever the current data
// differ from the last saved ones while the internal status says "saved".
//
// Thread-safe: every member may be called from any thread. Listener callbacks run while the
// loop's lock is held, in the order of the changes they report; they must not call back into
// the loop (post the event and return).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "project/article.h"
#include "storage/project_data.h"
#include "storage/project_store.h"
#include "text/json.h"

namespace vellora::storage {

struct SaveStatus {
  std::string status;  // "saved", "saving" or "error"
  std::string error;   // "" unless status is "error"
  bool operator==(const SaveStatus&) const = default;
};

// A reported status with the number of the latest change of the data when it was reported (the
// data's version; it only grows), so that whoever hears the reports out of order can still tell
// whether one covers a given change.
struct StatusReport {
  SaveStatus status;
  std::uint64_t change = 0;
};

inline constexpr const char* kSaveFailedMessage = "Không thể lưu dữ liệu.";

class ProjectSaveLoop {
 public:
  // Where saves go. Both block until the write is done and throw UserError with the sentence to
  // show; anything else thrown is reported as kSaveFailedMessage.
  struct Writers {
    // Writes {"geminiApiKey", "geminiApiKeys"} as the vault's "gemini" section (the vault skips
    // an unchanged section itself).
    std::function<void(const Json& geminiSection)> writeGeminiSection;
    // Writes a snapshot of `data` as revision expectedRevision + 1 and returns that revision.
    // `changed` names the articles that may differ from the last snapshot this loop wrote, the
    // list otherwise the same (nullopt: the list was replaced), so the store need not compare
    // the others.
    std::function<std::uint64_t(const ProjectData& data, std::uint64_t expectedRevision, bool checkpoint,
                                const ChangedArticles& changed)>
        writeSnapshot;
  };

  // What changed, for the page's mirror. Each callback is optional.
  struct Listener {
    std::function<void(const project::Article&)> articleChanged;                 // one article edited
    std::function<void(const std::vector<project::Article>&)> articlesReplaced;  // the list as a whole
    std::function<void(const project::AppSettings&)> settingsChanged;
    std::function<void(const StatusReport&)> statusChanged;  // the reported status
  };

  enum class CloseDecision {
    kDestroyWindow,     // everything is saved
    kKeepOpen,          // the save failed; the status says why
    kAskToStopWriting,  // the AI is writing: nothing was done, the user is asked first
    kAlreadyHandling,   // an earlier close request is still being decided
  };

  enum class CloseIntent {
    kClose,                // the close button: never ends an AI run
    kStopWritingAndClose,  // the user chose to end the run: it is stopped first, then saved
  };

  // Milliseconds since the epoch, for updatedAt.
  using Clock = std::function<double()>;

  // `loaded` with the vault's keys laid over its settings; `loadedRevision` the store's newest.
  ProjectSaveLoop(ProjectData loaded, std::uint64_t loadedRevision, Writers writers, Listener listener = {},
                  Clock clock = {});
  // Runs the saves still queued, then stops the worker.
  ~ProjectSaveLoop();
  ProjectSaveLoop(const ProjectSaveLoop&) = delete;
  ProjectSaveLoop& operator=(const ProjectSaveLoop&) = delete;

  ProjectData data() const;
  std::vector<project::Article> articles() const;
  project::AppSettings settings() const;
  std::optional<project::Article> article(std::string_view id) const;

  // Merges `partial` (an object of Article members; null removes an optional member) into the
  // article with this id and stamps updatedAt = now. Returns the new article, or nullopt when
  // there is no such article (nothing happens). Throws UserError, changing nothing, when the
  // result would not be a valid article or `partial` names another id.
  std::optional<project::Article> updateArticle(const std::string& id, const Json& partial);
  // As updateArticle, but only while `stillCurrent` holds for the article as it is now. The test
  // and the merge happen under one lock, so no edit can land between them. nullopt when there
  // is no such article or the test fails (nothing happens).
  std::optional<project::Article> updateArticleIf(const std::string& id, const Json& partial,
                                                  const std::function<bool(const project::Article&)>& stillCurrent);
  // As updateArticleIf with the one member `content`, the body moved in as it is: the editor's
  // keystroke, without the whole article's trip through JSON. True when it landed.
  bool updateArticleContentIf(const std::string& id, std::string content,
                              const std::function<bool(const project::Article&)>& stillCurrent);
  // Puts `article` in place of the article with its id exactly as given, updatedAt included
  // (an undo), only while `stillCurrent` holds for the article as it is now; tested and put
  // under one lock. False, changing nothing, when there is no such article or the test fails.
  // Throws UserError, changing nothing, when `article` is not a valid article.
  bool putArticleIf(const project::Article& article, const std::function<bool(const project::Article&)>& stillCurrent);

  // Replace the article list: with a new list, or with what `change` makes of the current one
  // (runs under the lock: it must not call back into the loop). Throws UserError from the
  // article-list check, changing nothing.
  void setArticles(std::vector<project::Article> articles);
  void setArticles(const std::function<std::vector<project::Article>(const std::vector<project::Article>&)>& change);
  // Replace the settings, likewise. Throws UserError when they are not valid.
  void setSettings(project::AppSettings settings);
  void setSettings(const std::function<project::AppSettings(const project::AppSettings&)>& change);

  // Save the current data now. The future completes when that save has settled and throws
  // UserError with the failure sentence when it failed.
  std::shared_future<void> retry();
  // Save the current data as a checkpoint: a new snapshot marked so, even when nothing changed.
  std::shared_future<void> checkpoint();

  SaveStatus status() const;          // the reported status
  StatusReport statusReport() const;  // the same, with the change it is at
  // The number of the latest change of the data (0 for the loaded data); every report from now
  // on is at least at it.
  std::uint64_t changeCount() const;
  bool hasUnsavedChanges() const;

  // The AI-writing flag, with the way to end the run that raised it (`stop` must make the run
  // lower the flag soon, storing nothing).
  void setAiWriting(bool writing, std::function<void()> stop = {});
  bool aiWriting() const;

  // The window's close request. Blocks while it stops a run and saves (a change made
  // meanwhile included, so kDestroyWindow means nothing is left unsaved): call it off the UI
  // thread. The save status reports only what the save itself did.
  CloseDecision decideClose(CloseIntent intent = CloseIntent::kClose);

 private:
  struct Request {
    bool checkpoint = false;
    std::uint64_t version = 0;  // ignored for a checkpoint: it saves whatever is current
    std::promise<void> done;
  };

  std::shared_future<void> enqueue(bool checkpoint, std::uint64_t version);
  void runWorker();
  void runRequest(Request& request);
  // REQUIRES: mutex_ held. Starts a new version of the data and queues its save.
  void changed();
  // REQUIRES: mutex_ held; on the worker. Makes saving_ equal to current_, copying only the
  // articles changed since the last time.
  void catchUpSavingCopy(const ChangedArticles& unsaved);
  // REQUIRES: mutex_ held. Tells the listener when the reported status moved.
  void reportStatus();
  SaveStatus reportedStatusLocked() const;
  void failLocked(const std::string& sentence);

  const Writers writers_;
  const Listener listener_;
  const Clock clock_;

  mutable std::mutex mutex_;
  ProjectData current_;
  std::uint64_t currentVersion_ = 0;
  std::uint64_t lastSavedVersion_ = 0;
  std::uint64_t storedVersion_ = 0;  // the version the newest snapshot holds (its key pool may not be)
  std::uint64_t lastRevision_ = 0;
  // Articles changed since the last successful save; a save in flight has taken them, and a
  // failed one gives them back.
  ChangedArticles unsavedArticles_ = std::unordered_set<std::string>{};
  // The worker's copy of the data it saves, so that a save copies only what changed instead of
  // the whole library; touched only by the worker.
  ProjectData saving_;
  bool savingCopyValid_ = false;
  std::string internalStatus_ = "saved";
  std::string error_;
  SaveStatus lastReported_{"saved", ""};
  bool aiWriting_ = false;
  std::function<void()> stopWriting_;  // set while aiWriting_
  std::condition_variable writingEnded_;
  bool closing_ = false;

  std::condition_variable wake_;
  std::deque<Request> queue_;
  bool stopping_ = false;
  std::thread worker_;  // last: starts after everything above is ready
};

}  // namespace vellora::storage
