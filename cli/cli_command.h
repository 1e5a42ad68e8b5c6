// vellora-cli's command table. Each cli/*_commands.cc adds its commands, each with its help,
// through a static CommandRegistration; main() looks the name up and runs it.
//
// Conventions every command keeps: input on standard input (UTF-8), result on standard
// output (UTF-8), a text result written exactly with no added newline. Exit codes: 0 success,
// 1 the operation itself failed (its redacted message on standard error, then the server's
// own words when there are any, redacted, on a line of their own), 2 bad usage or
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

// The most any one input may hold: standard input, or one file given to --files. A larger one
// (or an endless one, like /dev/zero) is refused with kInputTooLarge rather than read on.
inline constexpr std::size_t kMaxInputBytes = 64 * 1024 * 1024;
inline constexpr const char* kInputTooLarge = "larger than 64 MB";

struct Invocation {
  std::vector<std::string> args;  // after the command name
  std::string input;              // the whole of standard input
};

using CommandFn = std::function<int(const Invocation&)>;
// A command that turns one document into one result (a text or a JSON value). It throws
// UsageError (or UserError) for a document it cannot read.
using DocumentFn = std::function<Json(const std::string& document)>;

inline constexpr const char* kUsualExitCodes = "0 done; 2 bad usage or unreadable input.";

// What `vellora-cli help NAME` and the manual page say about a command.
struct CommandHelp {
  const char* summary;         // one line
  const char* usage = "";      // what follows the command's name (a document command: nothing)
  const char* arguments = "";  // what those arguments are, when it takes any
  const char* input;           // what it reads on standard input
  const char* output;          // what it writes
  const char* example;         // one shell line
  const char* exitCodes = kUsualExitCodes;
};

struct Command {
  CommandFn run;
  CommandHelp help;
  DocumentFn document = {};                  // set when `--files` can run the command over many files
  std::vector<std::string> extensions = {};  // the files a folder given to `--files` contributes
};

std::map<std::string, Command>& commandTable();

struct CommandRegistration {
  CommandRegistration(const char* name, CommandFn fn, CommandHelp help);
  // A document command: one document on standard input, or `--files PATH...`.
  CommandRegistration(const char* name, DocumentFn fn, std::vector<std::string> extensions, CommandHelp help);
};

// Standard input read as JSON. Throws UsageError(notJson) when it is not JSON (a number too
// large to read included); JsonTooDeep, past the nesting limit, carries its own sentence.
Json parseInput(const std::string& input, const std::string& notJson);

// Writes a text result exactly (no newline added).
void writeOut(const std::string& text);
// Writes one line to standard error.
void writeErr(const std::string& line);

}  // namespace vellora::cli
