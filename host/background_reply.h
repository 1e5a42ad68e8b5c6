// Answering a command from a worker: the one rule every command group follows for blocking work.
#pragma once

#include <string>
#include <utility>

#include "command_table.h"
#include "host_services.h"
#include "text/user_error.h"

namespace vellora::host {

// Runs `work` through `run` (the worker pool, or a strand on it) and answers with what it
// returns, or with its UserError sentence. Anything else is answered with `fallback`: its own
// text may hold anything.
template <typename Run, typename Work>
void answerThrough(const Run& run, CommandReply reply, Work work, std::string fallback = kUnexpectedFailureMessage) {
  run([reply, work = std::move(work), fallback = std::move(fallback)]() mutable {
    try {
      reply.resolve(work());
    } catch (const UserError& e) {
      reply.reject(e.what());
    } catch (...) {
      reply.reject(fallback);
    }
  });
}

template <typename Work>
void answerInBackground(HostServices& services, CommandReply reply, Work work,
                        std::string fallback = kUnexpectedFailureMessage) {
  answerThrough(services.runInBackground, std::move(reply), std::move(work), std::move(fallback));
}

}  // namespace vellora::host
