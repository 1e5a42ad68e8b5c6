// The publish panel's actions, and opening a post's address in the browser.
//
//   test_wordpress_connection / test_haravan_connection / test_webhook_connection {record}
//   publish_wordpress / publish_haravan / publish_webhook {record, articleId, status}
//       → the PublishResult {platform, success, postId?, postUrl?, message, postMissing?}
//     publish_wordpress also takes {update?, categories?, tags?, featuredImage?, scheduledAt?},
//     publish_haravan {update?}: see ui/bridge/protocol.ts
//   publish_connection_records {} → each tab's stored {record, stored}, secrets masked; null for a missing section
//   publish_remembered_post {platform, record, articleId} → the post to offer updating, or null
//   open_external_url {url} → {} once the browser was asked to open it
//
// A publish that created or updated a post remembers it with the article (its
// "publishedPosts" member), and one that found its post gone forgets it; the article's change
// reaches the page as any other. The featured image is the stored article's own address.
// `record` is the tab's connection record as typed. Each action is one step in the command's
// network lane (host/network_lanes.h), never on the worker pool: check the tab's required
// fields, save the record into the credential store and wait, then run the target
// (core/publish/connection_publisher.h). A refusal (an empty required field,
// an article without text, no such article) rejects with its sentence; everything else,
// failures included, resolves with the result. The publish request is built here from the
// stored article, so the page cannot send a stale copy. Results never carry the raw reply.
// Only http(s) addresses with a host are opened; anything else is refused.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "host_services.h"
#include "project_session.h"
#include "publish/connection_publisher.h"
#include "publish/connection_record.h"
#include "publish/external_link.h"
#include "publish/publish_http.h"
#include "publish/wordpress_publisher.h"
#include "storage/project_save_loop.h"
#include "system_browser.h"
#include "text/user_error.h"
#include "vault/credential_store.h"

namespace vellora::host {
namespace {

using publish::ConnectionPublisher;
using publish::PublishOutcome;
using publish::PublishTarget;

constexpr const char* kBrowserFailedMessage = "Không mở được địa chỉ này trong trình duyệt.";

// [{id?: whole number, name: text}], or absent.
bool isTermList(const Json& args, const char* name) {
  if (!args.contains(name)) return true;
  if (!args[name].is_array()) return false;
  for (const Json& term : args[name]) {
    if (!term.is_object() || !term.contains("name") || !term["name"].is_string()) return false;
    if (term.contains("id") && !publish::wholeId(term["id"])) return false;
  }
  return true;
}

std::optional<std::string> checkWordPressChoices(const Json& args) {
  if (!isTermList(args, "categories")) return "`categories` must be a list of {id?, name}";
  if (!isTermList(args, "tags")) return "`tags` must be a list of {id?, name}";
  if (auto bad = optionalBool("featuredImage")(args)) return bad;
  if (args.contains("scheduledAt") && !args["scheduledAt"].is_number()) return "`scheduledAt` must be a number";
  return std::nullopt;
}

std::vector<publish::TermChoice> termChoices(const Json& args, const char* name) {
  std::vector<publish::TermChoice> choices;
  if (!args.contains(name)) return choices;
  for (const Json& term : args[name]) {
    choices.push_back(
        {term.contains("id") ? publish::wholeId(term["id"]) : std::nullopt, term["name"].get<std::string>()});
  }
  return choices;
}

double nowMs() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// The choices beyond the fields, read against the stored article.
publish::PublishChoices choicesFor(PublishTarget target, const Json& args, const project::Article& article) {
  publish::PublishChoices choices;
  choices.updateRemembered = args.value("update", false);
  if (target != PublishTarget::kWordPress) return choices;
  choices.categories = termChoices(args, "categories");
  choices.tags = termChoices(args, "tags");
  if (args.value("featuredImage", false) && article.featuredImage) choices.featuredImageUrl = *article.featuredImage;
  if (args.contains("scheduledAt"))
    choices.scheduledGmt = publish::wordPressDateGmt(args["scheduledAt"].get<double>(), nowMs());
  return choices;
}

Json publishedPostsOf(const project::Article& article) {
  return article.extra.value(publish::kPublishedPostsMember, Json::array());
}

void answer(const HostServices& services, const CommandReply& reply, const PublishOutcome& outcome) {
  if (outcome.refusal) {
    reply.reject(*outcome.refusal);
  } else {
    reply.resolve(messageInLanguage(services, outcome.result.toJson()));
  }
}

// Runs `work` in the network lane `lane`; it answers the reply itself. Anything it lets escape
// is answered with the generic sentence, since its text may hold anything.
template <typename Work>
void onNetwork(HostServices& services, const std::string& lane, CommandReply reply, Work work) {
  networkLane(services, lane)([&services, reply, work = std::move(work)] {
    try {
      work(reply);
    } catch (const UserError& e) {
      reply.reject(sentenceFor(services, e.what()), e.details());
    } catch (...) {
      reply.reject(kUnexpectedFailureMessage);
    }
  });
}

// What a test and a publish name: the services and the target.
struct TargetCommand {
  HostServices* services;
  PublishTarget target;
};

void testConnection(const TargetCommand& c, const Json& args, CommandReply reply) {
  HostServices* const svc = c.services;
  const ConnectionPublisher actions(requireCredentials(*svc), svc->http, svc->haravanApiBase);
  const std::string lane = std::string("test_") + publish::publishTargetName(c.target) + "_connection";
  onNetwork(*svc, lane, std::move(reply),
            [svc, actions, target = c.target, record = args["record"]](const CommandReply& r) {
              answer(*svc, r, actions.testConnection(target, record));
            });
}

void publishArticle(const TargetCommand& c, const Json& args, CommandReply reply) {
  HostServices* const svc = c.services;
  const ConnectionPublisher actions(requireCredentials(*svc), svc->http, svc->haravanApiBase);
  const auto project = svc->project->requireOpen();
  const std::string lane = std::string("publish_") + publish::publishTargetName(c.target);
  onNetwork(*svc, lane, std::move(reply), [svc, actions, target = c.target, project, args](const CommandReply& r) {
    const std::string id = args["articleId"].get<std::string>();
    const auto article = project->article(id);
    if (!article) throw UserError(kArticleMissingMessage);
    const auto request = publish::PublishRequest::forArticle(article->title, article->content, article->metaDescription,
                                                             article->focusKeyword, article->lsiKeywords,
                                                             args["status"].get<std::string>());
    const PublishOutcome outcome = actions.publish(target, args["record"], request, publishedPostsOf(*article),
                                                   choicesFor(target, args, *article));
    if (outcome.publishedPosts) project->updateArticle(id, {{publish::kPublishedPostsMember, *outcome.publishedPosts}});
    answer(*svc, r, outcome);
  });
}

void connectionRecords(HostServices* services, const Json&, CommandReply reply) {
  const auto credentials = requireCredentials(*services);
  const auto page = [&credentials](const char* section, std::initializer_list<const char*> fields) {
    return publish::connectionForPage(section, credentials->get(section), fields);
  };
  reply.resolve({
      {"wordpress", page("wordpress", {"siteUrl", "username", "applicationPassword"})},
      {"haravan", page("haravan", {"shopDomain", "accessToken", "blogId"})},
      {"webhook", page("webhook", {"webhookUrl", "secretToken"})},
  });
}

void rememberedPost(HostServices* services, const Json& args, CommandReply reply) {
  const auto article = services->project->requireOpen()->article(args["articleId"].get<std::string>());
  const auto post =
      article ? ConnectionPublisher::rememberedFor(*publish::publishTargetNamed(args["platform"].get<std::string>()),
                                                   args["record"], publishedPostsOf(*article))
              : std::nullopt;
  if (!post) {
    reply.resolve(nullptr);
    return;
  }
  Json found = {{"postId", post->postId}};
  if (post->postUrl) found["postUrl"] = *post->postUrl;
  reply.resolve(found);
}

void openExternalUrl(const Json& args, CommandReply reply) {
  const bool asked = openInSystemBrowser(args["url"].get_ref<const std::string&>(), [reply](bool started) {
    if (started) {
      reply.resolve(Json::object());
    } else {
      reply.reject(kBrowserFailedMessage);
    }
  });
  if (!asked) throw UserError(publish::kExternalLinkRefusedMessage);
}

}  // namespace

void registerPublishCommands(CommandTable& table, HostServices& services) {
  const ArgumentCheck publishArgs =
      allOf(requireRecord, requireArticleId, requireOneOf("status", {"draft", "publish"}), optionalBool("update"));
  for (const PublishTarget target : {PublishTarget::kWordPress, PublishTarget::kHaravan, PublishTarget::kWebhook}) {
    const std::string name = publish::publishTargetName(target);
    const TargetCommand c{&services, target};
    const ArgumentCheck check =
        target == PublishTarget::kWordPress ? allOf(publishArgs, checkWordPressChoices) : publishArgs;
    table.add("test_" + name + "_connection", {requireRecord, handledBy(c, testConnection)});
    table.add("publish_" + name, {check, handledBy(c, publishArticle)});
  }
  table.add("publish_connection_records", {{}, handledBy(&services, connectionRecords)});
  table.add("publish_remembered_post",
            {allOf(requireRecord, requireArticleId, requireOneOf("platform", {"wordpress", "haravan"})),
             handledBy(&services, rememberedPost)});
  table.add("open_external_url", {requireText("url"), openExternalUrl});
}

VELLORA_HOST_COMMANDS(50, registerPublishCommands);

}  // namespace vellora::host
