// The stored project as the page reaches it: the start-up sequence and its recovery dump, the
// page's mirror (edits go in as changed fields only, changes come out as events naming what
// changed: an article the page already holds as its changed members and a splice of its body,
// and project_article for a page that lost step), checkpoints and retries, the save history,
// backups, the reset to the sample article, and the close guard.
//
// The project is open (HostServices::project) once start-up has succeeded, before its reply
// goes out. Edits run on the main thread, in the order the page sent them; anything that waits
// for the disk runs in the background.
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ai/daily_quota.h"
#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "content/utf8_text.h"
#include "host_services.h"
#include "page_view/settings_view.h"
#include "project/article.h"
#include "project_session.h"
#include "storage/backup_file.h"
#include "storage/download_file.h"
#include "storage/project_save_loop.h"
#include "storage/save_history.h"
#include "storage/startup_sequence.h"
#include "text/user_error.h"

namespace vellora::host {
namespace {

using storage::ProjectSaveLoop;

// The sentence for a history read that fails without one of its own; project_history passes it in
// place of the default save sentence.
constexpr const char* kHistoryUnreadableMessage = "Không thể đọc lịch sử lưu.";
// Thrown when the checkpoint before a reset fails. The articles are replaced only after that
// checkpoint, so the library is still as it was when the user reads this.
constexpr const char* kResetBackupFailedMessage =
    "Chưa thể lưu bản dự phòng. Hãy tải bản sao lưu trước khi đặt lại dữ liệu.";
constexpr const char* kVersionBackupFailedMessage =
    "Chưa thể lưu dự phòng bản hiện tại. Chưa khôi phục; hãy tải bản sao lưu và thử lại.";

double nowMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// What the page was last told of one article, so that the next change of it goes out as the
// members that changed and a splice of the body: a keystroke in a long article sends its
// letter, not the article. The page checks that it holds what the change starts from (the
// time stamp and the body's length) and asks for the article otherwise. Another article, or
// the first change after the whole list went out, is sent whole. Thread-safe.
class ArticleChanges {
 public:
  // The event for `article` as it now stands, and what the page then holds of it.
  std::pair<const char*, Json> eventFor(const project::Article& article) {
    std::lock_guard lock(mutex_);
    Json members = membersOf(article);
    if (!sent_ || sent_->id != article.id) {
      sent_ = Sent{article.id, members, article.content, content::utf8::utf16Units(article.content)};
      return {"project-article", {{"article", article}}};
    }
    Json changes = Json::object();
    for (const auto& [key, value] : members.items()) {
      if (!sent_->members.contains(key) || sent_->members[key] != value) changes[key] = value;
    }
    for (const auto& [key, value] : sent_->members.items()) {
      if (!members.contains(key)) changes[key] = nullptr;
    }
    Json payload = {{"id", article.id},
                    {"base", {{"updatedAt", sent_->members["updatedAt"]}, {"length", sent_->contentUnits}}},
                    {"changes", std::move(changes)}};
    if (article.content != sent_->content) {
      const std::string_view before = sent_->content, after = article.content;
      const std::size_t shorter = std::min(before.size(), after.size());
      std::size_t prefix = 0;
      while (prefix + 16 <= shorter && before.substr(prefix, 16) == after.substr(prefix, 16)) prefix += 16;
      while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
      std::size_t suffix = 0;
      const auto tail = [](std::string_view s, std::size_t end, std::size_t n) {
        return s.substr(s.size() - end - n, n);
      };
      while (suffix + 16 <= shorter - prefix && tail(before, suffix, 16) == tail(after, suffix, 16)) suffix += 16;
      while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
      // Cut at characters, not inside them, in both texts.
      const auto inside = [](std::string_view s, std::size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
      };
      while (prefix > 0 && (inside(before, prefix) || inside(after, prefix))) --prefix;
      while (suffix > 0 && (inside(before, before.size() - suffix) || inside(after, after.size() - suffix))) --suffix;
      const std::string_view removed = before.substr(prefix, before.size() - suffix - prefix);
      const std::string_view inserted = after.substr(prefix, after.size() - suffix - prefix);
      const std::size_t removedUnits = content::utf8::utf16Units(removed);
      payload["content"] = {
          {"at", content::utf8::utf16Units(before.substr(0, prefix))}, {"remove", removedUnits}, {"insert", inserted}};
      sent_->contentUnits = sent_->contentUnits - removedUnits + content::utf8::utf16Units(inserted);
      sent_->content = article.content;
    }
    sent_->members = std::move(members);
    return {"project-article-changes", std::move(payload)};
  }

  // The page holds the whole list as it now stands.
  void forget() {
    std::lock_guard lock(mutex_);
    sent_.reset();
  }

 private:
  // The article's members but its body.
  static Json membersOf(const project::Article& article) {
    project::Article rest = article;
    rest.content.clear();
    Json members = rest;
    members.erase("content");
    return members;
  }

  struct Sent {
    std::string id;
    Json members;
    std::string content;
    std::size_t contentUnits = 0;  // UTF-16, as the page counts
  };
  std::mutex mutex_;
  std::optional<Sent> sent_;
};

// The page's mirror of the project: every change goes out as an event naming what changed.
ProjectSaveLoop::Listener pageMirror(const HostServices& services) {
  auto emit = services.emitEvent;
  std::shared_ptr<const ai::DailyQuotaBook> quota = services.dailyQuota;
  auto changes = std::make_shared<ArticleChanges>();
  return {
      [emit, changes](const project::Article& article) {
        auto [name, payload] = changes->eventFor(article);
        emit(name, payload);
      },
      [emit, changes](const std::vector<project::Article>& articles) {
        changes->forget();
        emit("project-articles", {{"articles", project::articleListToJson(articles)}});
      },
      [emit, quota](const project::AppSettings& settings) {
        emit("project-settings", {{"settings", page_view::settingsForPage(settings, quota)}});
      },
      [emit](const storage::StatusReport& status) { emit("save-status", saveStatusJson(status)); },
  };
}

// Storage commands answer a failure without a sentence with the save sentence.
template <typename Work>
void inBackground(HostServices& services, CommandReply reply, Work work,
                  std::string fallback = storage::kSaveFailedMessage) {
  // `work` runs after the command handler has returned, so it must own what it uses: capture by
  // value, never a reference to `args` or to a handler's local.
  answerInBackground(services, std::move(reply), std::move(work), std::move(fallback));
}

// The file's articles, or UserError("Không thể nhập dữ liệu: " + why).
std::vector<project::Article> parsedBackup(const std::string& text) {
  // parseBackup reports a bad file in its result, with `articles` empty and `error` saying why.
  // Turning that into a UserError here gives the reading and the restoring command the same
  // refusal.
  storage::ParsedBackup parsed = storage::parseBackup(text);
  if (!parsed.articles) throw UserError(std::string(storage::kImportFailedPrefix) + parsed.error);
  return std::move(*parsed.articles);
}

// Waits for a queued save in the background and answers with the status after it.
void answerWhenSettled(HostServices& services, CommandReply reply, std::shared_ptr<ProjectSaveLoop> project,
                       std::shared_future<void> done) {
  inBackground(services, std::move(reply), [project, done] {
    done.get();
    return saveStatusJson(project->statusReport());
  });
}

// What every handler here works with.
struct ProjectCommands {
  HostServices* services;
  std::shared_ptr<ProjectSession> session;
};

std::optional<std::string> checkLegacy(const Json& args) {
  const Json legacy = args.value("legacy", Json::object());
  if (!legacy.is_object()) return "`legacy` must be an object";
  for (const auto& [key, text] : legacy.items()) {
    if (!text.is_string()) return "`legacy." + key + "` must be text";
  }
  return std::nullopt;
}

void startupRun(const ProjectCommands& c, const Json& args, CommandReply reply) {
  std::map<std::string, std::string> legacy;
  const Json given = args.value("legacy", Json::object());
  for (const auto& [key, text] : given.items()) legacy[key] = text.get<std::string>();
  c.services->runInBackground([session = c.session, reply, legacy = std::move(legacy)] {
    try {
      reply.resolve(session->startUp(legacy, nowMs()));
    } catch (...) {
      reply.reject(storage::startupFailureSentence(std::current_exception()));
    }
  });
}

std::optional<std::string> checkLegacyArticles(const Json& args) {
  if (args.contains("legacyArticles") && !args["legacyArticles"].is_string() && !args["legacyArticles"].is_null()) {
    return "`legacyArticles` must be text or null";
  }
  return std::nullopt;
}

void startupRecoveryDump(const ProjectCommands& c, const Json& args, CommandReply reply) {
  std::optional<std::string> legacy;
  if (args.contains("legacyArticles") && args["legacyArticles"].is_string()) {
    legacy = args["legacyArticles"].get<std::string>();
  }
  inBackground(
      *c.services, std::move(reply),
      [session = c.session, svc = c.services, legacy] {
        try {
          const Json dump = storage::recoveryDump(*session->store(), legacy);
          const auto written = storage::saveNewDownload(svc->downloadsDir, "vellora-recovery-data", ".json",
                                                        dump.dump(2, ' ', false, Json::error_handler_t::replace));
          return Json{{"fileName", written.filename().string()}};
        } catch (...) {
          throw UserError(storage::kRecoveryDumpFailedMessage);
        }
      },
      storage::kRecoveryDumpFailedMessage);
}

// On the main thread, so edits apply in the order the page made them.
void updateArticle(const ProjectCommands& c, const Json& args, CommandReply reply) {
  const auto updated = c.session->requireOpen()->updateArticle(args["id"].get<std::string>(), args["changes"]);
  reply.resolve(updated ? Json(*updated) : Json(nullptr));
}

// The whole article, for a page whose copy no longer matches a change it was sent.
void article(const ProjectCommands& c, const Json& args, CommandReply reply) {
  const auto found = c.session->requireOpen()->article(args["id"].get<std::string>());
  reply.resolve({{"article", found ? Json(*found) : Json(nullptr)}});
}

void setSettings(const ProjectCommands& c, const Json& args, CommandReply reply) {
  auto project = c.session->requireOpen();
  project::AppSettings next;
  project->setSettings([&](const project::AppSettings& current) {
    next = page_view::settingsFromPage(args["settings"], current);
    return next;
  });
  reply.resolve(page_view::settingsForPage(next, c.services->dailyQuota));
}

void checkpoint(const ProjectCommands& c, const Json&, CommandReply reply) {
  auto project = c.session->requireOpen();
  answerWhenSettled(*c.services, std::move(reply), project, project->checkpoint());
}

void retry(const ProjectCommands& c, const Json&, CommandReply reply) {
  auto project = c.session->requireOpen();
  answerWhenSettled(*c.services, std::move(reply), project, project->retry());
}

void history(const ProjectCommands& c, const Json&, CommandReply reply) {
  inBackground(
      *c.services, std::move(reply), [session = c.session] { return storage::saveHistoryRows(*session->store()); },
      kHistoryUnreadableMessage);
}

std::optional<std::string> checkRevision(const Json& args) {
  if (!args.contains("revision") || !args["revision"].is_number_integer() || args["revision"].get<std::int64_t>() < 1) {
    return "`revision` must be a positive integer";
  }
  return std::nullopt;
}

// Only the articles come back; the settings stay as they are.
void restoreVersion(const ProjectCommands& c, const Json& args, CommandReply reply) {
  auto replacements = c.session->requireReplacements();
  const auto revision = args["revision"].get<std::int64_t>();
  inBackground(*c.services, std::move(reply), [session = c.session, replacements, revision] {
    storage::ProjectSnapshot version = session->store()->snapshot(revision);
    const Json activeId = version.data.articles.empty() ? Json(nullptr) : Json(version.data.articles[0].id);
    const std::uint64_t undoId = replacements->replaceLibrary(
        [&](const std::vector<project::Article>&) { return version.data.articles; }, kVersionBackupFailedMessage);
    return Json{{"activeArticleId", activeId}, {"undoId", undoId}};
  });
}

std::optional<std::string> checkUndoId(const Json& args) {
  if (!args.contains("undoId") || !args["undoId"].is_number_unsigned()) return "`undoId` must be a whole number";
  return std::nullopt;
}

// Puts back what the latest replacement from outside the editor replaced (an applied rewrite,
// an outline run, a restored version): {articleId} for an article, {articleId: null} for the
// library.
void undoReplacement(const ProjectCommands& c, const Json& args, CommandReply reply) {
  auto replacements = c.session->requireReplacements();
  inBackground(*c.services, std::move(reply), [replacements, undoId = args["undoId"].get<std::uint64_t>()] {
    const storage::UndoResult undone = replacements->undo(undoId);
    return Json{{"articleId", undone.articleId ? Json(*undone.articleId) : Json(nullptr)}};
  });
}

// A checkpoint first, so the library replaced stays in the history.
void resetSample(const ProjectCommands& c, const Json&, CommandReply reply) {
  auto project = c.session->requireOpen();
  inBackground(*c.services, std::move(reply), [project] {
    try {
      project->checkpoint().get();
    } catch (const UserError&) {
      throw UserError(kResetBackupFailedMessage);
    }
    const project::Article sample = project::sampleArticle(nowMs());
    project->setArticles({sample});
    return Json{{"activeArticleId", sample.id}};
  });
}

void exportBackup(const ProjectCommands& c, const Json&, CommandReply reply) {
  auto project = c.session->requireOpen();
  inBackground(
      *c.services, std::move(reply),
      [project, svc = c.services] {
        const auto written = storage::exportBackup(project->articles(), svc->downloadsDir, nowMs());
        return Json{{"fileName", written.filename().string()}};
      },
      storage::kDownloadFailedMessage);
}

// Step one of a restore: the page asks the user with the number of articles in the file.
void readBackup(const ProjectCommands& c, const Json& args, CommandReply reply) {
  inBackground(*c.services, std::move(reply), [text = args["text"].get<std::string>()] {
    return Json{{"count", parsedBackup(text).size()}};
  });
}

void restoreBackup(const ProjectCommands& c, const Json& args, CommandReply reply) {
  auto project = c.session->requireOpen();
  inBackground(*c.services, std::move(reply), [project, text = args["text"].get<std::string>()] {
    const std::vector<project::Article> fromFile = parsedBackup(text);
    std::size_t count = 0;
    // The merge runs on the library as it is at that moment.
    project->setArticles([&](const std::vector<project::Article>& library) {
      storage::RestoredLibrary restored = storage::restoreBackup(library, fromFile);
      count = restored.fileArticleCount;
      return std::move(restored.articles);
    });
    return Json{{"count", count}};
  });
}

// The window's close request, after the page has cancelled the default close: destroy only
// once everything is saved. While the AI writes the page is told to ask; with {stopWriting:
// true} (the user's answer) the run is stopped first, storing nothing.
void closeRequest(const ProjectCommands& c, const Json& args, CommandReply reply) {
  auto project = c.session->loop();
  if (!project) {
    reply.resolve({{"destroy", true}, {"askStopWriting", false}});
    return;
  }
  const auto intent = args.value("stopWriting", false) ? ProjectSaveLoop::CloseIntent::kStopWritingAndClose
                                                       : ProjectSaveLoop::CloseIntent::kClose;
  inBackground(*c.services, std::move(reply), [project, intent] {
    const auto decision = project->decideClose(intent);
    return Json{{"destroy", decision == ProjectSaveLoop::CloseDecision::kDestroyWindow},
                {"askStopWriting", decision == ProjectSaveLoop::CloseDecision::kAskToStopWriting}};
  });
}

// A key starting or ending its rest changes what the settings' rows show.
void followKeyRests(HostServices& services) {
  if (!services.dailyQuota) return;
  services.dailyQuota->setChangeListener([session = services.project, emit = services.emitEvent,
                                          quota = std::weak_ptr<const ai::DailyQuotaBook>(services.dailyQuota)] {
    if (const auto loop = session->loop()) {
      emit("project-settings", {{"settings", page_view::settingsForPage(loop->settings(), quota.lock())}});
    }
  });
}

}  // namespace

void registerProjectCommands(CommandTable& table, HostServices& services) {
  services.project->observe(pageMirror(services));
  followKeyRests(services);
  const ProjectCommands c{&services, services.project};
  table.add("startup_run", {checkLegacy, handledBy(c, startupRun)});
  table.add("startup_recovery_dump", {checkLegacyArticles, handledBy(c, startupRecoveryDump)});
  table.add("project_update_article",
            {allOf(requireText("id"), requireObject("changes")), handledBy(c, updateArticle)});
  table.add("project_article", {requireText("id"), handledBy(c, article)});
  table.add("project_set_settings", {requireObject("settings"), handledBy(c, setSettings)});
  table.add("project_checkpoint", {{}, handledBy(c, checkpoint)});
  table.add("project_retry", {{}, handledBy(c, retry)});
  table.add("project_history", {{}, handledBy(c, history)});
  table.add("project_restore_version", {checkRevision, handledBy(c, restoreVersion)});
  table.add("project_undo_replacement", {checkUndoId, handledBy(c, undoReplacement)});
  table.add("project_reset_sample", {{}, handledBy(c, resetSample)});
  table.add("project_export_backup", {{}, handledBy(c, exportBackup)});
  table.add("project_read_backup", {requireText("text"), handledBy(c, readBackup)});
  table.add("project_restore_backup", {requireText("text"), handledBy(c, restoreBackup)});
  table.add("project_close_request", {optionalBool("stopWriting"), handledBy(c, closeRequest)});
}

VELLORA_HOST_COMMANDS(20, registerProjectCommands);

}  // namespace vellora::host
