// vellora-cli's command table. Each cli/*_commands.cc adds its commands with
// VELLORA_CLI_COMMAND; main() looks the name up and runs it.
//
// Conventions every command keeps: input on standard input (UTF-8), result on standard
// output (UTF-8), a text result written exactly with no added newline. Exit codes: 0 success,
// 1 the operation itself failed (its redacted message on standard error), 2 bad usage or
// unreadable input (one line on standard error). Secrets arrive only on standard input.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/json.h"

namespace vellora::cli {

// Thrown for bad usage or unreadable input: main() prints the message and exits 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Invocation {
  std::vector<std::string> args;  // after the command name
  std::string input;              // the whole of standard input
};

using CommandFn = std::function<int(const Invocation&)>;

std::map<std::string, CommandFn>& commandTable();

struct CommandRegistration {
  CommandRegistration(const char* name, CommandFn fn) { commandTable().emplace(name, std::move(fn)); }
};

// Standard input read as JSON. Throws UsageError(notJson) when it is not JSON (a number too
// large to read included); JsonTooDeep, past the nesting limit, carries its own sentence.
Json parseInput(const std::string& input, const std::string& notJson);

// Writes a text result exactly (no newline added).
void writeOut(const std::string& text);
// Writes one line to standard error.
void writeErr(const std::string& line);

}  // namespace vellora::cli

#define VELLORA_CLI_CONCAT_(a, b) a##b
#define VELLORA_CLI_CONCAT(a, b) VELLORA_CLI_CONCAT_(a, b)
#define VELLORA_CLI_COMMAND(name, fn) \
  static const ::vellora::cli::CommandRegistration VELLORA_CLI_CONCAT(cliCommand_, __LINE__){name, fn}
