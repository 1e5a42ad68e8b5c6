// The stored project as the host holds it: the snapshot database (opened on first use), the
// start-up sequence that opens the project, and, once that has succeeded, the ProjectSaveLoop
// every command edits through.
//
// Until start-up has succeeded there is no loop: requireOpen() refuses with
// kProjectNotOpenMessage, the one sentence every command gives then. A page reload runs
// start-up again and gets the project as it is in memory (unsaved edits included).
//
// Observers (the page's mirror, the editor) hear every change through a
// ProjectSaveLoop::Listener; add them before start-up. Thread-safe.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "page_view/settings_view.h"
#include "project/article.h"
#include "storage/project_save_loop.h"
#include "storage/replacement_undo.h"
#include "storage/sqlite_project_store.h"
#include "storage/startup_sequence.h"
#include "text/json.h"

namespace vellora::vault {
class CredentialStore;
}

namespace vellora::host {

inline constexpr const char* kProjectNotOpenMessage = "Dữ liệu chưa được mở.";
using project::kArticleMissingMessage;

class ProjectSession {
 public:
  // `dataDir` holds the database; `credentials` receives the key pool of every save;
  // `restingUntil` marks the resting keys in the settings of the start-up payload.
  ProjectSession(std::filesystem::path dataDir, std::shared_ptr<vault::CredentialStore> credentials,
                 page_view::KeyRestLookup restingUntil = {});
  ProjectSession(const ProjectSession&) = delete;
  ProjectSession& operator=(const ProjectSession&) = delete;

  // REQUIRES: called before open() / startUp(). Callbacks run as the loop's listener does
  // (under its lock: they must not call back into the loop).
  void observe(storage::ProjectSaveLoop::Listener observer);
  // REQUIRES: likewise. Called with each newly opened loop before any command can reach it, so
  // an observer can take the data it starts from.
  void onOpen(std::function<void(const storage::ProjectSaveLoop&)> opened);

  // The loop once the project is open, else null.
  std::shared_ptr<storage::ProjectSaveLoop> loop() const;
  // The loop, or throws UserError(kProjectNotOpenMessage).
  std::shared_ptr<storage::ProjectSaveLoop> requireOpen() const;
  // Replacements from outside the editor on the open loop (checkpointed, undoable), or throws
  // UserError(kProjectNotOpenMessage).
  std::shared_ptr<storage::ReplacementUndo> requireReplacements() const;

  // The settings' language ("vi" or "en"), or "vi" while the project is not open.
  std::string interfaceLanguage() const;

  // The snapshot database, opened on first use (its folder made private first). Throws
  // UserError when it cannot be opened.
  std::shared_ptr<storage::ProjectStore> store();

  // Runs the start-up sequence (the first time, or again after a failure) and opens the
  // project on its result; `legacyStorage` as storage::runStartupSequence takes it. Answers the
  // page's start-up payload. Throws what the sequence throws.
  Json startUp(const std::map<std::string, std::string>& legacyStorage, double nowMs);

  // Opens the project on data already loaded, saving through `writers` (start-up passes the
  // database and the vault). Returns the new loop.
  std::shared_ptr<storage::ProjectSaveLoop> open(storage::ProjectData loaded, std::uint64_t revision,
                                                 storage::ProjectSaveLoop::Writers writers);

 private:
  storage::ProjectSaveLoop::Listener combinedListener() const;
  Json startupPayload(const storage::ProjectSaveLoop& loop, const storage::LocalStorageInstructions& local) const;

  const std::filesystem::path dataDir_;
  const std::shared_ptr<vault::CredentialStore> credentials_;
  const page_view::KeyRestLookup restingUntil_;
  std::vector<storage::ProjectSaveLoop::Listener> observers_;
  std::vector<std::function<void(const storage::ProjectSaveLoop&)>> openHooks_;

  mutable std::mutex mutex_;
  std::shared_ptr<storage::SqliteProjectStore> store_;
  std::shared_ptr<storage::ProjectSaveLoop> loop_;
  std::shared_ptr<storage::ReplacementUndo> replacements_;
  bool recovered_ = false;
  std::mutex startupMutex_;  // one start-up at a time
};

// {"status", "error", "change"} as the page reads a save status.
Json saveStatusJson(const storage::StatusReport& report);

}  // namespace vellora::host
