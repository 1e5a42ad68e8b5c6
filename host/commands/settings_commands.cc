// The Settings page: the Gemini key pool, the WordPress tab, the storage sentence and the data
// tab's size figure.
//
//   key_pool_add {key}             → {settings, added, lines}; a listed key: kDuplicateKeyMessage
//   key_pool_add_bulk {text}       → {settings, added, lines}
//     (either: a pool the vault has no room for is refused with kVaultTooLargeMessage)
//   key_pool_delete {position}     → settings
//   key_pool_set_active {position} → settings
//   wordpress_record {}            → {record, stored}: the tab's fields, the password masked; or null
//   settings_test_wordpress {record} → PublishResult; the record saved only when it passed (in
//       its network lane, host/network_lanes.h)
//   wordpress_save {record}        → null
//   storage_mode_note {language}   → {note}
//   project_data_size {}           → {bytes}: the UTF-8 JSON of the articles and the settings
//
// Keys go in and never come out: each key-pool answer is the settings as the page sees them
// (masked, resting keys marked), and each change saves like any settings change. The pool the
// page edits is the key list, else the single key (ai/key_pool_edits.h); the key in use
// follows the active position.
#include <memory>
#include <optional>
#include <string>

#include "ai/key_pool_edits.h"
#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "host_services.h"
#include "page_view/settings_view.h"
#include "project_session.h"
#include "publish/stored_wordpress_site.h"
#include "storage/project_save_loop.h"
#include "text/user_error.h"
#include "vault/credential_store.h"
#include "vault/secret_vault.h"
#include "vault/storage_mode_note.h"
#include "vault/vault_document.h"

namespace vellora::host {
namespace {

using storage::ProjectSaveLoop;

// Applies `edit` to the pool of the settings as they are at that moment and saves the result;
// returns the settings after it. An edit that returns false (nothing to do) or throws, or a
// result that `accept` throws on, changes and saves nothing.
template <typename Edit, typename Accept = void (*)(const project::AppSettings&)>
project::AppSettings editKeyPool(
    ProjectSaveLoop& project, Edit edit, Accept accept = [](const project::AppSettings&) {}) {
  struct NothingToDo {};
  project::AppSettings next;
  try {
    project.setSettings([&](const project::AppSettings& current) {
      ai::KeyPoolEdit pool = ai::keyPoolOf(current.geminiApiKey, current.geminiApiKeys, current.activeKeyIndex);
      if (!edit(pool)) throw NothingToDo{};
      next = current;
      next.geminiApiKey = ai::activeKeyOf(pool);
      next.geminiApiKeys = std::move(pool.keys);
      next.activeKeyIndex = static_cast<std::int64_t>(pool.activeIndex);
      accept(next);
      return next;
    });
  } catch (const NothingToDo&) {
    return project.settings();
  }
  return next;
}

// For additions: a pool the vault could not store would make every later save fail, so it is
// refused before it is kept.
auto fitsTheVault(const HostServices& services) {
  return [credentials = requireCredentials(services)](const project::AppSettings& next) {
    credentials->requireRoomFor("gemini", project::geminiVaultSection(next));
  };
}

Json keyPoolChange(const HostServices& services, const project::AppSettings& settings, std::size_t added,
                   std::size_t lines) {
  return Json{
      {"settings", page_view::settingsForPage(settings, services.dailyQuota)}, {"added", added}, {"lines", lines}};
}

void addKey(HostServices* svc, const Json& args, CommandReply reply) {
  auto project = svc->project->requireOpen();
  const std::string typed = args["key"].get<std::string>();
  bool added = false;
  const project::AppSettings next = editKeyPool(
      *project, [&](ai::KeyPoolEdit& pool) { return added = ai::addKey(pool, typed); }, fitsTheVault(*svc));
  reply.resolve(keyPoolChange(*svc, next, added ? 1 : 0, added ? 1 : 0));
}

void addKeys(HostServices* svc, const Json& args, CommandReply reply) {
  auto project = svc->project->requireOpen();
  const std::string text = args["text"].get<std::string>();
  ai::BulkAddResult result;
  const project::AppSettings next = editKeyPool(
      *project,
      [&](ai::KeyPoolEdit& pool) {
        result = ai::addKeys(pool, text);
        return result.lines > 0;
      },
      fitsTheVault(*svc));
  reply.resolve(keyPoolChange(*svc, next, result.added, result.lines));
}

void deleteKey(HostServices* svc, const Json& args, CommandReply reply) {
  const auto position = args["position"].get<std::size_t>();
  const project::AppSettings next = editKeyPool(*svc->project->requireOpen(), [&](ai::KeyPoolEdit& pool) {
    if (position >= pool.keys.size()) return false;
    ai::deleteKey(pool, position);
    return true;
  });
  reply.resolve(page_view::settingsForPage(next, svc->dailyQuota));
}

void setActiveKey(HostServices* svc, const Json& args, CommandReply reply) {
  const auto position = args["position"].get<std::size_t>();
  const project::AppSettings next = editKeyPool(
      *svc->project->requireOpen(), [&](ai::KeyPoolEdit& pool) { return ai::setActiveKey(pool, position); });
  reply.resolve(page_view::settingsForPage(next, svc->dailyQuota));
}

void wordPressRecord(HostServices* svc, const Json&, CommandReply reply) {
  const publish::StoredWordPressSite site(requireCredentials(*svc), svc->http);
  reply.resolve(site.recordForPage());
}

void testWordPress(HostServices* svc, const Json& args, CommandReply reply) {
  const publish::StoredWordPressSite site(requireCredentials(*svc), svc->http);
  answerOnNetwork(*svc, "settings_test_wordpress", std::move(reply), [svc, site, record = args["record"]] {
    return messageInLanguage(*svc, site.testThenSave(record).toJson());
  });
}

void saveWordPress(HostServices* svc, const Json& args, CommandReply reply) {
  const publish::StoredWordPressSite site(requireCredentials(*svc), svc->http);
  answerInBackground(*svc, std::move(reply), [site, record = args["record"]] {
    site.save(record);
    return Json(nullptr);
  });
}

void storageModeNote(HostServices* svc, const Json& args, CommandReply reply) {
  const std::string mode = svc->credentials ? svc->credentials->mode() : vault::kSessionMode;
  // Reads the vault file's header, under the vault's locks: off the window's thread.
  answerInBackground(*svc, std::move(reply), [svc, mode, language = args["language"].get<std::string>()] {
    const auto keyPlace = svc->vault ? svc->vault->keyLocation() : std::nullopt;
    return Json{{"note", vault::storageModeNote(mode, language, keyPlace)}};
  });
}

void projectDataSize(HostServices* svc, const Json&, CommandReply reply) {
  auto project = svc->project->requireOpen();
  answerInBackground(*svc, std::move(reply), [project] {
    try {
      const storage::ProjectData data = project->data();
      const Json whole = {{"articles", project::articleListToJson(data.articles)}, {"settings", data.settings}};
      return Json{{"bytes", whole.dump().size()}};
    } catch (...) {
      return Json{{"bytes", nullptr}};  // the page shows "N/A"
    }
  });
}

}  // namespace

void registerSettingsCommands(CommandTable& table, HostServices& services) {
  HostServices* const svc = &services;
  table.add("key_pool_add", {requireText("key"), handledBy(svc, addKey)});
  table.add("key_pool_add_bulk", {requireText("text"), handledBy(svc, addKeys)});
  table.add("key_pool_delete", {requirePosition, handledBy(svc, deleteKey)});
  table.add("key_pool_set_active", {requirePosition, handledBy(svc, setActiveKey)});
  table.add("wordpress_record", {{}, handledBy(svc, wordPressRecord)});
  table.add("settings_test_wordpress", {requireRecord, handledBy(svc, testWordPress)});
  table.add("wordpress_save", {requireRecord, handledBy(svc, saveWordPress)});
  table.add("storage_mode_note", {requireOneOf("language", {"vi", "en"}), handledBy(svc, storageModeNote)});
  table.add("project_data_size", {{}, handledBy(svc, projectDataSize)});
}

VELLORA_HOST_COMMANDS(35, registerSettingsCommands);

}  // namespace vellora::host
