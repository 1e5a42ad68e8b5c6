// The writer's WordPress site beyond publishing: the companion plugin and what the site has.
//
//   wordpress_seo_plugin_status {} → {installed: true|false|null}: whether the stored site's
//       posts schema lists the six SEO meta keys; null when no site is stored
//   export_wordpress_plugin {}     → {fileName}: the plugin as a zip in Downloads, under the
//       next free name ("vellora-seo-meta.zip", then "vellora-seo-meta (1).zip", ...)
//
// Reading the site goes to the network, so it runs in the background; a failure rejects with
// its sentence, redacted of the stored secrets.
#include <optional>
#include <string>

#include "background_reply.h"
#include "command_table.h"
#include "export/wordpress_plugin_zip.h"
#include "host_services.h"
#include "publish/wordpress_settings_actions.h"
#include "storage/download_file.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::host {

void registerWordPressSiteCommands(CommandTable& table, HostServices& services) {
  HostServices* const svc = &services;

  table.add("wordpress_seo_plugin_status", {{}, [svc](const Json&, CommandReply reply) {
                                              const publish::WordPressSettingsActions actions(requireCredentials(*svc), svc->http);
                                              answerInBackground(*svc, std::move(reply), [actions] {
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
}

VELLORA_HOST_COMMANDS(55, registerWordPressSiteCommands);

}  // namespace vellora::host
