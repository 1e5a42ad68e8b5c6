// The publish panel's actions, and opening a post's address in the browser.
//
//   test_wordpress_connection / test_haravan_connection / test_webhook_connection {record}
//   publish_wordpress / publish_haravan / publish_webhook {record, articleId, status}
//       → the PublishResult {platform, success, postId?, postUrl?, message}
//   open_external_url {url} → {} once the browser was asked to open it
//
// `record` is the tab's connection record as typed. Each action is one step on a worker:
// check the tab's required fields, save the record into the credential store and wait, then
// run the target (core/publish/publish_panel_actions.h). An alert (an empty required field,
// an article without text, no such article) rejects with its sentence; everything else,
// failures included, resolves with the result. The publish request is built here from the
// stored article, so the page cannot send a stale copy. Results never carry the raw reply.
// Only http(s) addresses with a host are opened; anything else is refused.
#include <memory>
#include <optional>
#include <string>

#include "command_table.h"
#include "host_services.h"
#include "project_session.h"
#include "system_browser.h"
#include "publish/external_link.h"
#include "publish/publish_panel_actions.h"
#include "storage/project_save_loop.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::host {
namespace {

using publish::PanelOutcome;
using publish::PublishPanelActions;
using publish::PublishTarget;

constexpr const char* kBrowserFailedMessage = "Không mở được địa chỉ này trong trình duyệt.";

std::optional<std::string> decodeRecord(const Json& args) {
  if (!args.is_object() || !args.contains("record") || !args["record"].is_object()) {
    return "`record` must be an object";
  }
  return std::nullopt;
}

std::optional<std::string> decodePublish(const Json& args) {
  if (auto bad = decodeRecord(args)) return bad;
  if (!args.contains("articleId") || !args["articleId"].is_string()) return "`articleId` must be text";
  if (!args.contains("status") || (args["status"] != "draft" && args["status"] != "publish")) {
    return "`status` must be \"draft\" or \"publish\"";
  }
  return std::nullopt;
}

std::optional<std::string> decodeUrl(const Json& args) {
  if (!args.is_object() || !args.contains("url") || !args["url"].is_string()) return "`url` must be text";
  return std::nullopt;
}

void answer(const CommandReply& reply, const PanelOutcome& outcome) {
  if (outcome.alert) {
    reply.reject(*outcome.alert);
  } else {
    reply.resolve(outcome.result.toJson());
  }
}

// Runs `work` on a worker; it answers the reply itself. Anything it lets escape is answered
// with the generic sentence, since its text may hold anything.
template <typename Work>
void inBackground(HostServices& services, CommandReply reply, Work work) {
  services.runInBackground([reply, work = std::move(work)] {
    try {
      work(reply);
    } catch (const UserError& e) {
      reply.reject(e.what());
    } catch (...) {
      reply.reject(kUnexpectedFailureMessage);
    }
  });
}

std::shared_ptr<vault::CredentialStore> credentialsOf(const HostServices& services) {
  if (!services.credentials) throw UserError(vault::kVaultNotReadyMessage);
  return services.credentials;
}

}  // namespace

void registerPublishCommands(CommandTable& table, HostServices& services) {
  HostServices* const svc = &services;

  for (const PublishTarget target : {PublishTarget::kWordPress, PublishTarget::kHaravan, PublishTarget::kWebhook}) {
    const std::string name = publish::publishTargetName(target);

    table.add("test_" + name + "_connection",
              {decodeRecord, [svc, target](const Json& args, CommandReply reply) {
                 const PublishPanelActions actions(credentialsOf(*svc), svc->http, svc->haravanApiBase);
                 inBackground(*svc, std::move(reply), [actions, target, record = args["record"]](const CommandReply& r) {
                   answer(r, actions.testConnection(target, record));
                 });
               }});

    table.add("publish_" + name, {decodePublish, [svc, target](const Json& args, CommandReply reply) {
                                    const PublishPanelActions actions(credentialsOf(*svc), svc->http,
                                                                      svc->haravanApiBase);
                                    const auto project = svc->project->requireOpen();
                                    inBackground(*svc, std::move(reply),
                                                 [actions, target, project, record = args["record"],
                                                  id = args["articleId"].get<std::string>(),
                                                  status = args["status"].get<std::string>()](const CommandReply& r) {
                                                   const auto article = project->article(id);
                                                   if (!article) throw UserError(kArticleMissingMessage);
                                                   const auto request = publish::PublishRequest::forArticle(
                                                       article->title, article->content, article->metaDescription,
                                                       article->focusKeyword, article->lsiKeywords, status);
                                                   answer(r, actions.publish(target, record, request));
                                                 });
                                  }});
  }

  table.add("open_external_url", {decodeUrl, [](const Json& args, CommandReply reply) {
                                    const bool asked = openInSystemBrowser(
                                        args["url"].get_ref<const std::string&>(), [reply](bool started) {
                                          if (started) {
                                            reply.resolve(Json::object());
                                          } else {
                                            reply.reject(kBrowserFailedMessage);
                                          }
                                        });
                                    if (!asked) throw UserError(publish::kExternalLinkRefusedMessage);
                                  }});
}

VELLORA_HOST_COMMANDS(50, registerPublishCommands);

}  // namespace vellora::host
