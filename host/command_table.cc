/*
 * Routes a named call to its handler and delivers one outcome to the call's sink. Registrars,
 * collected in one process-wide list, are sorted and run to fill the table; after that
 * dispatchText parses a posted call and hands it to dispatch, which looks up the command, runs its
 * decoder if it has one, then its handler. Copies of a reply share one State, whose atomic flag
 * lets a single outcome through.
 */
#include "command_table.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>
#include <vector>

#include "text/user_error.h"

namespace vellora::host {

struct CommandReply::State {
  explicit State(Sink s) : sink(std::move(s)) {}
  ~State() {
    if (!answered.exchange(true)) sink(CommandOutcome{std::nullopt, kNoReplyMessage});
  }
  void answer(CommandOutcome outcome) {
    // The exchange sets the flag and reads its old value in one step, so of two threads answering
    // together only one sees false and calls the sink.
    if (!answered.exchange(true)) sink(std::move(outcome));
  }

  Sink sink;
  std::atomic<bool> answered{false};
};

CommandReply::CommandReply(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

void CommandReply::resolve(Json value) const {
  // Emplaced: converting a JSON null to std::optional<Json> would give an empty optional.
  CommandOutcome outcome;
  outcome.value.emplace(std::move(value));
  state_->answer(std::move(outcome));
}

void CommandReply::reject(std::string sentence, std::string details) const {
  state_->answer(CommandOutcome{std::nullopt, std::move(sentence), std::move(details)});
}

void CommandTable::add(std::string name, Command command) {
  // Both checks come before the moves, as their messages still need `name`; a throw leaves the
  // table as it was.
  if (!command.run) throw std::logic_error("command without a handler: " + name);
  if (commands_.contains(name)) throw std::logic_error("command added twice: " + name);
  commands_.emplace(std::move(name), std::move(command));
}

bool CommandTable::contains(std::string_view name) const { return commands_.find(name) != commands_.end(); }

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  out.reserve(commands_.size());
  for (const auto& entry : commands_) out.push_back(entry.first);
  return out;
}

void CommandTable::dispatch(std::string_view name, const Json& args, bool pageAllowed, CommandReply reply) const {
  if (!pageAllowed) return reply.reject(kPageRefusedMessage);
  const auto found = commands_.find(name);
  if (found == commands_.end()) return reply.reject(kUnknownCommandMessage);
  const Command& command = found->second;
  try {
    if (command.decode) {
      if (auto error = command.decode(args)) return reply.reject(std::move(*error));
    }
    // `run` gets a copy, so the reply kept here can still reject when the handler throws; if the
    // handler had answered before throwing, that rejection is ignored.
    command.run(args, reply);
  } catch (const UserError& error) {
    reply.reject(error.what(), error.details());
  } catch (const std::exception&) {
    reply.reject(kUnexpectedFailureMessage);
  }
}

void CommandTable::dispatchText(std::string_view callText, bool pageAllowed, CommandReply reply) const {
  if (!pageAllowed) return reply.reject(kPageRefusedMessage);
  Json call;
  try {
    call = parseJson(callText);
  } catch (const JsonTooDeep& error) {
    return reply.reject(error.what());
  } catch (const Json::exception&) {
    return reply.reject(kMalformedCallMessage);
  }
  // For a non-object both iterators are end(), and the test below refuses on is_object() before it
  // dereferences either.
  const auto name = call.is_object() ? call.find("name") : call.end();
  const auto args = call.is_object() ? call.find("args") : call.end();
  if (!call.is_object() || name == call.end() || !name->is_string() || (args != call.end() && !args->is_object())) {
    return reply.reject(kMalformedCallMessage);
  }
  // The page check has already passed above, hence `true`. A missing `args` becomes an empty
  // object, while an `args` of null was refused as not an object. The name is a reference into
  // `call`, which lives until dispatch returns.
  dispatch(name->get_ref<const std::string&>(), args != call.end() ? *args : Json::object(), true, std::move(reply));
}

namespace {

struct Registration {
  int order;
  CommandRegistrar registrar;
};

// A function-local static, so registrations from other files' static initialisers never run
// before the list exists.
std::vector<Registration>& registrations() {
  static std::vector<Registration> list;
  return list;
}

}  // namespace

bool addCommandRegistrar(int order, CommandRegistrar registrar) {
  registrations().push_back({order, registrar});
  return true;
}

std::vector<CommandRegistrar> orderedCommandRegistrars() {
  // Sorts a copy, so the shared list keeps the order of adding. Orders added as 30, 10, 30 come
  // out as 10, the first 30, then the second.
  auto ordered = registrations();
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Registration& a, const Registration& b) { return a.order < b.order; });
  std::vector<CommandRegistrar> result;
  for (const auto& r : ordered) result.push_back(r.registrar);
  return result;
}

void runCommandRegistrars(CommandTable& table, HostServices& services) {
  for (CommandRegistrar registrar : orderedCommandRegistrars()) registrar(table, services);
}

}  // namespace vellora::host
