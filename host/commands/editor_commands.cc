// The editor's body, kept in the host for the article open in the editor
// (core/editing/editor_session.h).
//
//   editor_open {articleId}                  → {version, html, report}
//   editor_sync {articleId, version, blocks} → null: the blocks the editor made of that version
//   editor_change {articleId, version, from, to, blocks}
//       → {applied: true, report, change} once the spliced body is stored as the article's
//         `content` (Markdown, through the save loop, as project_update_article stores an
//         edit), `change` the save loop's change number it is covered by: a "save-status"
//         whose change is at least that one reports on it; or {applied: false} when the splice
//         was made on an older version (nothing stored)
//
// Events, for the open article only: "editor-document" and "seo-report" (see EditorSession).
// The three commands run in the order they came, on one strand off the window's thread (which
// puts the page's frames on screen).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "editing/editor_session.h"
#include "host_services.h"
#include "project_session.h"
#include "serial_jobs.h"

namespace vellora::host {
namespace {

using editing::EditorSession;

struct EditorCommands {
  std::shared_ptr<EditorSession> session;
  std::shared_ptr<ProjectSession> project;
  std::function<void(std::function<void()>)> onStrand;
};

std::vector<std::string> blocksOf(const Json& args) { return args["blocks"].get<std::vector<std::string>>(); }

void openEditor(const EditorCommands& c, const Json& args, CommandReply reply) {
  answerThrough(c.onStrand, std::move(reply),
                [session = c.session, loop = c.project->requireOpen(), id = args["articleId"].get<std::string>()] {
                  return session->open(*loop, id);
                });
}

void syncEditor(const EditorCommands& c, const Json& args, CommandReply reply) {
  answerThrough(c.onStrand, std::move(reply),
                [session = c.session, id = args["articleId"].get<std::string>(),
                 version = args["version"].get<std::uint64_t>(), blocks = blocksOf(args)]() mutable {
                  session->sync(id, version, std::move(blocks));
                  return Json(nullptr);
                });
}

void changeEditor(const EditorCommands& c, const Json& args, CommandReply reply) {
  answerThrough(c.onStrand, std::move(reply),
                [session = c.session, loop = c.project->requireOpen(), id = args["articleId"].get<std::string>(),
                 version = args["version"].get<std::uint64_t>(), from = args["from"].get<std::size_t>(),
                 to = args["to"].get<std::size_t>(), blocks = blocksOf(args)]() mutable {
                  return session->change(*loop, id, version, from, to, std::move(blocks));
                });
}

}  // namespace

void registerEditorCommands(CommandTable& table, HostServices& services) {
  auto session = std::make_shared<EditorSession>(services.emitEvent);
  services.project->observe(EditorSession::listenerFor(session));
  auto strand = std::make_shared<SerialJobs>(services.runInBackground);
  const EditorCommands c{session, services.project,
                         [strand](std::function<void()> job) { strand->post(std::move(job)); }};
  const ArgumentCheck sync = allOf(requireArticleId, requireCount("version"), requireTextList("blocks"));
  table.add("editor_open", {requireArticleId, handledBy(c, openEditor)});
  table.add("editor_sync", {sync, handledBy(c, syncEditor)});
  table.add("editor_change", {allOf(sync, requireCount("from"), requireCount("to")), handledBy(c, changeEditor)});
}

VELLORA_HOST_COMMANDS(25, registerEditorCommands);

}  // namespace vellora::host
