// Answering a command from a worker: the one rule every command group follows for blocking work.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "command_table.h"
#include "host_services.h"
#include "network_lanes.h"
#include "project_session.h"
#include "text/failure_sentences.h"
#include "text/user_error.h"

namespace vellora::host {

// The interface language of the open project ("vi" before it is open): the language of
// the sentences of failures (text/failure_sentences.h) the host answers with.
inline std::string interfaceLanguage(const HostServices& services) {
  return services.project ? services.project->interfaceLanguage() : "vi";
}

// A failure's sentence as the page shows it: in the interface language.
inline std::string sentenceFor(const HostServices& services, const std::string& sentence) {
  return text::inLanguage(sentence, interfaceLanguage(services));
}

// A result whose "message" is a sentence for the page (a publish or key-test result), in the
// interface language.
inline Json messageInLanguage(const HostServices& services, Json result) {
  if (result.contains("message") && result["message"].is_string()) {
    result["message"] = sentenceFor(services, result["message"].get<std::string>());
  }
  return result;
}

// Runs `work` through `run` (the worker pool, or a strand on it) and answers with what it
// returns, or with its UserError sentence and details. Anything else is answered with
// `fallback`: its own text may hold anything.
template <typename Run, typename Work>
void answerThrough(const Run& run, CommandReply reply, Work work, std::string fallback = kUnexpectedFailureMessage,
                   const HostServices* services = nullptr) {
  run([reply, work = std::move(work), fallback = std::move(fallback), services]() mutable {
    try {
      reply.resolve(work());
    } catch (const UserError& e) {
      reply.reject(services ? sentenceFor(*services, e.what()) : std::string(e.what()), e.details());
    } catch (...) {
      reply.reject(fallback);
    }
  });
}

// On the pool that serves editor changes, saves and close: never for work that goes to the network.
template <typename Work>
void answerInBackground(HostServices& services, CommandReply reply, Work work,
                        std::string fallback = kUnexpectedFailureMessage) {
  answerThrough(services.runInBackground, std::move(reply), std::move(work), std::move(fallback), &services);
}

// A runner for answerThrough: the network lane `lane`, after what it holds (host/network_lanes.h).
inline std::function<void(std::function<void()>)> networkLane(const HostServices& services, std::string lane) {
  return [network = services.network, lane = std::move(lane)](std::function<void()> job) {
    network->queue(lane, [job = std::move(job)](const NetworkLanes::Cancelled&) { job(); });
  };
}

// As answerInBackground, for work that goes to the network: in the lane `lane`, after what it
// holds, never on the pool. `work()`, or `work(cancelled)` for work that may be given up:
// nothing cancels a queued lane but the program ending, and a request whose answer nobody will
// hear must not hold the exit up for the minutes a slow peer may take.
template <typename Work>
void answerOnNetwork(HostServices& services, const std::string& lane, CommandReply reply, Work work,
                     std::string fallback = kUnexpectedFailureMessage) {
  services.network->queue(lane, [&services, reply = std::move(reply), work = std::move(work),
                                 fallback = std::move(fallback)](const NetworkLanes::Cancelled& cancelled) mutable {
    answerThrough([](auto&& job) { job(); }, reply,
                  [&] {
                    if constexpr (std::is_invocable_v<Work&, const NetworkLanes::Cancelled&>) {
                      return work(cancelled);
                    } else {
                      return work();
                    }
                  },
                  fallback, &services);
  });
}

}  // namespace vellora::host
