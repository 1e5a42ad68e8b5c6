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
// Reading the site goes to the network, so it runs in the command's network lane
// (host/network_lanes.h), never holding up the editor's changes; a failure rejects with its
// sentence, redacted of the stored secrets. A newer plugin status read supersedes the older
// (the page has stopped listening to it): that one ends at once, its sentence the prefix and
// net::kCancelledMessage. Suggestions run one at a time, in order.
#include <optional>
#include <string>

#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "export/wordpress_plugin_zip.h"
#include "host_services.h"
#include "network_lanes.h"
#include "project_session.h"
#include "publish/internal_link_finder.h"
#include "publish/stored_wordpress_site.h"
#include "storage/download_file.h"
#include "text/failure_sentences.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::host {
namespace {

Json suggestionsJson(const publish::FoundLinks& found) {
  Json list = Json::array();
  for (const auto& s : found.suggestions) {
    Json row = {{"postId", s.postId}, {"title", s.title}, {"link", s.link}, {"phrase", s.phrase}};
    if (s.anchor) row["anchor"] = *s.anchor;
    list.push_back(std::move(row));
  }
  return {{"suggestions", std::move(list)}, {"postCount", found.postCount}};
}

// `work` with its failure's sentence in `language`, taken when the command arrives: a read of
// the site may still be running when the session it came from has gone.
template <typename Work>
Json saidIn(const std::string& language, Work&& work) {
  try {
    return work();
  } catch (const UserError& e) {
    throw UserError(text::inLanguage(e.what(), language), e.details());
  }
}

void seoPluginStatus(HostServices* svc, const Json&, CommandReply reply) {
  const publish::StoredWordPressSite actions(requireCredentials(*svc), svc->http);
  svc->network->replace("wordpress_seo_plugin_status",
                        [actions, reply, language = interfaceLanguage(*svc)](const NetworkLanes::Cancelled& cancelled) {
                          answerThrough([](const std::function<void()>& job) { job(); }, reply,
                                        [&] {
                                          return saidIn(language, [&] {
                                            const std::optional<bool> installed = actions.hasSeoMetaPlugin(cancelled);
                                            return Json{{"installed", installed ? Json(*installed) : Json(nullptr)}};
                                          });
                                        });
                        });
}

void exportPlugin(HostServices* svc, const Json&, CommandReply reply) {
  answerInBackground(*svc, std::move(reply), [svc] {
    const auto written =
        storage::saveNewDownload(svc->downloadsDir, docx::kWordPressPluginSlug, ".zip", docx::wordPressPluginZip());
    return Json{{"fileName", written.filename().string()}};
  });
}

// The link finder, made on first use (commands run on the main thread): the credential store
// exists once start-up has built it.
struct Links {
  explicit Links(HostServices& services) : services(services) {}
  HostServices& services;
  std::shared_ptr<publish::InternalLinkFinder> finder;

  Links& ready() {
    if (!finder) finder = std::make_shared<publish::InternalLinkFinder>(requireCredentials(services), services.http);
    return *this;
  }
};

void linksSite(const std::shared_ptr<Links>& links, const Json&, CommandReply reply) {
  reply.resolve({{"connected", links->ready().finder->siteConnected()}});
}

void linkSuggestions(const std::shared_ptr<Links>& links, const Json& args, CommandReply reply) {
  const auto article = links->services.project->requireOpen()->article(args["articleId"].get<std::string>());
  if (!article) throw UserError(kArticleMissingMessage);
  answerThrough(networkLane(links->services, "internal_link_suggestions"), std::move(reply),
                [finder = links->ready().finder, article = *article, refresh = args.value("refresh", false),
                 language = interfaceLanguage(links->services)] {
                  return saidIn(language, [&] { return suggestionsJson(finder->suggest(article, refresh)); });
                });
}

}  // namespace

void registerWordPressSiteCommands(CommandTable& table, HostServices& services) {
  const auto links = std::make_shared<Links>(services);
  table.add("wordpress_seo_plugin_status", {{}, handledBy(&services, seoPluginStatus)});
  table.add("export_wordpress_plugin", {{}, handledBy(&services, exportPlugin)});
  table.add("internal_links_site", {{}, handledBy(links, linksSite)});
  table.add("internal_link_suggestions",
            {allOf(requireArticleId, optionalBool("refresh")), handledBy(links, linkSuggestions)});
}

VELLORA_HOST_COMMANDS(55, registerWordPressSiteCommands);

}  // namespace vellora::host
