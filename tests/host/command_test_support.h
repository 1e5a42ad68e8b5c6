// For command tests: a project session whose saves go nowhere, an HTTP client that sends
// nothing, and one call through a table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_table.h"
#include "host_services.h"
#include "net/http_client.h"
#include "project_session.h"
#include "storage/project_save_loop.h"
#include "text/user_error.h"

namespace vellora::host::testing {

// Gives `services` a session and opens it on `data`; every save succeeds at once, or, given
// `failure`, every snapshot write fails with that sentence.
inline std::shared_ptr<storage::ProjectSaveLoop> openInMemoryProject(HostServices& services,
                                                                     storage::ProjectData data,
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

// Runs every job handed to runInBackground or runNetworkRead at once, on the calling thread.
inline void runJobsAtOnce(HostServices& services) {
  services.runInBackground = [](std::function<void()> job) { job(); };
  services.runNetworkRead = services.runInBackground;
}

// Dispatches one call from our own page and returns its one answer (with runJobsAtOnce, also
// for commands that answer from the background).
inline CommandOutcome callCommand(const CommandTable& table, const std::string& name, const Json& args) {
  std::vector<CommandOutcome> outcomes;
  table.dispatch(name, args, true, CommandReply([&outcomes](CommandOutcome o) { outcomes.push_back(std::move(o)); }));
  return outcomes.size() == 1 ? outcomes.front() : CommandOutcome{std::nullopt, "answered " + std::to_string(outcomes.size()) + " times"};
}

}  // namespace vellora::host::testing
