// The library, the sidebar and the audit centre: the article operations, the figures of every
// article, and the checklist of any one.
//
//   project_new_article {}          → {article}: an empty article, put at the front of the list
//   project_duplicate_article {id}  → {article}: the copy, put at the front
//   project_delete_article {id}     → null, once a checkpoint has been saved (else the refusal)
//   library_summary {}              → {figures: [{id, seoScore, wordCount}], totals}
//   article_seo_report {articleId}  → SeoReport, or null for no such article
//   library_search {query}          → {matches: [{id, exact}]}: the articles the query finds, in
//                                     store order (seo::LibraryFigures::search)
//
// Events: "article-figures" {figures, totals} after one article's scored fields changed, and
// "library-summary" {figures, totals} after the list was replaced. The figures are kept from
// the project's changes (seo/library_figures.h), so an edit scores only the article edited.
// The scoring runs off the project's lock, one change at a time in the order the changes were
// made; library_summary answers after the changes made before it.
// Which article is active is the page's: it makes a new article or a copy active, and the first
// remaining one after a delete.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "host_services.h"
#include "project/library_edits.h"
#include "project_session.h"
#include "seo/library_figures.h"
#include "seo/seo_score.h"
#include "serial_jobs.h"
#include "storage/project_save_loop.h"
#include "text/user_error.h"

namespace vellora::host {
namespace {

using storage::ProjectSaveLoop;

constexpr const char* kDeleteBackupFailedMessage =
    "Chưa thể lưu bản dự phòng. Chưa xóa bài viết; hãy tải bản sao lưu và thử lại.";

double nowMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

seo::LibraryArticle scored(const project::Article& article) {
  return {article.id,
          {article.title, article.metaDescription, article.focusKeyword, article.lsiKeywords, article.content}};
}

std::vector<seo::LibraryArticle> scored(const std::vector<project::Article>& articles) {
  std::vector<seo::LibraryArticle> out;
  out.reserve(articles.size());
  for (const auto& article : articles) out.push_back(scored(article));
  return out;
}

Json summaryJson(const seo::LibraryFigures& figures) {
  Json rows = Json::array();
  for (const auto& f : figures.figures()) rows.push_back(seo::toJson(f));
  return {{"figures", std::move(rows)}, {"totals", seo::toJson(figures.totals())}};
}

// What the library commands share: the figures, the strand that keeps them, and the id source.
struct Library {
  explicit Library(HostServices& services)
      : services(services), session(services.project), jobs(std::make_shared<SerialJobs>(services.runInBackground)) {}
  HostServices& services;
  const std::shared_ptr<ProjectSession> session;
  seo::LibraryFigures figures;
  std::shared_ptr<SerialJobs> jobs;
  project::ArticleIds ids;
};
using LibraryRef = std::shared_ptr<Library>;

// Puts the article `make` builds (given a fresh id and the time) at the front of the list.
project::Article putFirst(Library& library, ProjectSaveLoop& project,
                          const std::function<project::Article(const std::string& id, double now)>& make) {
  project::Article made;
  project.setArticles([&](const std::vector<project::Article>& list) {
    const double now = nowMs();
    made = make(library.ids.next(now, list), now);
    std::vector<project::Article> next{made};
    next.insert(next.end(), list.begin(), list.end());
    return next;
  });
  return made;
}

void newArticle(const LibraryRef& library, const Json&, CommandReply reply) {
  auto project = library->session->requireOpen();
  const project::Article created = putFirst(*library, *project, project::newArticle);
  reply.resolve({{"article", created}});
}

void duplicateArticle(const LibraryRef& library, const Json& args, CommandReply reply) {
  auto project = library->session->requireOpen();
  const auto source = project->article(args["id"].get<std::string>());
  if (!source) throw UserError(kArticleMissingMessage);
  const project::Article copy = putFirst(*library, *project, [&](const std::string& id, double now) {
    return project::duplicateArticle(*source, id, now);
  });
  reply.resolve({{"article", copy}});
}

// After a checkpoint, so that the deleted article can be restored from the history.
void deleteArticle(const LibraryRef& library, const Json& args, CommandReply reply) {
  auto project = library->session->requireOpen();
  answerInBackground(library->services, std::move(reply), [project, id = args["id"].get<std::string>()] {
    if (!project->article(id)) return Json(nullptr);
    try {
      project->checkpoint().get();
    } catch (const UserError&) {
      throw UserError(kDeleteBackupFailedMessage);
    }
    project->setArticles([&](const std::vector<project::Article>& list) {
      std::vector<project::Article> next;
      next.reserve(list.size());
      for (const auto& article : list) {
        if (article.id != id) next.push_back(article);
      }
      return next;
    });
    return Json(nullptr);
  });
}

// On the strand, after the changes made before it.
void librarySummary(const LibraryRef& library, const Json&, CommandReply reply) {
  library->session->requireOpen();
  library->jobs->post([library, reply] { reply.resolve(summaryJson(library->figures)); });
}

void librarySearch(const LibraryRef& library, const Json& args, CommandReply reply) {
  library->session->requireOpen();
  library->jobs->post([library, reply, query = args["query"].get<std::string>()] {
    Json matches = Json::array();
    for (const auto& m : library->figures.search(query)) matches.push_back({{"id", m.id}, {"exact", m.exact}});
    reply.resolve({{"matches", std::move(matches)}});
  });
}

void articleSeoReport(const LibraryRef& library, const Json& args, CommandReply reply) {
  auto project = library->session->requireOpen();
  answerInBackground(library->services, std::move(reply), [project, id = args["articleId"].get<std::string>()] {
    const auto article = project->article(id);
    if (!article) return Json(nullptr);
    return seo::toJson(seo::ScoreArticleSeo(scored(*article).input));
  });
}

// The figures follow every change of the project, from the list it opened with on. The
// listener only takes the scored fields (under the project's lock); the strand scores.
void followProject(const LibraryRef& library) {
  library->session->onOpen([library](const ProjectSaveLoop& loop) {
    library->jobs->post([library, articles = scored(loop.articles())] { library->figures.replaceAll(articles); });
  });
  ProjectSaveLoop::Listener follow;
  follow.articleChanged = [library, emit = library->services.emitEvent](const project::Article& article) {
    library->jobs->post([library, emit, changed = scored(article)] {
      if (const auto figures = library->figures.update(changed)) {
        emit("article-figures",
             {{"figures", seo::toJson(*figures)}, {"totals", seo::toJson(library->figures.totals())}});
      }
    });
  };
  follow.articlesReplaced = [library,
                             emit = library->services.emitEvent](const std::vector<project::Article>& articles) {
    library->jobs->post([library, emit, list = scored(articles)] {
      library->figures.replaceAll(list);
      emit("library-summary", summaryJson(library->figures));
    });
  };
  library->session->observe(std::move(follow));
}

}  // namespace

void registerLibraryCommands(CommandTable& table, HostServices& services) {
  auto library = std::make_shared<Library>(services);
  followProject(library);
  table.add("project_new_article", {{}, handledBy(library, newArticle)});
  table.add("project_duplicate_article", {requireText("id"), handledBy(library, duplicateArticle)});
  table.add("project_delete_article", {requireText("id"), handledBy(library, deleteArticle)});
  table.add("library_summary", {{}, handledBy(library, librarySummary)});
  table.add("library_search", {requireText("query"), handledBy(library, librarySearch)});
  table.add("article_seo_report", {requireArticleId, handledBy(library, articleSeoReport)});
}

VELLORA_HOST_COMMANDS(25, registerLibraryCommands);

}  // namespace vellora::host
