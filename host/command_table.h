// The table of named commands the page may call, and the one reply each call gets.
//
// A call is (name, JSON argument object). CommandTable::dispatch answers every call exactly
// once: a failed page check is refused with kPageRefusedMessage before anything else is looked
// at (a page elsewhere learns no command name, no decoder text), an unknown name with
// kUnknownCommandMessage, a failed `decode` with its text, otherwise `run` decides. A `run` that
// throws UserError rejects with its sentence; any other exception rejects with
// kUnexpectedFailureMessage (its text may hold anything, so it never reaches the page).
//
// Command groups register themselves from their own file (host/commands/NAME_commands.cc):
//   void registerVaultCommands(CommandTable& table, HostServices& services) { table.add(...); }
//   VELLORA_HOST_COMMANDS(10, registerVaultCommands);
// Write the macro at namespace scope, in the namespace that defines the function. Registrars
// run once at start-up in ascending order (vault 10, project/storage 20, ai 30, repurpose 40,
// publish 50, export 60); the services they use are already built (host/host_services.h).
//
// Not thread-safe while being filled; read-only (and so shareable) once start-up is over.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/json.h"

namespace vellora::host {

struct HostServices;

inline constexpr const char* kPageRefusedMessage = "Không cho phép truy cập kho bảo mật từ trang này.";
inline constexpr const char* kUnknownCommandMessage = "Lệnh không tồn tại.";
inline constexpr const char* kUnexpectedFailureMessage = "Đã xảy ra lỗi không mong muốn.";
inline constexpr const char* kMalformedCallMessage = "Lời gọi lệnh không hợp lệ.";
// Given to the page when a handler drops its reply without answering.
inline constexpr const char* kNoReplyMessage = "Lệnh kết thúc mà không trả lời.";

// What one call ended with: a value, or an error sentence.
struct CommandOutcome {
  std::optional<Json> value;  // set on success
  std::string error;          // the sentence when value is empty
  std::string details = {};   // with an error: what a server said, for "Chi tiết"; often empty
};

// One reply per call; callable once, from any thread (the sink the dispatcher gives it
// marshals to the GTK main thread). Copies share the one reply: the first resolve/reject wins
// and later ones are ignored. When the last copy goes away unanswered, the call is rejected
// with kNoReplyMessage, so the page's promise never hangs.
class CommandReply {
 public:
  using Sink = std::function<void(CommandOutcome)>;
  explicit CommandReply(Sink sink);

  void resolve(Json value) const;
  // The page's promise rejects with Error(sentence), carrying `details` for "Chi tiết".
  void reject(std::string sentence, std::string details = {}) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

using CommandHandler = std::function<void(const Json& args, CommandReply reply)>;

// A named handler given its command group's context (a pointer or a shared_ptr) first, so that a
// group registers each command in one line:
//   table.add("export_docx", {requireArticleId, handledBy(&services, exportDocx)});
template <typename Context, typename Handler>
CommandHandler handledBy(Context context, Handler handler) {
  return [context = std::move(context), handler](const Json& args, CommandReply reply) {
    handler(context, args, std::move(reply));
  };
}

struct Command {
  // Optional: checks the arguments (after the page check); returns an error text or nullopt.
  std::function<std::optional<std::string>(const Json& args)> decode;
  CommandHandler run;  // runs on the GTK main thread; block nothing — use runInBackground, or
                       // services.network for anything that goes to the network
};

class CommandTable {
 public:
  // REQUIRES: `name` not added before and `command.run` set (a programming error otherwise:
  // throws std::logic_error, which ends start-up).
  void add(std::string name, Command command);

  bool contains(std::string_view name) const;

  // Every name added, in ascending order.
  std::vector<std::string> names() const;

  // Answers one call (see the top of this file). `pageAllowed` is the page check's verdict
  // for the page that sent it.
  void dispatch(std::string_view name, const Json& args, bool pageAllowed, CommandReply reply) const;

  // Answers one call as the page posts it, the JSON text {"name": ..., "args": {...}}: the page
  // check comes first and a refused page's text is never parsed; then a text that is not such
  // an object (or nests past kMaxJsonDepth) is refused with kMalformedCallMessage (or
  // kJsonTooDeepMessage), and the call goes on as dispatch.
  void dispatchText(std::string_view callText, bool pageAllowed, CommandReply reply) const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

using CommandRegistrar = void (*)(CommandTable&, HostServices&);

// Used by VELLORA_HOST_COMMANDS; returns true so that it can initialise a static.
bool addCommandRegistrar(int order, CommandRegistrar registrar);

// Every registrar added so far, in the order runCommandRegistrars calls them.
std::vector<CommandRegistrar> orderedCommandRegistrars();

// Runs every registrar once, in ascending order (equal orders: in the order they were added).
void runCommandRegistrars(CommandTable& table, HostServices& services);

}  // namespace vellora::host

#define VELLORA_HOST_COMMANDS(order, fn)                                                                  \
  void fn(::vellora::host::CommandTable&, ::vellora::host::HostServices&);                                \
  namespace {                                                                                             \
  [[maybe_unused]] const bool velloraHostCommands_##fn = ::vellora::host::addCommandRegistrar(order, fn); \
  }
