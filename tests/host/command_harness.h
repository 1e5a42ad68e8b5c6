// Runs commands through a CommandTable the way the bridge does, with background work run at
// once on the test's thread, network work in lanes of the program's own kind, and every event
// kept, so a test sees each reply and what the page would have heard.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_table.h"
#include "command_test_support.h"
#include "host_services.h"
#include "network_lanes.h"
#include "text/json.h"

namespace vellora::host::testing {

class CommandHarness {
 public:
  CommandHarness() {
    services.emitEvent = [this](const std::string& name, const Json& payload) { events.emplace_back(name, payload); };
    services.runInBackground = [this](std::function<void()> job) { jobs_.push_back(std::move(job)); };
    services.network = std::make_shared<NetworkLanes>();
  }

  // The one outcome of a call, after its background work has run.
  CommandOutcome call(const std::string& name, const Json& args = Json::object()) {
    const AwaitedAnswer answer;
    table.dispatch(name, args, true, answer.reply());
    while (!jobs_.empty()) {
      for (auto& job : std::exchange(jobs_, {})) job();
    }
    CommandOutcome outcome = answer.wait();
    seen.push_back(outcome.value ? outcome.value->dump() : outcome.error);
    return outcome;
  }

  // Every reply and event so far, as text, for checks that something never reached the page.
  std::vector<std::string> everythingSeen() const {
    std::vector<std::string> all = seen;
    for (const auto& [name, payload] : events) all.push_back(name + payload.dump());
    return all;
  }

  std::vector<Json> eventsNamed(const std::string& name) const {
    std::vector<Json> out;
    for (const auto& [n, payload] : events) {
      if (n == name) out.push_back(payload);
    }
    return out;
  }

  HostServices services;
  CommandTable table;
  std::vector<std::pair<std::string, Json>> events;
  std::vector<std::string> seen;

 private:
  std::vector<std::function<void()>> jobs_;
};

}  // namespace vellora::host::testing
