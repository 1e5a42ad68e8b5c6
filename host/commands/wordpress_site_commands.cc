// The writer's WordPress site beyond publishing: the companion plugin and what the site has.
//
//   wordpress_seo_plugin_status {} → {installed: true|false|null}: whether the stored site's
//       posts schema lists the six SEO meta keys; null when no site is stored
//   export_wordpress_plugin {}     → {fileName}: the plugin as a zip in Downloads, under the
//       next free name ("vellora-seo-meta.zip", then "vellora-seo-meta (1).zip", ...)
//   internal_links_site {}         → {connected}: whether a WordPress site is stored
//   internal_link_suggestions {articleId, refresh?} → {suggestions, postCount}: the stored
//       article ranked against the site's posts (core/publish/internal_link_finder.h), each
//       suggestion {postId, title, link, phrase, anchor?}; the posts are read the first time
//       and on refresh, and kept while the program runs
//
// Reading the site goes to the network, so it runs on runNetworkRead, never holding up the
// editor's changes; a failure rejects with its sentence, redacted of the stored secrets.
// Suggestions run one at a time, in order.
#include <optional>
#include <string>

#include "background_reply.h"
#include "command_table.h"
#include "export/wordpress_plugin_zip.h"
#include "host_services.h"
#include "project_session.h"
#include "publish/internal_link_finder.h"
#include "publish/wordpress_settings_actions.h"
#include "serial_jobs.h"
#include "storage/download_file.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::host {
namespace {

std::optional<std::string> decodeSuggestions(const Json& args) {
  if (!args.is_object() || !args.contains("articleId") || !args["articleId"].is_string()) return "`articleId` must be text";
  if (args.contains("refresh") && !args["refresh"].is_boolean()) return "`refresh` must be true or false";
  return std::nullopt;
}

Json suggestionsJson(const publish::FoundLinks& found) {
  Json list = Json::array();
  for (const auto& s : found.suggestions) {
    Json row = {{"postId", s.postId}, {"title", s.title}, {"link", s.link}, {"phrase", s.phrase}};
    if (s.anchor) row["anchor"] = *s.anchor;
    list.push_back(std::move(row));
  }
  return {{"suggestions", std::move(list)}, {"postCount", found.postCount}};
}

}  // namespace

void registerWordPressSiteCommands(CommandTable& table, HostServices& services) {
  HostServices* const svc = &services;

  table.add("wordpress_seo_plugin_status", {{}, [svc](const Json&, CommandReply reply) {
                                              const publish::WordPressSettingsActions actions(requireCredentials(*svc), svc->http);
                                              answerThrough(svc->runNetworkRead, std::move(reply), [actions] {
                                                const std::optional<bool> installed = actions.hasSeoMetaPlugin();
                                                return Json{{"installed", installed ? Json(*installed) : Json(nullptr)}};
                                              });
                                            }});

  table.add("export_wordpress_plugin", {{}, [svc](const Json&, CommandReply reply) {
                                          answerInBackground(*svc, std::move(reply), [svc] {
                                            const auto written = storage::saveNewDownload(
                                                svc->downloadsDir, docx::kWordPressPluginSlug, ".zip", docx::wordPressPluginZip());
                                            return Json{{"fileName", written.filename().string()}};
                                          });
                                        }});

  // Made on first use (commands run on the main thread): the credential store exists once
  // start-up has built it.
  struct Links {
    std::shared_ptr<publish::InternalLinkFinder> finder;
    std::shared_ptr<SerialJobs> jobs;
  };
  const auto links = std::make_shared<Links>();
  const auto linksOf = [svc, links] {
    if (!links->finder) {
      links->finder = std::make_shared<publish::InternalLinkFinder>(requireCredentials(*svc), svc->http);
      links->jobs = std::make_shared<SerialJobs>(svc->runNetworkRead);
    }
    return links;
  };

  table.add("internal_links_site", {{}, [linksOf](const Json&, CommandReply reply) {
                                      reply.resolve({{"connected", linksOf()->finder->siteConnected()}});
                                    }});

  table.add("internal_link_suggestions",
            {decodeSuggestions, [svc, linksOf](const Json& args, CommandReply reply) {
               const auto article = svc->project->requireOpen()->article(args["articleId"].get<std::string>());
               if (!article) throw UserError(kArticleMissingMessage);
               const auto current = linksOf();
               answerThrough([jobs = current->jobs](std::function<void()> job) { jobs->post(std::move(job)); },
                             std::move(reply), [finder = current->finder, article = *article, refresh = args.value("refresh", false)] {
                               return suggestionsJson(finder->suggest(article, refresh));
                             });
             }});
}

VELLORA_HOST_COMMANDS(55, registerWordPressSiteCommands);

}  // namespace vellora::host
