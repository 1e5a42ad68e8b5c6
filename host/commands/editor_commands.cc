// The editor's body, kept in the host for the article open in the editor.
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
// Events, for the open article only:
//   "editor-document" {articleId, version, html}: its body changed other than through
//       editor_change (AI writing, an applied rewrite, a restored version or backup, a reset)
//       and no longer reads as the editor's document; the editor replaces its document.
//   "seo-report" {articleId, report}: one of the five scored fields changed other than through
//       editor_change, whose answer carries the report (one report a keystroke, not two).
// Both are decided under the save loop's lock as each change lands, so no change can slip
// between the editor's splice and the comparison. The three commands run in the order they
// came, on one strand off the window's thread (which puts the page's frames on screen). A
// keystroke converts and scores only the blocks it changed: the mirror keeps each block's
// Markdown, and the score each piece's figures.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "background_reply.h"
#include "command_table.h"
#include "content/editor_mirror.h"
#include "host_services.h"
#include "project/article.h"
#include "project_session.h"
#include "serial_jobs.h"
#include "seo/piecewise_score.h"
#include "seo/seo_score.h"
#include "storage/project_save_loop.h"
#include "text/user_error.h"

namespace vellora::host {
namespace {

seo::SeoInput seoInputOf(const project::Article& article) {
  return {article.title, article.metaDescription, article.focusKeyword, article.lsiKeywords, article.content};
}

bool isTextList(const Json& value) {
  if (!value.is_array()) return false;
  for (const auto& item : value) {
    if (!item.is_string()) return false;
  }
  return true;
}

std::optional<std::string> decodeArticleId(const Json& args) {
  if (!args.is_object() || !args.contains("articleId") || !args["articleId"].is_string()) {
    return "`articleId` must be text";
  }
  return std::nullopt;
}

std::optional<std::string> decodeCount(const Json& args, const char* name) {
  if (!args.contains(name) || !args[name].is_number_integer() || args[name].get<std::int64_t>() < 0) {
    return std::string("`") + name + "` must be a whole number from 0";
  }
  return std::nullopt;
}

std::optional<std::string> decodeSync(const Json& args) {
  if (auto bad = decodeArticleId(args)) return bad;
  if (auto bad = decodeCount(args, "version")) return bad;
  if (!args.contains("blocks") || !isTextList(args["blocks"])) return "`blocks` must be a list of texts";
  return std::nullopt;
}

std::optional<std::string> decodeChange(const Json& args) {
  if (auto bad = decodeSync(args)) return bad;
  if (auto bad = decodeCount(args, "from")) return bad;
  return decodeCount(args, "to");
}

// The open article's mirror and score. Its lock is taken inside the save loop's (listener,
// commit), never the other way round.
class EditorSession {
 public:
  explicit EditorSession(HostServices& services) : emit_(services.emitEvent) {}

  // What the session hears of the project: every change of the open article.
  static storage::ProjectSaveLoop::Listener listenerFor(std::shared_ptr<EditorSession> session) {
    return {
        [session](const project::Article& article) { session->articleChanged(article); },
        [session](const std::vector<project::Article>& articles) { session->articlesReplaced(articles); },
        {},
        {},
    };
  }

  Json open(storage::ProjectSaveLoop& loop, const std::string& id) {
    // Read again after opening: a change that landed in between was not followed yet.
    for (auto article = loop.article(id);;) {
      if (!article) throw UserError(kArticleMissingMessage);
      Json answer;
      {
        std::lock_guard lock(mutex_);
        open_.emplace();
        open_->id = id;
        const auto document = mirror_.open(article->content);
        answer = {{"version", document.version}, {"html", document.html}};
      }
      auto now = loop.article(id);
      if (now && now->content == article->content) {
        std::lock_guard lock(mutex_);
        open_->inputs = seoInputOf(*now);
        scoreLocked();
        answer["report"] = seo::toJson(open_->report);
        return answer;
      }
      article = std::move(now);
    }
  }

  void sync(const std::string& id, std::uint64_t version, std::vector<std::string> blocks) {
    std::lock_guard lock(mutex_);
    if (open_ && open_->id == id) mirror_.sync(version, std::move(blocks));
  }

  Json change(storage::ProjectSaveLoop& loop, const std::string& id, std::uint64_t version, std::size_t from,
              std::size_t to, std::vector<std::string> blocks) {
    const Json notApplied = {{"applied", false}};
    std::optional<content::EditorMirror::Splice> splice;
    {
      std::lock_guard lock(mutex_);
      if (!open_ || open_->id != id) return notApplied;
      splice = mirror_.prepare(version, from, to, std::move(blocks));
    }
    if (!splice) return notApplied;
    std::string markdown = splice->markdown.markdown;
    const std::size_t count = splice->blocks.size();
    // The commit and the store land together, or neither: a body written elsewhere meanwhile
    // has moved the version on.
    struct Answered {  // when storing throws before the change lands
      EditorSession& session;
      ~Answered() {
        std::lock_guard lock(session.mutex_);
        session.answering_ = false;
      }
    } answered{*this};
    const bool stored = loop.updateArticleContentIf(id, std::move(markdown), [&](const project::Article&) {
      std::lock_guard lock(mutex_);
      answering_ = open_ && open_->id == id && mirror_.commit(std::move(*splice));
      if (answering_) piecewise_.splice(from, to, count);
      return answering_;
    });
    if (!stored) return notApplied;
    const std::uint64_t change = loop.changeCount();
    std::lock_guard lock(mutex_);
    return {{"applied", true}, {"report", seo::toJson(open_->report)}, {"change", change}};
  }

 private:
  void articleChanged(const project::Article& article) {
    std::lock_guard lock(mutex_);
    if (open_ && open_->id == article.id) followLocked(article);
  }

  void articlesReplaced(const std::vector<project::Article>& articles) {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    for (const auto& article : articles) {
      if (article.id == open_->id) return followLocked(article);
    }
    open_.reset();  // deleted, or not in the restored library
  }

  struct OpenArticle {
    std::string id;
    seo::SeoInput inputs;
    seo::SeoReport report;
  };

  // REQUIRES: mutex_ held. The report of the open article's inputs: by the mirror's pieces
  // while the stored body is the mirror's Markdown (the editor's own edits), so that only the
  // pieces an edit touched are measured again; else the body whole.
  void scoreLocked() {
    const content::JoinedMarkdown& body = mirror_.markdown();
    static const std::vector<std::size_t> kWhole;
    open_->report = piecewise_.score(open_->inputs, open_->inputs.content == body.markdown ? body.starts : kWhole);
  }

  // REQUIRES: mutex_ held, `article` is the open one as it now stands.
  void followLocked(const project::Article& article) {
    // Taken by the change it was set for: it lands next, under the save loop's lock.
    const bool answered = std::exchange(answering_, false);
    if (auto document = mirror_.storedContentChanged(article.content)) {
      emit_("editor-document", {{"articleId", article.id}, {"version", document->version}, {"html", document->html}});
    }
    seo::SeoInput inputs = seoInputOf(article);
    if (inputs == open_->inputs) return;
    open_->inputs = std::move(inputs);
    scoreLocked();
    if (!answered) emit_("seo-report", {{"articleId", article.id}, {"report", seo::toJson(open_->report)}});
  }

  const std::function<void(const std::string&, const Json&)> emit_;
  std::mutex mutex_;
  std::optional<OpenArticle> open_;
  bool answering_ = false;  // the change being stored is editor_change's, and its answer has the report
  // One mirror for every article opened, so versions only ever grow.
  content::EditorMirror mirror_;
  seo::PiecewiseScore piecewise_;  // follows the mirror's blocks
};

std::vector<std::string> blocksOf(const Json& args) { return args["blocks"].get<std::vector<std::string>>(); }

}  // namespace

void registerEditorCommands(CommandTable& table, HostServices& services) {
  auto session = std::make_shared<EditorSession>(services);
  services.project->observe(EditorSession::listenerFor(session));
  const std::shared_ptr<ProjectSession> project = services.project;
  auto strand = std::make_shared<SerialJobs>(services.runInBackground);
  const auto onStrand = [strand](std::function<void()> job) { strand->post(std::move(job)); };

  table.add("editor_open", {decodeArticleId, [session, project, onStrand](const Json& args, CommandReply reply) {
                              answerThrough(onStrand, std::move(reply),
                                            [session, loop = project->requireOpen(), id = args["articleId"].get<std::string>()] {
                                              return session->open(*loop, id);
                                            });
                            }});

  table.add("editor_sync", {decodeSync, [session, onStrand](const Json& args, CommandReply reply) {
                              answerThrough(onStrand, std::move(reply),
                                            [session, id = args["articleId"].get<std::string>(),
                                             version = args["version"].get<std::uint64_t>(), blocks = blocksOf(args)]() mutable {
                                              session->sync(id, version, std::move(blocks));
                                              return Json(nullptr);
                                            });
                            }});

  table.add("editor_change", {decodeChange, [session, project, onStrand](const Json& args, CommandReply reply) {
                                answerThrough(onStrand, std::move(reply),
                                              [session, loop = project->requireOpen(), id = args["articleId"].get<std::string>(),
                                               version = args["version"].get<std::uint64_t>(), from = args["from"].get<std::size_t>(),
                                               to = args["to"].get<std::size_t>(), blocks = blocksOf(args)]() mutable {
                                                return session->change(*loop, id, version, from, to, std::move(blocks));
                                              });
                              }});
}

VELLORA_HOST_COMMANDS(25, registerEditorCommands);

}  // namespace vellora::host
