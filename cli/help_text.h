// The help vellora-cli prints, built from the command table so that every command's text
// lives beside the command itself.
#pragma once

#include <string>

#include "cli_command.h"

namespace vellora::cli {

inline constexpr const char* kDescription =
    "Vellora's conversions, checks and publishers for scripts and pipelines. A command reads its input on "
    "standard input and writes its result on standard output, both UTF-8; a text result is written exactly, with "
    "no added newline. Secrets are read only from standard input.";
inline constexpr const char* kExitCodes =
    "0 done; 1 the operation itself failed (its message on standard error, then what the server said, when it "
    "said something, on a line of its own); 2 bad usage or unreadable input (one line on standard error).";

// What `vellora-cli --help` prints: the forms of the call, every command with its summary,
// the exit codes.
std::string overviewHelp();

// What `vellora-cli help NAME` prints: the usage line, what the command reads and writes,
// its exit codes and an example.
std::string commandHelp(const std::string& name, const Command& command);

// The usage line's arguments, `--files PATH...` included for a document command.
std::string usageOf(const Command& command);

// The command's example lines: its own, and for a document command one with `--files`.
std::vector<std::string> examplesOf(const std::string& name, const Command& command);

// What `--files` does for a document command (empty for other commands).
std::string filesHelp(const Command& command);

}  // namespace vellora::cli
