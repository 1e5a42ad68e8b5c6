// For command tests: a project session whose saves go nowhere, an HTTP client that sends
// nothing, Gemini's answers, and one call through a table, answered from whichever thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command_table.h"
#include "host_services.h"
#include "net/http_client.h"
#include "network_lanes.h"
#include "project_session.h"
#include "storage/project_save_loop.h"
#include "support/fixtures.h"
#include "text/user_error.h"

namespace vellora::host::testing {

// Shared with the core tests (tests/support/fixtures.h).
using vellora::testing::memoryCredentials;
using vellora::testing::testArticle;

// Gives `services` a session and opens it on `data`; every save succeeds at once, or, given
// `failure`, every snapshot write fails with that sentence.
inline std::shared_ptr<storage::ProjectSaveLoop> openInMemoryProject(HostServices& services, storage::ProjectData data,
                                                                     std::string failure = "") {
  if (!services.project) services.project = std::make_shared<ProjectSession>("", nullptr);
  storage::ProjectSaveLoop::Writers writers;
  writers.writeGeminiSection = [](const Json&) {};
  writers.writeSnapshot = [failure](const storage::ProjectData&, std::uint64_t expected, bool,
                                    const storage::ChangedArticles&) {
    if (!failure.empty()) throw UserError(failure);
    return expected + 1;
  };
  return services.project->open(std::move(data), 0, std::move(writers));
}

// Counts the requests that reach it, and answers none: for what must not go out.
class CountingHttpClient final : public net::HttpClient {
 public:
  net::HttpOutcome send(const net::HttpRequest&) override {
    ++sent;
    return {std::nullopt, "not sent"};
  }
  int sent = 0;
};

// The key a Gemini request carries (its x-goog-api-key header).
inline std::string geminiKeyOf(const net::HttpRequest& request) {
  for (const auto& [name, value] : request.headers) {
    if (name == "x-goog-api-key") return value;
  }
  return "";
}

// Gemini's answer with `text` as its one candidate.
inline net::HttpOutcome geminiReply(const std::string& text) {
  net::HttpResponse response;
  response.status = 200;
  response.body = Json{{"candidates", {{{"content", {{"parts", {{{"text", text}}}}}}}}}}.dump();
  return {response, ""};
}

// Gemini's quota refusal (429), which, like Gemini's own, quotes the key it refused.
inline net::HttpOutcome geminiQuotaRefusal(const std::string& key) {
  net::HttpResponse response;
  response.status = 429;
  response.body = R"({"error": "quota exhausted for )" + key + R"("})";
  return {response, ""};
}

// Runs every job handed to runInBackground at once, on the calling thread; network work goes
// to lanes of the program's own kind.
inline void runJobsAtOnce(HostServices& services) {
  services.runInBackground = [](std::function<void()> job) { job(); };
  services.network = std::make_shared<NetworkLanes>();
}

// The one answer of a call, given on whichever thread (the caller's, a network lane's).
class AwaitedAnswer {
 public:
  CommandReply reply() const {
    return CommandReply([state = state_](CommandOutcome outcome) {
      std::lock_guard lock(state->mutex);
      state->outcome = std::move(outcome);
      state->given.notify_all();
    });
  }
  // The answer, or an error saying none came within `patience`.
  CommandOutcome wait(std::chrono::seconds patience = std::chrono::seconds(20)) const {
    std::unique_lock lock(state_->mutex);
    if (!state_->given.wait_for(lock, patience, [this] { return state_->outcome.has_value(); })) {
      return {std::nullopt, "no answer within " + std::to_string(patience.count()) + " s"};
    }
    return *state_->outcome;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable given;
    std::optional<CommandOutcome> outcome;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Dispatches one call from our own page and returns its one answer (with runJobsAtOnce, also
// for commands that answer from the background or a network lane).
inline CommandOutcome callCommand(const CommandTable& table, const std::string& name, const Json& args) {
  const AwaitedAnswer answer;
  table.dispatch(name, args, true, answer.reply());
  return answer.wait();
}

}  // namespace vellora::host::testing
