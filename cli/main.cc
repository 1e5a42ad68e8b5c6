#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cli_command.h"

namespace vellora::cli {

std::map<std::string, CommandFn>& commandTable() {
  static std::map<std::string, CommandFn> table;
  return table;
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

int main(int argc, char** argv) {
  using namespace vellora::cli;
  if (argc < 2) {
    std::string names;
    for (const auto& [name, fn] : commandTable()) names += (names.empty() ? "" : ", ") + name;
    writeErr("usage: vellora-cli COMMAND [ARGS] (commands: " + names + ")");
    return 2;
  }
  const std::string name = argv[1];
  const auto it = commandTable().find(name);
  if (it == commandTable().end()) {
    writeErr("unknown command: " + name);
    return 2;
  }
  Invocation inv;
  for (int i = 2; i < argc; ++i) inv.args.emplace_back(argv[i]);
  inv.input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  try {
    return it->second(inv);
  } catch (const UsageError& e) {
    writeErr(e.what());
    return 2;
  } catch (const std::exception& e) {
    writeErr(e.what());
    return 2;
  }
}
