/*
 * Turns the command line into one call of a table command and its return value into the exit code.
 * Requests for help or the version are answered first, then the name is looked up, and standard
 * input is read only when a single run needs it. Exceptions from the command, the batch or the
 * reading end in one handler that prints the message and returns 2, so a command reports 1 by
 * returning it.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli_command.h"
#include "file_batch.h"
#include "help_text.h"
#include "vellora/version.h"

namespace {

std::string readStandardInput() {
  using namespace vellora::cli;
  std::string input;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n == 0) return input;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw UsageError("cannot read standard input: " + std::string(std::strerror(errno)));
    }
    // Checked before appending, so input never grows past the limit; exactly kMaxInputBytes is
    // still accepted.
    if (input.size() + static_cast<std::size_t>(n) > kMaxInputBytes) {
      throw UsageError(std::string("standard input is ") + kInputTooLarge);
    }
    input.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vellora::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::string names;
    for (const auto& [name, command] : commandTable()) names += (names.empty() ? "" : ", ") + name;
    writeErr("usage: vellora-cli COMMAND [ARGS] (commands: " + names + "; vellora-cli --help says more)");
    return 2;
  }
  if (args == std::vector<std::string>{"--help"}) {
    writeOut(overviewHelp());
    return 0;
  }
  if (args == std::vector<std::string>{"--version"}) {
    writeOut(std::string("vellora-cli ") + vellora::kVersion + "\n");
    return 0;
  }
  const bool help = args[0] == "help";
  if (help && args.size() == 1) {
    writeOut(overviewHelp());
    return 0;
  }
  if (help && args.size() > 2) {
    writeErr("usage: vellora-cli help COMMAND");
    return 2;
  }
  const std::string& wanted = help ? args[1] : args[0];
  const auto it = commandTable().find(wanted);
  if (it == commandTable().end()) {
    writeErr("unknown command: " + wanted);
    return 2;
  }
  const auto& [name, command] = *it;
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    // Comes before any reading, so asking for help does not wait on a terminal or pipe.
    if (help || rest == std::vector<std::string>{"--help"}) {
      writeOut(commandHelp(name, command));
      return 0;
    }
    if (command.document && !rest.empty() && rest[0] == "--files") {
      return runOverFiles(name, command, {rest.begin() + 1, rest.end()});
    }
    // Input is read to its end before the command looks at its arguments, so a wrong argument is
    // reported only after that.
    Invocation invocation{.args = rest, .input = readStandardInput()};
    return command.run(invocation);
  } catch (const std::exception& e) {
    writeErr(e.what());
    return 2;
  }
}
