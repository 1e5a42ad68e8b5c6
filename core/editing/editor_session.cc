#include "editing/editor_session.h"

#include <utility>

#include "text/user_error.h"

namespace vellora::editing {
namespace {

seo::SeoInput seoInputOf(const project::Article& article) {
  return {article.title, article.metaDescription, article.focusKeyword, article.lsiKeywords, article.content};
}

}  // namespace

EditorSession::EditorSession(Emit emit) : emit_(std::move(emit)) {}

storage::ProjectSaveLoop::Listener EditorSession::listenerFor(std::shared_ptr<EditorSession> session) {
  return {
      [session](const project::Article& article) { session->articleChanged(article); },
      [session](const std::vector<project::Article>& articles) { session->articlesReplaced(articles); },
      {},
      {},
  };
}

Json EditorSession::open(storage::ProjectSaveLoop& loop, const std::string& id) {
  // Read again after opening: a change that landed in between was not followed yet.
  for (auto article = loop.article(id);;) {
    if (!article) throw UserError(project::kArticleMissingMessage);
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

void EditorSession::sync(const std::string& id, std::uint64_t version, std::vector<std::string> blocks) {
  std::lock_guard lock(mutex_);
  if (open_ && open_->id == id) mirror_.sync(version, std::move(blocks));
}

Json EditorSession::change(storage::ProjectSaveLoop& loop, const std::string& id, std::uint64_t version,
                           std::size_t from, std::size_t to, std::vector<std::string> blocks) {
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

void EditorSession::articleChanged(const project::Article& article) {
  std::lock_guard lock(mutex_);
  if (open_ && open_->id == article.id) followLocked(article);
}

void EditorSession::articlesReplaced(const std::vector<project::Article>& articles) {
  std::lock_guard lock(mutex_);
  if (!open_) return;
  for (const auto& article : articles) {
    if (article.id == open_->id) return followLocked(article);
  }
  open_.reset();  // deleted, or not in the restored library
}

// The report of the open article's inputs: by the mirror's pieces while the stored body is the
// mirror's Markdown (the editor's own edits), so that only the pieces an edit touched are
// measured again; else the body whole.
void EditorSession::scoreLocked() {
  const content::JoinedMarkdown& body = mirror_.markdown();
  static const std::vector<std::size_t> kWhole;
  open_->report = piecewise_.score(open_->inputs, open_->inputs.content == body.markdown ? body.starts : kWhole);
}

void EditorSession::followLocked(const project::Article& article) {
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

}  // namespace vellora::editing
