// repurpose_article: runs one repurposing kind on a stored article.
//
// Arguments: {articleId, kind: "rewrite" | "video" | "social" | "newsletter", tone?,
// durationSeconds?, platform?}. The article is read from the project at the moment of the
// call; the key pool and model come from the live settings (the vault's keys laid over them).
// The AI call runs in the command's network lane (host/network_lanes.h), given up when the
// program ends. Reply: {"markdown"} for a rewrite, else the record (VideoScript, SocialPost,
// EmailNewsletter as JSON). A failure rejects with the user's sentence (the kind's no-content
// message, or its prefix and the failure). A key rotation moves the active key in the live
// settings and tells the page "gemini-key-rotated" with the two positions and the reason: the
// key itself never leaves the host.
//
// The rewrite goes back into the article in two steps, so that the writer is asked first:
//   repurpose_rewrite_preview {articleId, markdown} → {title, words, newWords} (word counts as
//       the SEO audit counts them, of the stored text and of the rewrite)
//   repurpose_apply_rewrite {articleId, markdown}   → {undoId}: the article's text replaced
//       after a checkpoint (project_undo_replacement puts it back)
#include <memory>
#include <optional>
#include <string>

#include "ai/gemini_client.h"
#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "host_services.h"
#include "network_lanes.h"
#include "page_gemini_client.h"
#include "project_session.h"
#include "repurpose/article_repurposing.h"
#include "seo/seo_figures.h"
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

std::optional<std::string> checkArgumentsObject(const Json& args) {
  if (!args.is_object()) return "the arguments must be an object";
  return std::nullopt;
}

std::optional<std::string> checkKindAndChoices(const Json& args) {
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

void repurposeArticle(HostServices* services, const Json& args, CommandReply reply) {
  auto project = services->project->requireOpen();
  auto client = services->gemini;
  const std::string articleId = args["articleId"].get<std::string>();
  const auto kind = *repurpose::repurposeKindFromName(args["kind"].get<std::string>());
  const repurpose::RepurposeRequest choices = choicesFrom(args);
  answerOnNetwork(
      *services, "repurpose_article", reply,
      [project, client, articleId, kind, choices](const NetworkLanes::Cancelled& cancelled) {
        const auto article = project->article(articleId);
        if (!article) throw UserError(kArticleMissingMessage);
        ai::GeminiRequestOptions options = requestOptionsFor(project);
        options.cancelled = cancelled;  // the program ends: the page will not hear the answer
        return repurpose::repurposeArticle(*client, kind, *article, choices, options);
      },
      kRepurposeFailedMessage);
}

void previewRewrite(HostServices* services, const Json& args, CommandReply reply) {
  const auto article = services->project->requireOpen()->article(args["articleId"].get<std::string>());
  if (!article) throw UserError(kArticleMissingMessage);
  reply.resolve({{"title", article->title},
                 {"words", seo::measureBody(article->content, {}).words},
                 {"newWords", seo::measureBody(args["markdown"].get<std::string>(), {}).words}});
}

void applyRewrite(HostServices* services, const Json& args, CommandReply reply) {
  auto replacements = services->project->requireReplacements();
  answerInBackground(
      *services, std::move(reply),
      [replacements, id = args["articleId"].get<std::string>(), markdown = args["markdown"].get<std::string>()] {
        const auto replaced = replacements->replaceArticle(id, [&](const project::Article&) {
          return Json{{"content", markdown}};
        });
        if (!replaced) throw UserError(kArticleMissingMessage);
        return Json{{"undoId", replaced->undoId}};
      });
}

}  // namespace

void registerRepurposeCommands(CommandTable& table, HostServices& services) {
  const ArgumentCheck rewrite = allOf(requireArticleId, requireText("markdown"));
  table.add("repurpose_article", {allOf(checkArgumentsObject, requireArticleId, checkKindAndChoices),
                                  handledBy(&services, repurposeArticle)});
  table.add("repurpose_rewrite_preview", {rewrite, handledBy(&services, previewRewrite)});
  table.add("repurpose_apply_rewrite", {rewrite, handledBy(&services, applyRewrite)});
}

VELLORA_HOST_COMMANDS(40, registerRepurposeCommands);

}  // namespace vellora::host
