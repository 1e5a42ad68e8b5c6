/*
 * Opens the stored project and hands out the loop that edits go through. startUp() gets the store,
 * runs the start-up sequence over vault and store, and passes the loaded data to open(), which
 * builds the loop, runs the open hooks and only then publishes the loop with its replacement undo.
 * mutex_ guards those two pointers, the store and the recovered flag, while startupMutex_ spans a
 * whole start-up. Observers and hooks are kept without a lock, so they have to be added before
 * opening.
 */
#include "project_session.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "page_view/settings_view.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::host {
namespace {

using storage::ProjectSaveLoop;

// Every missing folder on the way, each only for its owner (the vault makes the same folder
// the same way; the database may be opened before the vault first writes).
void ensurePrivateFolder(const std::filesystem::path& folder) {
  // The path grows one part at a time: for /a/b the calls are for /, /a and /a/b. EEXIST counts as
  // success, so a folder already there keeps its mode.
  std::filesystem::path current;
  for (const auto& part : folder) {
    current /= part;
    if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
      throw UserError(storage::kUnreadableDataMessage);
    }
  }
}

ProjectSaveLoop::Writers writersFor(std::shared_ptr<vault::CredentialStore> credentials,
                                    std::shared_ptr<storage::ProjectStore> store) {
  // Both writers share ownership of what they write to, so the loop can outlive this session.
  return {
      [credentials](const Json& section) { credentials->save("gemini", section).get(); },
      [store](const storage::ProjectData& data, std::uint64_t expected, bool checkpoint,
              const storage::ChangedArticles& changed) {
        // The loop counts revisions unsigned and the store takes them signed, hence the casts. The
        // answer is the revision the store reports, not `expected` plus one.
        const storage::SnapshotInfo written =
            store->save(data, static_cast<std::int64_t>(expected),
                        checkpoint ? storage::SaveKind::Checkpoint : storage::SaveKind::Change, changed);
        return static_cast<std::uint64_t>(written.revision);
      },
  };
}

}  // namespace

Json saveStatusJson(const storage::StatusReport& report) {
  return {{"status", report.status.status}, {"error", report.status.error}, {"change", report.change}};
}

ProjectSession::ProjectSession(std::filesystem::path dataDir, std::shared_ptr<vault::CredentialStore> credentials,
                               page_view::KeyRestLookup restingUntil)
    : dataDir_(std::move(dataDir)), credentials_(std::move(credentials)), restingUntil_(std::move(restingUntil)) {}

void ProjectSession::observe(ProjectSaveLoop::Listener observer) { observers_.push_back(std::move(observer)); }

void ProjectSession::onOpen(std::function<void(const ProjectSaveLoop&)> opened) {
  openHooks_.push_back(std::move(opened));
}

// The copied pointer keeps the caller's loop alive even if open() replaces it meanwhile.
std::shared_ptr<ProjectSaveLoop> ProjectSession::loop() const {
  std::lock_guard lock(mutex_);
  return loop_;
}

std::shared_ptr<ProjectSaveLoop> ProjectSession::requireOpen() const {
  auto open = loop();
  if (!open) throw UserError(kProjectNotOpenMessage);
  return open;
}

std::shared_ptr<storage::ReplacementUndo> ProjectSession::requireReplacements() const {
  std::lock_guard lock(mutex_);
  if (!replacements_) throw UserError(kProjectNotOpenMessage);
  return replacements_;
}

std::string ProjectSession::interfaceLanguage() const {
  const auto open = loop();
  return open ? open->settings().language : "vi";
}

std::shared_ptr<storage::ProjectStore> ProjectSession::store() {
  std::lock_guard lock(mutex_);
  // Made under the lock, so two first callers cannot both open the database. If the folder or the
  // database fails, store_ stays null and the next call tries again.
  if (!store_) {
    ensurePrivateFolder(dataDir_);
    store_ = std::make_shared<storage::SqliteProjectStore>(dataDir_ / storage::kProjectDatabaseFileName);
  }
  return store_;
}

Json ProjectSession::startUp(const std::map<std::string, std::string>& legacyStorage, double nowMs) {
  // A second caller waits here, then finds the loop and returns early instead of loading twice.
  // mutex_ cannot serve for this: loop(), store() and open() lock it themselves, and it is not
  // recursive.
  std::lock_guard running(startupMutex_);
  if (auto existing = loop()) return startupPayload(*existing, {});

  if (!credentials_) throw UserError(storage::kStartupFailedMessage);
  auto projectStore = store();
  // If this throws, loop_ is still null, so a later startUp() runs the sequence again on the store
  // already opened.
  storage::StartupResult result = storage::runStartupSequence(*credentials_, *projectStore, legacyStorage, nowMs);
  {
    std::lock_guard lock(mutex_);
    // Kept in a member because the payload of a later reload reports it too, when `result` is
    // gone.
    recovered_ = result.loaded.recovered;
  }
  auto opened = open(std::move(result.loaded.data), static_cast<std::uint64_t>(result.loaded.revision),
                     writersFor(credentials_, projectStore));
  return startupPayload(*opened, result.localStorage);
}

std::shared_ptr<ProjectSaveLoop> ProjectSession::open(storage::ProjectData loaded, std::uint64_t revision,
                                                      ProjectSaveLoop::Writers writers) {
  auto opened = std::make_shared<ProjectSaveLoop>(std::move(loaded), revision, std::move(writers), combinedListener());
  // Runs without mutex_ held, so a hook may call loop() without a deadlock. A hook that throws
  // leaves the new loop unpublished.
  for (const auto& hook : openHooks_) hook(*opened);
  auto replacements = std::make_shared<storage::ReplacementUndo>(opened);
  // One lock for both pointers: nobody can get the new loop and then the previous loop's
  // replacements.
  std::lock_guard lock(mutex_);
  loop_ = opened;
  replacements_ = std::move(replacements);
  return opened;
}

ProjectSaveLoop::Listener ProjectSession::combinedListener() const {
  // Each callback captures its own copy of the list, so the loop never refers back to the session,
  // and an observer added later is not heard on this loop. Unset callbacks are skipped below,
  // since calling an empty std::function throws.
  const auto observers = observers_;
  return {
      [observers](const project::Article& article) {
        for (const auto& o : observers) {
          if (o.articleChanged) o.articleChanged(article);
        }
      },
      [observers](const std::vector<project::Article>& articles) {
        for (const auto& o : observers) {
          if (o.articlesReplaced) o.articlesReplaced(articles);
        }
      },
      [observers](const project::AppSettings& settings) {
        for (const auto& o : observers) {
          if (o.settingsChanged) o.settingsChanged(settings);
        }
      },
      [observers](const storage::StatusReport& status) {
        for (const auto& o : observers) {
          if (o.statusChanged) o.statusChanged(status);
        }
      },
  };
}

Json ProjectSession::startupPayload(const ProjectSaveLoop& loop, const storage::LocalStorageInstructions& local) const {
  // One copy, so the articles and settings in the payload belong to the same state.
  const storage::ProjectData data = loop.data();
  Json rewrite = Json::object();
  if (local.rewriteSettings) rewrite[storage::kLegacySettingsKey] = *local.rewriteSettings;
  bool recovered = false;
  {
    std::lock_guard lock(mutex_);
    recovered = recovered_;
  }
  return {
      {"articles", project::articleListToJson(data.articles)},
      {"settings", page_view::settingsForPage(data.settings, restingUntil_)},
      {"recovered", recovered},
      {"saveStatus", saveStatusJson(loop.statusReport())},
      {"localStorage", {{"rewrite", std::move(rewrite)}, {"remove", local.remove}}},
  };
}

}  // namespace vellora::host
