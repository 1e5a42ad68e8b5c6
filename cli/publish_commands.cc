// publish TARGET, test-connection TARGET, shop-domain: the publishers from a script.
//
// publish / test-connection: TARGET is wordpress, haravan or webhook. Standard input is a JSON
// object {record, request}: record is the target's connection record (as the credential
// store keeps it), request the PublishRequest members (publish only). Standard output is the
// redacted PublishResult as JSON; exit 0 when it succeeded, 1 when not (its message also on
// standard error), 2 for bad input. Secrets come only on standard input.
// Haravan requests go to the public API host, or to the shop's own address when shopDomain
// is written with a scheme or is a loopback host, which is how a local server is reached.
//
// shop-domain: a shop-domain text in, its normalised host out (exactly, no newline).
#include "cli_command.h"
#include "net/http_client.h"
#include "publish/haravan_publisher.h"
#include "publish/webhook_publisher.h"
#include "publish/wordpress_publisher.h"
#include "text/json.h"
#include "text/user_error.h"

namespace vellora::cli {
namespace {

enum class Action { kPublish, kTest };

std::string targetFrom(const Invocation& invocation, const char* command) {
  const std::string usage = std::string("usage: vellora-cli ") + command + " wordpress|haravan|webhook";
  if (invocation.args.size() != 1) throw UsageError(usage);
  const std::string& target = invocation.args[0];
  if (target != "wordpress" && target != "haravan" && target != "webhook") throw UsageError(usage);
  return target;
}

Json inputFrom(const Invocation& invocation, Action action) {
  Json in = parseInput(invocation.input, "standard input must be a JSON object {record, request}");
  if (!in.is_object()) throw UsageError("standard input must be a JSON object {record, request}");
  if (!in.contains("record")) throw UsageError("record is missing");
  if (action == Action::kPublish && !in.contains("request")) throw UsageError("request is missing");
  return in;
}

publish::PublishResult run(const std::string& target, Action action, const Json& in) {
  auto http = net::makeCurlHttpClient();
  const Json& record = in["record"];
  if (target == "wordpress") {
    const auto connection = publish::WordPressConnection::fromJson(record);
    const publish::WordPressPublisher publisher(http);
    return action == Action::kPublish
               ? publisher.publishToWordPress(connection, publish::PublishRequest::fromJson(in["request"]))
               : publisher.testWordPressConnection(connection);
  }
  if (target == "haravan") {
    const auto connection = publish::HaravanConnection::fromJson(record);
    const publish::HaravanPublisher publisher(http, publish::kHaravanPublicApiBase);
    return action == Action::kPublish
               ? publisher.publishToHaravan(connection, publish::PublishRequest::fromJson(in["request"]))
               : publisher.testHaravanConnection(connection);
  }
  const auto connection = publish::WebhookConnection::fromJson(record);
  const publish::WebhookPublisher publisher(http);
  return action == Action::kPublish
             ? publisher.publishToWebhook(connection, publish::PublishRequest::fromJson(in["request"]))
             : publisher.testWebhookConnection(connection);
}

int runAction(const Invocation& invocation, Action action, const char* command) {
  const std::string target = targetFrom(invocation, command);
  const Json in = inputFrom(invocation, action);
  publish::PublishResult result;
  try {
    result = run(target, action, in);
  } catch (const UserError& e) {
    // Only the record and request readers throw: the input was bad, nothing was sent.
    throw UsageError(e.what());
  }
  writeOut(result.toJson().dump(-1, ' ', false, Json::error_handler_t::replace));
  if (result.success) return 0;
  writeErr(result.message);
  if (!result.details.empty()) writeErr(result.details);
  return 1;
}

int publishCommand(const Invocation& invocation) { return runAction(invocation, Action::kPublish, "publish"); }

int testConnectionCommand(const Invocation& invocation) {
  return runAction(invocation, Action::kTest, "test-connection");
}

int shopDomainCommand(const Invocation& invocation) {
  if (!invocation.args.empty()) throw UsageError("this command takes no arguments");
  writeOut(publish::normaliseShopDomain(invocation.input));
  return 0;
}

const CommandRegistration publishArticle{
    "publish",
    publishCommand,
    {.summary = "Publishes an article to WordPress, a Haravan shop blog or a webhook.",
     .usage = "wordpress|haravan|webhook",
     .arguments = "the target to publish to.",
     .input = "a JSON object {record, request}: record is the target's connection record, secrets included; "
              "request the article to publish (title, content, metaDescription, focusKeyword, ...).",
     .output = "the result as a JSON object (success, message, ...), every secret hidden; for WordPress, "
               "seoMetaSent says whether the SEO title, description and focus keyword went with the post "
               "(the site has the Vellora SEO Meta plugin).",
     .example = "vellora-cli publish wordpress < publish.json",
     .exitCodes = "0 published; 1 the target refused or could not be reached (the message also on standard "
                  "error); 2 bad usage or unreadable input, and nothing was sent."}};
const CommandRegistration testConnection{
    "test-connection",
    testConnectionCommand,
    {.summary = "Checks a WordPress, Haravan or webhook connection without publishing.",
     .usage = "wordpress|haravan|webhook",
     .arguments = "the target whose connection to check.",
     .input = "a JSON object {record}: the target's connection record, secrets included.",
     .output = "the result as a JSON object (success, message, ...), every secret hidden.",
     .example = "vellora-cli test-connection haravan < connection.json",
     .exitCodes = "0 the connection works; 1 it does not (the message also on standard error); 2 bad usage or "
                  "unreadable input."}};
const CommandRegistration shopDomain{
    "shop-domain",
    shopDomainCommand,
    {.summary = "Turns a Haravan shop address as typed into its host.",
     .input = "the shop address.",
     .output = "the host, exactly.",
     .example = "printf 'https://shop.myharavan.com/admin' | vellora-cli shop-domain"}};

}  // namespace
}  // namespace vellora::cli
