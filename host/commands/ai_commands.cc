// The AI actions of the workspace and the Settings page's key tools.
//
//   generate_outline {articleId}  → {status: "done", article, undoId} | {status: "needsApiKey"} |
//                                   {status: "missing"} (no such article: nothing happens);
//                                   the result is stored as a replacement (undo_replacement)
//   write_article {articleId}     → {status: "written", article} | {status: "needsApiKey"} |
//                                   {status: "busy"} (a run is going on) | {status: "missing"} |
//                                   {status: "stopped"} (stop_writing ended it; nothing stored);
//                                   while it runs, "ai-writing-progress" {articleId, section, total}
//                                   as each request starts (section 1 is the opening)
//   stop_writing {}               → {stopping}: whether a run was going on; it ends once the
//                                   request in flight is answered
//   ai_writing_state {}           → {writing}; every change is also the event "ai-writing" {writing}
//   model_catalogue {}            → [ModelInfo] (the built-in list)
//   list_models {position?}       → [ModelInfo] for the key at that pool position, else the
//                                   active key (else the first); no key: kNoKeyToScanMessage
//   test_api_key {position, model, customModelId?} → {success, message, details} (message one
//                                   line; details what the server said, "" on success)
//
// Alerts and failures reject with the sentence to show. The AI calls run in each command's
// network lane (host/network_lanes.h), never on the worker pool; the program ending gives up an
// outline's or a writing run's request in flight.
// Keys stay in the host: a rotation moves the active key in the live settings and tells the
// page "gemini-key-rotated" with the two positions and the reason only.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "ai/article_writer.h"
#include "ai/gemini_client.h"
#include "ai/key_pool.h"
#include "ai/key_pool_edits.h"
#include "ai/model_catalogue.h"
#include "ai/outline_generator.h"
#include "background_reply.h"
#include "command_args.h"
#include "command_table.h"
#include "host_services.h"
#include "network_lanes.h"
#include "page_gemini_client.h"
#include "project_session.h"
#include "storage/project_save_loop.h"
#include "text/user_error.h"

namespace vellora::host {
namespace {

using storage::ProjectSaveLoop;

constexpr const char* kNoKeyAtPositionMessage =
    "Vui lòng cài đặt ít nhất một Google Gemini API Key trong phần Cài Đặt.";
constexpr const char* kNoKeyToScanMessage = "Vui lòng thêm ít nhất một API Key trước khi quét mô hình.";

// `customModelId` absent, null or text.
std::optional<std::string> checkCustomModelId(const Json& args) {
  if (args.contains("customModelId") && !args["customModelId"].is_string() && !args["customModelId"].is_null()) {
    return "`customModelId` must be text";
  }
  return std::nullopt;
}

// `position` absent, null or a whole number from 0.
std::optional<std::string> checkOptionalPosition(const Json& args) {
  if (args.is_object() && args.contains("position") && !args["position"].is_null()) return requirePosition(args);
  return std::nullopt;
}

Json modelsJson(const std::vector<ai::ModelInfo>& models) {
  // Started as an array so that an empty list reaches the page as [] and not as null.
  Json out = Json::array();
  for (const auto& m : models) {
    out.push_back({{"id", m.id}, {"name", m.name}, {"badge", m.badge}, {"description", m.description}});
  }
  return out;
}

class AiHost {
 public:
  explicit AiHost(HostServices& services) : services_(services) {}

  std::shared_ptr<ProjectSaveLoop> project() const { return services_.project->requireOpen(); }
  const ai::GeminiClient& client() const { return *services_.gemini; }
  HostServices& services() const { return services_; }

  void setAiWriting(const std::shared_ptr<ProjectSaveLoop>& project, bool writing) {
    if (writing) stopRequested_ = abandoned_ = false;
    // A close that ends the run does not wait for the model's answer to the request in flight.
    project->setAiWriting(writing, [this] { requestStop(true); });
    services_.emitEvent("ai-writing", {{"writing", writing}});
  }

  // `abandon`: the request in flight is dropped too, instead of awaited.
  void requestStop(bool abandon) {
    stopRequested_ = true;
    if (abandon) abandoned_ = true;
  }
  bool stopRequested() const { return stopRequested_; }
  bool abandoned() const { return abandoned_; }

  // The stored key at a pool position.
  // The key at a position of the pool the Settings page shows, or the active one.
  static std::string keyAt(const std::shared_ptr<ProjectSaveLoop>& project, std::optional<std::uint64_t> position,
                           const char* noKeyMessage) {
    const project::AppSettings settings = project->settings();
    ai::KeyPoolEdit pool = ai::keyPoolOf(settings.geminiApiKey, settings.geminiApiKeys, settings.activeKeyIndex);
    std::string key;
    if (!position) {
      key = ai::activeKeyOf(pool);
    } else if (*position < pool.keys.size()) {
      key = pool.keys[*position];
    }
    if (key.empty()) throw UserError(noKeyMessage);
    return key;
  }

 private:
  HostServices& services_;
  std::atomic<bool> stopRequested_ = false;  // for the run going on
  std::atomic<bool> abandoned_ = false;
};

// Lowers the AI-writing flag raised for a run when the run ends, however it ends.
class AiWritingRun {
 public:
  // Takes over a flag that is already raised; it does not raise it. The write_article handler does
  // that on the main thread, before the job is queued.
  AiWritingRun(std::shared_ptr<AiHost> host, std::shared_ptr<ProjectSaveLoop> project)
      : host_(std::move(host)), project_(std::move(project)) {}
  // Runs as the job's function returns or throws, before answerThrough sends the reply, so the
  // "ai-writing" event with false is posted ahead of the run's result.
  ~AiWritingRun() { host_->setAiWriting(project_, false); }
  // Not copyable, because a copy going out of scope would lower the flag while the run is still
  // going on.
  AiWritingRun(const AiWritingRun&) = delete;
  AiWritingRun& operator=(const AiWritingRun&) = delete;

 private:
  std::shared_ptr<AiHost> host_;
  std::shared_ptr<ProjectSaveLoop> project_;
};

void generateOutline(const std::shared_ptr<AiHost>& host, const Json& args, CommandReply reply) {
  auto project = host->project();
  auto replacements = host->services().project->requireReplacements();
  const std::string id = args["articleId"].get<std::string>();
  answerOnNetwork(
      host->services(), "generate_outline", std::move(reply),
      [host, project, replacements, id](const NetworkLanes::Cancelled& cancelled) {
        const auto article = project->article(id);
        if (!article) return Json{{"status", "missing"}};
        std::uint64_t undoId = 0;
        ai::OutlineAction action;
        action.updateArticle = [project, id](const Json& partial) { return project->updateArticle(id, partial); };
        // The outline it replaces, and any title or meta it fills, go into a
        // checkpoint first, and the writer can take the result back.
        action.storeResult = [&](const auto& resultFor) -> std::optional<project::Article> {
          const auto replaced = replacements->replaceArticle(id, resultFor);
          if (!replaced) return std::nullopt;
          undoId = replaced->undoId;
          return replaced->after;
        };
        ai::GeminiRequestOptions options = requestOptionsFor(project);
        options.cancelled = cancelled;  // the program ends: nothing was stored yet
        const ai::OutlineResult result = ai::generateOutline(*article, host->client(), options, action);
        if (result.outcome == ai::OutlineOutcome::kNeedsApiKey) {
          return Json{{"status", "needsApiKey"}};
        }
        Json done = {{"status", "done"}, {"article", result.article ? Json(*result.article) : Json(nullptr)}};
        if (undoId != 0) done["undoId"] = undoId;
        return done;
      });
}

void writeArticle(const std::shared_ptr<AiHost>& host, const Json& args, CommandReply reply) {
  auto project = host->project();
  // Checked and set here on the main thread, so two calls cannot both start.
  if (project->aiWriting()) {
    reply.resolve({{"status", "busy"}});
    return;
  }
  host->setAiWriting(project, true);
  const std::string id = args["articleId"].get<std::string>();
  answerOnNetwork(
      host->services(), "write_article", std::move(reply),
      [host, project, id](const NetworkLanes::Cancelled& cancelled) {
        const AiWritingRun run(host, project);
        const auto article = project->article(id);
        if (!article) return Json{{"status", "missing"}};
        ai::WriterAction action;
        action.checkpoint = [project] { project->checkpoint().get(); };
        action.findArticle = [project](const std::string& articleId) { return project->article(articleId); };
        action.updateArticleIfUnchanged = [host, project, id](const std::string& expected, const Json& partial) {
          // Under the project's lock: once stopped, the run stores nothing.
          return project->updateArticleIf(id, partial, [&](const project::Article& now) {
            return now.content == expected && !host->stopRequested();
          });
        };
        action.sectionStarted = [host, id](int section, int total) {
          host->services().emitEvent("ai-writing-progress",
                                     {{"articleId", id}, {"section", section}, {"total", total}});
        };
        action.stopRequested = [host] { return host->stopRequested(); };
        ai::GeminiRequestOptions options = requestOptionsFor(project);
        options.cancelled = [host, cancelled] { return host->abandoned() || cancelled(); };
        const ai::WriterResult result = ai::writeArticle(*article, host->client(), options, action);
        if (result.outcome == ai::WriterOutcome::kNeedsApiKey) {
          return Json{{"status", "needsApiKey"}};
        }
        if (result.outcome == ai::WriterOutcome::kStopped) return Json{{"status", "stopped"}};
        return Json{{"status", "written"}, {"article", result.article ? Json(*result.article) : Json(nullptr)}};
      });
}

void stopWriting(const std::shared_ptr<AiHost>& host, const Json&, CommandReply reply) {
  const auto project = host->services().project->loop();
  const bool writing = project && project->aiWriting();
  if (writing) host->requestStop(false);
  reply.resolve({{"stopping", writing}});
}

void aiWritingState(const std::shared_ptr<AiHost>& host, const Json&, CommandReply reply) {
  const auto project = host->services().project->loop();
  reply.resolve({{"writing", project && project->aiWriting()}});
}

void modelCatalogue(const Json&, CommandReply reply) { reply.resolve(modelsJson(ai::modelCatalogue())); }

void listModels(const std::shared_ptr<AiHost>& host, const Json& args, CommandReply reply) {
  auto project = host->project();
  std::optional<std::uint64_t> position;
  if (args.contains("position") && !args["position"].is_null()) position = args["position"].get<std::uint64_t>();
  answerOnNetwork(host->services(), "list_models", std::move(reply), [host, project, position] {
    return modelsJson(host->client().listModels(AiHost::keyAt(project, position, kNoKeyToScanMessage)));
  });
}

void testApiKey(const std::shared_ptr<AiHost>& host, const Json& args, CommandReply reply) {
  auto project = host->project();
  const auto position = args["position"].get<std::uint64_t>();
  const std::string model = ai::resolveModelId(args["model"].get<std::string>(),
                                               args.contains("customModelId") && args["customModelId"].is_string()
                                                   ? args["customModelId"].get<std::string>()
                                                   : "");
  answerOnNetwork(host->services(), "test_api_key", std::move(reply), [host, project, position, model] {
    const ai::KeyTestResult result =
        host->client().testApiKey(AiHost::keyAt(project, position, kNoKeyAtPositionMessage), model);
    return messageInLanguage(host->services(),
                             {{"success", result.success}, {"message", result.message}, {"details", result.details}});
  });
}

}  // namespace

void registerAiCommands(CommandTable& table, HostServices& services) {
  auto host = std::make_shared<AiHost>(services);
  table.add("generate_outline", {requireArticleId, handledBy(host, generateOutline)});
  table.add("write_article", {requireArticleId, handledBy(host, writeArticle)});
  table.add("stop_writing", {{}, handledBy(host, stopWriting)});
  table.add("ai_writing_state", {{}, handledBy(host, aiWritingState)});
  table.add("model_catalogue", {{}, modelCatalogue});
  table.add("list_models", {checkOptionalPosition, handledBy(host, listModels)});
  table.add("test_api_key",
            {allOf(requirePosition, requireText("model"), checkCustomModelId), handledBy(host, testApiKey)});
}

// Before main this stores only the function pointer and its order. The function itself runs from
// runCommandRegistrars, when the services it captures exist.
VELLORA_HOST_COMMANDS(30, registerAiCommands);

}  // namespace vellora::host
