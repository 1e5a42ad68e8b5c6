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
#include <memory>
#include <optional>
#include <string>

#include "background_reply.h"
#include "command_table.h"
#include "host_services.h"
#include "project/library_edits.h"
#include "project_session.h"
#include "serial_jobs.h"
#include "seo/library_figures.h"
#include "seo/seo_score.h"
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

std::optional<std::string> decodeText(const Json& args, const char* name) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_string()) return std::string("`") + name + "` must be text";
  return std::nullopt;
}

// What the library commands share: the figures, the strand that keeps them, and the id source.
struct Library {
  explicit Library(SerialJobs::Runner runner) : jobs(std::make_shared<SerialJobs>(std::move(runner))) {}
  seo::LibraryFigures figures;
  std::shared_ptr<SerialJobs> jobs;
  project::ArticleIds ids;
};

}  // namespace

void registerLibraryCommands(CommandTable& table, HostServices& services) {
  const std::shared_ptr<ProjectSession> session = services.project;
  auto library = std::make_shared<Library>(services.runInBackground);
  HostServices* const svc = &services;

  // The figures follow every change of the project, from the list it opened with on. The
  // listener only takes the scored fields (under the project's lock); the strand scores.
  session->onOpen([library](const ProjectSaveLoop& loop) {
    library->jobs->post([library, articles = scored(loop.articles())] { library->figures.replaceAll(articles); });
  });
  ProjectSaveLoop::Listener follow;
  follow.articleChanged = [library, emit = services.emitEvent](const project::Article& article) {
    library->jobs->post([library, emit, changed = scored(article)] {
      if (const auto figures = library->figures.update(changed)) {
        emit("article-figures", {{"figures", seo::toJson(*figures)}, {"totals", seo::toJson(library->figures.totals())}});
      }
    });
  };
  follow.articlesReplaced = [library, emit = services.emitEvent](const std::vector<project::Article>& articles) {
    library->jobs->post([library, emit, list = scored(articles)] {
      library->figures.replaceAll(list);
      emit("library-summary", summaryJson(library->figures));
    });
  };
  session->observe(std::move(follow));

  table.add("project_new_article", {{}, [session, library](const Json&, CommandReply reply) {
                                      project::Article created;
                                      session->requireOpen()->setArticles([&](const std::vector<project::Article>& list) {
                                        const double now = nowMs();
                                        created = project::newArticle(library->ids.next(now, list), now);
                                        std::vector<project::Article> next{created};
                                        next.insert(next.end(), list.begin(), list.end());
                                        return next;
                                      });
                                      reply.resolve({{"article", created}});
                                    }});

  table.add("project_duplicate_article",
            {[](const Json& args) { return decodeText(args, "id"); },
             [session, library](const Json& args, CommandReply reply) {
               auto project = session->requireOpen();
               const auto source = project->article(args["id"].get<std::string>());
               if (!source) throw UserError(kArticleMissingMessage);
               project::Article copy;
               project->setArticles([&](const std::vector<project::Article>& list) {
                 const double now = nowMs();
                 copy = project::duplicateArticle(*source, library->ids.next(now, list), now);
                 std::vector<project::Article> next{copy};
                 next.insert(next.end(), list.begin(), list.end());
                 return next;
               });
               reply.resolve({{"article", copy}});
             }});

  table.add("project_delete_article",
            {[](const Json& args) { return decodeText(args, "id"); },
             [session, svc](const Json& args, CommandReply reply) {
               auto project = session->requireOpen();
               answerInBackground(*svc, std::move(reply), [project, id = args["id"].get<std::string>()] {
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
             }});

  table.add("library_summary", {{}, [session, library](const Json&, CommandReply reply) {
                                  session->requireOpen();
                                  library->jobs->post([library, reply] { reply.resolve(summaryJson(library->figures)); });
                                }});

  table.add("library_search", {[](const Json& args) { return decodeText(args, "query"); },
                               [session, library](const Json& args, CommandReply reply) {
                                 session->requireOpen();
                                 library->jobs->post([library, reply, query = args["query"].get<std::string>()] {
                                   Json matches = Json::array();
                                   for (const auto& m : library->figures.search(query)) {
                                     matches.push_back({{"id", m.id}, {"exact", m.exact}});
                                   }
                                   reply.resolve({{"matches", std::move(matches)}});
                                 });
                               }});

  table.add("article_seo_report",
            {[](const Json& args) { return decodeText(args, "articleId"); },
             [session, svc](const Json& args, CommandReply reply) {
               auto project = session->requireOpen();
               answerInBackground(*svc, std::move(reply), [project, id = args["articleId"].get<std::string>()] {
                 const auto article = project->article(id);
                 if (!article) return Json(nullptr);
                 return seo::toJson(seo::ScoreArticleSeo(scored(*article).input));
               });
             }});
}

VELLORA_HOST_COMMANDS(25, registerLibraryCommands);

}  // namespace vellora::host
