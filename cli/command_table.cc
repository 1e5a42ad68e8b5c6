#include <cstdio>

#include "cli_command.h"

namespace vellora::cli {

// Built on the first call, so a registration in another source file can use it whatever order
// static objects are initialised in.
std::map<std::string, Command>& commandTable() {
  static std::map<std::string, Command> table;
  return table;
}

CommandRegistration::CommandRegistration(const char* name, CommandFn fn, CommandHelp help) {
  // emplace keeps the first entry if a name is registered twice.
  commandTable().emplace(name, Command{.run = std::move(fn), .help = help});
}

CommandRegistration::CommandRegistration(const char* name, DocumentFn fn, std::vector<std::string> extensions,
                                         CommandHelp help) {
  CommandFn run = [fn](const Invocation& invocation) {
    if (!invocation.args.empty()) throw UsageError("this command takes no arguments");
    const Json result = fn(invocation.input);
    writeOut(result.is_string() ? result.get_ref<const std::string&>() : result.dump());
    return 0;
  };
  commandTable().emplace(
      name,
      Command{.run = std::move(run), .help = help, .document = std::move(fn), .extensions = std::move(extensions)});
}

Json parseInput(const std::string& input, const std::string& notJson) {
  try {
    return parseJson(input);
  } catch (const Json::exception&) {
    throw UsageError(notJson);
  }
}

void writeOut(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void writeErr(const std::string& line) {
  std::string one = line;
  for (auto& c : one) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "%s\n", one.c_str());
}

}  // namespace vellora::cli
