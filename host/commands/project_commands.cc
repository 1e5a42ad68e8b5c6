// The stored project as the page reaches it: the start-up sequence and its recovery dump, the
// page's mirror (edits go in as changed fields only, changes come out as events naming what
// changed), checkpoints and retries, the save history, backups, and the close guard.
//
// The ProjectSaveLoop exists once start-up has succeeded; it is then also in
// HostServices::project (set on the main thread before the start-up reply goes out). Edits run
// on the main thread, in the order the page sent them; anything that waits for the disk runs
// in the background.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "background_reply.h"
#include "command_table.h"
#include "host_services.h"
#include "main_thread.h"
#include "storage/backup_file.h"
#include "storage/download_file.h"
#include "storage/page_settings.h"
#include "storage/project_save_loop.h"
#include "storage/sqlite_project_store.h"
#include "storage/startup_sequence.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::host {
namespace {

using storage::ProjectSaveLoop;

constexpr const char* kProjectNotReadyMessage = "Dữ liệu chưa được mở.";
constexpr const char* kHistoryUnreadableMessage = "Không thể đọc lịch sử lưu.";
constexpr const char* kVersionBackupFailedMessage =
    "Chưa thể lưu dự phòng bản hiện tại. Chưa khôi phục; hãy tải bản sao lưu và thử lại.";

double nowMs() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

Json statusJson(const storage::SaveStatus& status) {
  return {{"status", status.status}, {"error", status.error}};
}

// Every missing folder on the way, each only for its owner (the vault makes the same folder
// the same way; the database is opened before the vault first writes).
void ensurePrivateFolder(const std::filesystem::path& folder) {
  std::filesystem::path current;
  for (const auto& part : folder) {
    current /= part;
    if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
      throw UserError(storage::kUnreadableDataMessage);
    }
  }
}

// What the project commands share.
class ProjectHost {
 public:
  explicit ProjectHost(HostServices& services) : services_(services) {}

  std::shared_ptr<ProjectSaveLoop> loop() const {
    std::lock_guard lock(mutex_);
    return loop_;
  }
  std::shared_ptr<ProjectSaveLoop> requireLoop() const {
    auto l = loop();
    if (!l) throw UserError(kProjectNotReadyMessage);
    return l;
  }

  std::shared_ptr<storage::ProjectStore> store() {
    std::lock_guard lock(mutex_);
    if (!store_) {
      ensurePrivateFolder(services_.dataDir);
      store_ = std::make_shared<storage::SqliteProjectStore>(services_.dataDir /
                                                             storage::kProjectDatabaseFileName);
    }
    return store_;
  }

  // Runs the start-up sequence, or, when an earlier run has already opened the project (the
  // page was reloaded), answers with the project as it is now: it may hold unsaved edits.
  Json startUp(const std::map<std::string, std::string>& legacyStorage) {
    std::lock_guard running(startupMutex_);
    if (auto existing = loop()) return mirror(*existing, {});

    if (!services_.credentials) throw UserError(storage::kStartupFailedMessage);
    auto projectStore = store();
    storage::StartupResult result = storage::runStartupSequence(
        *services_.credentials, *projectStore, legacyStorage, nowMs());
    recovered_ = result.loaded.recovered;

    auto created = std::make_shared<ProjectSaveLoop>(
        std::move(result.loaded.data), static_cast<std::uint64_t>(result.loaded.revision),
        writersFor(services_.credentials, projectStore), listener());
    {
      std::lock_guard lock(mutex_);
      loop_ = created;
    }
    // Posted before the reply, so every later command finds it.
    postToMainThread([&services = services_, created] { services.project = created; });
    return mirror(*created, result.localStorage);
  }

 private:
  static ProjectSaveLoop::Writers writersFor(std::shared_ptr<vault::CredentialStore> credentials,
                                             std::shared_ptr<storage::ProjectStore> projectStore) {
    return {
        [credentials](const Json& section) { credentials->save("gemini", section).get(); },
        [projectStore](const storage::ProjectData& data, std::uint64_t expected, bool checkpoint,
                       const storage::ChangedArticles& changed) {
          const storage::SnapshotInfo written = projectStore->save(
              data, static_cast<std::int64_t>(expected),
              checkpoint ? storage::SaveKind::Checkpoint : storage::SaveKind::Change, changed);
          return static_cast<std::uint64_t>(written.revision);
        },
    };
  }

  ProjectSaveLoop::Listener listener() {
    auto emit = services_.emitEvent;
    return {
        [emit](const storage::Article& article) { emit("project-article", {{"article", article}}); },
        [emit](const std::vector<storage::Article>& articles) {
          emit("project-articles", {{"articles", storage::articleListToJson(articles)}});
        },
        [emit](const storage::AppSettings& settings) {
          emit("project-settings", {{"settings", storage::settingsForPage(settings)}});
        },
        [emit](const storage::SaveStatus& status) { emit("save-status", statusJson(status)); },
    };
  }

  Json mirror(const ProjectSaveLoop& project, const storage::LocalStorageInstructions& local) const {
    const storage::ProjectData data = project.data();
    Json rewrite = Json::object();
    if (local.rewriteSettings) rewrite[storage::kLegacySettingsKey] = *local.rewriteSettings;
    return {
        {"articles", storage::articleListToJson(data.articles)},
        {"settings", storage::settingsForPage(data.settings)},
        {"recovered", recovered_},
        {"saveStatus", statusJson(project.status())},
        {"localStorage", {{"rewrite", std::move(rewrite)}, {"remove", local.remove}}},
    };
  }

  HostServices& services_;
  mutable std::mutex mutex_;
  std::shared_ptr<storage::SqliteProjectStore> store_;
  std::shared_ptr<ProjectSaveLoop> loop_;
  std::mutex startupMutex_;
  bool recovered_ = false;
};

// Storage commands answer a failure without a sentence with the save sentence.
template <typename Work>
void inBackground(HostServices& services, CommandReply reply, Work work,
                  std::string fallback = storage::kSaveFailedMessage) {
  answerInBackground(services, std::move(reply), std::move(work), std::move(fallback));
}

std::optional<std::string> requireString(const Json& args, const char* name) {
  if (!args.contains(name) || !args[name].is_string()) return std::string("`") + name + "` must be text";
  return std::nullopt;
}

// The file's articles, or UserError("Không thể nhập dữ liệu: " + why).
std::vector<storage::Article> parsedBackup(const std::string& text) {
  storage::ParsedBackup parsed = storage::parseBackup(text);
  if (!parsed.articles) throw UserError(std::string(storage::kImportFailedPrefix) + parsed.error);
  return std::move(*parsed.articles);
}

// Waits for a queued save in the background and answers with the status after it.
void answerWhenSettled(HostServices& services, CommandReply reply,
                       std::shared_ptr<ProjectSaveLoop> project, std::shared_future<void> done) {
  inBackground(services, std::move(reply), [project, done] {
    done.get();
    return statusJson(project->status());
  });
}

}  // namespace

void registerProjectCommands(CommandTable& table, HostServices& services) {
  auto host = std::make_shared<ProjectHost>(services);
  HostServices* const svc = &services;

  table.add("startup_run",
            {[](const Json& args) -> std::optional<std::string> {
               const Json legacy = args.value("legacy", Json::object());
               if (!legacy.is_object()) return "`legacy` must be an object";
               for (const auto& [key, text] : legacy.items()) {
                 if (!text.is_string()) return "`legacy." + key + "` must be text";
               }
               return std::nullopt;
             },
             [host, svc](const Json& args, CommandReply reply) {
               std::map<std::string, std::string> legacy;
               const Json given = args.value("legacy", Json::object());
               for (const auto& [key, text] : given.items()) {
                 legacy[key] = text.get<std::string>();
               }
               svc->runInBackground([host, reply, legacy = std::move(legacy)] {
                 try {
                   reply.resolve(host->startUp(legacy));
                 } catch (...) {
                   reply.reject(storage::startupFailureSentence(std::current_exception()));
                 }
               });
             }});

  table.add("startup_recovery_dump",
            {[](const Json& args) -> std::optional<std::string> {
               if (args.contains("legacyArticles") && !args["legacyArticles"].is_string() &&
                   !args["legacyArticles"].is_null()) {
                 return "`legacyArticles` must be text or null";
               }
               return std::nullopt;
             },
             [host, svc](const Json& args, CommandReply reply) {
               std::optional<std::string> legacy;
               if (args.contains("legacyArticles") && args["legacyArticles"].is_string()) {
                 legacy = args["legacyArticles"].get<std::string>();
               }
               inBackground(
                   *svc, std::move(reply),
                   [host, svc, legacy] {
                     try {
                       const Json dump = storage::recoveryDump(*host->store(), legacy);
                       const auto written = storage::saveNewDownload(
                           svc->downloadsDir, "vellora-recovery-data", ".json",
                           dump.dump(2, ' ', false, Json::error_handler_t::replace));
                       return Json{{"fileName", written.filename().string()}};
                     } catch (...) {
                       throw UserError(storage::kRecoveryDumpFailedMessage);
                     }
                   },
                   storage::kRecoveryDumpFailedMessage);
             }});

  table.add("project_update_article",
            {[](const Json& args) -> std::optional<std::string> {
               if (auto bad = requireString(args, "id")) return bad;
               if (!args.contains("changes") || !args["changes"].is_object()) {
                 return "`changes` must be an object";
               }
               return std::nullopt;
             },
             [host](const Json& args, CommandReply reply) {
               // On the main thread, so edits apply in the order the page made them.
               const auto updated = host->requireLoop()->updateArticle(
                   args["id"].get<std::string>(), args["changes"]);
               reply.resolve(updated ? Json(*updated) : Json(nullptr));
             }});

  table.add("project_set_settings",
            {[](const Json& args) -> std::optional<std::string> {
               if (!args.contains("settings") || !args["settings"].is_object()) {
                 return "`settings` must be an object";
               }
               return std::nullopt;
             },
             [host](const Json& args, CommandReply reply) {
               auto project = host->requireLoop();
               storage::AppSettings next;
               project->setSettings([&](const storage::AppSettings& current) {
                 next = storage::settingsFromPage(args["settings"], current);
                 return next;
               });
               reply.resolve(storage::settingsForPage(next));
             }});

  table.add("project_checkpoint", {{}, [host, svc](const Json&, CommandReply reply) {
                                     auto project = host->requireLoop();
                                     answerWhenSettled(*svc, std::move(reply), project,
                                                       project->checkpoint());
                                   }});

  table.add("project_retry", {{}, [host, svc](const Json&, CommandReply reply) {
                                auto project = host->requireLoop();
                                answerWhenSettled(*svc, std::move(reply), project, project->retry());
                              }});

  table.add("project_history", {{}, [host, svc](const Json&, CommandReply reply) {
                                  inBackground(
                                      *svc, std::move(reply),
                                      [host] {
                                        Json rows = Json::array();
                                        for (const auto& info : host->store()->history()) {
                                          rows.push_back({{"revision", info.revision},
                                                          {"savedAt", info.savedAt},
                                                          {"articleCount", info.articleCount},
                                                          {"checkpoint", info.checkpoint}});
                                        }
                                        return rows;
                                      },
                                      kHistoryUnreadableMessage);
                                }});

  table.add("project_restore_version",
            {[](const Json& args) -> std::optional<std::string> {
               if (!args.contains("revision") || !args["revision"].is_number_integer() ||
                   args["revision"].get<std::int64_t>() < 1) {
                 return "`revision` must be a positive integer";
               }
               return std::nullopt;
             },
             [host, svc](const Json& args, CommandReply reply) {
               auto project = host->requireLoop();
               const auto revision = args["revision"].get<std::int64_t>();
               inBackground(*svc, std::move(reply), [host, project, revision] {
                 try {
                   project->checkpoint().get();
                 } catch (const UserError&) {
                   throw UserError(kVersionBackupFailedMessage);
                 }
                 // Only the articles come back; the settings stay as they are.
                 storage::ProjectSnapshot version = host->store()->snapshot(revision);
                 const Json activeId =
                     version.data.articles.empty() ? Json(nullptr) : Json(version.data.articles[0].id);
                 project->setArticles(std::move(version.data.articles));
                 return Json{{"activeArticleId", activeId}};
               });
             }});

  table.add("project_export_backup", {{}, [host, svc](const Json&, CommandReply reply) {
                                        auto project = host->requireLoop();
                                        inBackground(
                                            *svc, std::move(reply),
                                            [project, svc] {
                                              const auto written = storage::exportBackup(
                                                  project->articles(), svc->downloadsDir, nowMs());
                                              return Json{{"fileName", written.filename().string()}};
                                            },
                                            storage::kDownloadFailedMessage);
                                      }});

  // Step one of a restore: the page asks the user with the number of articles in the file.
  table.add("project_read_backup",
            {[](const Json& args) { return requireString(args, "text"); },
             [svc](const Json& args, CommandReply reply) {
               inBackground(*svc, std::move(reply), [text = args["text"].get<std::string>()] {
                 return Json{{"count", parsedBackup(text).size()}};
               });
             }});

  table.add("project_restore_backup",
            {[](const Json& args) { return requireString(args, "text"); },
             [host, svc](const Json& args, CommandReply reply) {
               auto project = host->requireLoop();
               inBackground(*svc, std::move(reply),
                            [project, text = args["text"].get<std::string>()] {
                              const std::vector<storage::Article> fromFile = parsedBackup(text);
                              std::size_t count = 0;
                              // The merge runs on the library as it is at that moment.
                              project->setArticles([&](const std::vector<storage::Article>& library) {
                                storage::RestoredLibrary restored =
                                    storage::restoreBackup(library, fromFile);
                                count = restored.fileArticleCount;
                                return std::move(restored.articles);
                              });
                              return Json{{"count", count}};
                            });
             }});

  // The window's close request, after the page has cancelled the default close: destroy
  // only once everything is saved; never while the AI writes.
  table.add("project_close_request", {{}, [host, svc](const Json&, CommandReply reply) {
                                        auto project = host->loop();
                                        if (!project) {
                                          reply.resolve({{"destroy", true}});
                                          return;
                                        }
                                        inBackground(*svc, std::move(reply), [project] {
                                          const auto decision = project->decideClose();
                                          return Json{{"destroy", decision ==
                                                                      ProjectSaveLoop::CloseDecision::kDestroyWindow}};
                                        });
                                      }});
}

VELLORA_HOST_COMMANDS(20, registerProjectCommands);

}  // namespace vellora::host
