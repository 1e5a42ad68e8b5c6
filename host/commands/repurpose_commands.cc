// repurpose_article: runs one repurposing kind on a stored article.
//
// Arguments: {articleId, kind: "rewrite" | "video" | "social" | "newsletter", tone?,
// durationSeconds?, platform?}. The article is read from the project at the moment of the
// call; the key pool and model come from the live settings (the vault's keys laid over them).
// The AI call runs in the background. Reply: {"markdown"} for a rewrite, else the record
// (VideoScript, SocialPost, EmailNewsletter as JSON). A failure rejects with the user's
// sentence (the kind's no-content message, or its prefix and the failure). A key rotation
// moves the active key in the live settings and tells the page "gemini-key-rotated" with the
// two positions and the reason: the key itself never leaves the host.
#include <memory>
#include <optional>
#include <string>

#include "ai/gemini_client.h"
#include "background_reply.h"
#include "command_table.h"
#include "host_services.h"
#include "page_gemini_client.h"
#include "project_session.h"
#include "repurpose/article_repurposing.h"
#include "storage/project_save_loop.h"
#include "text/user_error.h"

namespace vellora::host {
namespace {

constexpr const char* kRepurposeFailedMessage = "Không thể biến tấu bài viết.";

// The user's choices for the prompt; only the members the page may set are read.
repurpose::RepurposeRequest choicesFrom(const Json& args) {
  Json choices = Json::object();
  for (const char* name : {"tone", "durationSeconds", "platform"}) {
    if (args.contains(name)) choices[name] = args[name];
  }
  return repurpose::repurposeRequestFromJson(choices);
}

std::optional<std::string> decodeArgs(const Json& args) {
  if (!args.is_object()) return "the arguments must be an object";
  if (!args.contains("articleId") || !args["articleId"].is_string()) return "`articleId` must be text";
  if (!args.contains("kind") || !args["kind"].is_string() ||
      !repurpose::repurposeKindFromName(args["kind"].get<std::string>())) {
    return "`kind` must be rewrite, video, social or newsletter";
  }
  try {
    choicesFrom(args);
  } catch (const UserError& e) {
    return e.what();
  }
  return std::nullopt;
}

}  // namespace

void registerRepurposeCommands(CommandTable& table, HostServices& services) {
  HostServices* const svc = &services;

  table.add("repurpose_article",
            {decodeArgs, [svc](const Json& args, CommandReply reply) {
               auto project = svc->project->requireOpen();
               auto client = svc->gemini;
               const std::string articleId = args["articleId"].get<std::string>();
               const auto kind = *repurpose::repurposeKindFromName(args["kind"].get<std::string>());
               const repurpose::RepurposeRequest choices = choicesFrom(args);
               answerInBackground(
                   *svc, reply,
                   [project, client, articleId, kind, choices] {
                     const auto article = project->article(articleId);
                     if (!article) throw UserError(kArticleMissingMessage);
                     return repurpose::repurposeArticle(*client, kind, *article, choices,
                                                        requestOptionsFor(project));
                   },
                   kRepurposeFailedMessage);
             }});
}

VELLORA_HOST_COMMANDS(40, registerRepurposeCommands);

}  // namespace vellora::host
