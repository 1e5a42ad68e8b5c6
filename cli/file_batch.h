// COMMAND --files PATH...: a document command run over many files in one process.
//
// Each PATH is a file, or a folder whose entries ending in one of the command's extensions are
// taken, from its subfolders too, in path order. Only regular files are read, each up to
// kMaxInputBytes: anything else (a FIFO, a device, a socket, a dangling link), named directly
// or found in a folder, gives an error line, and so does a larger file. Standard input is not
// read. Standard output gets one JSON line per file, in that order: {"path": P, "result": R}
// or {"path": P, "error": SENTENCE}; a file that fails does not stop the others.
#pragma once

#include <string>
#include <vector>

#include "cli_command.h"

namespace vellora::cli {

// Returns 0 when every file gave a result, 1 when any gave an error line.
// Throws UsageError when no PATH is given.
int runOverFiles(const std::string& name, const Command& command, const std::vector<std::string>& paths);

}  // namespace vellora::cli
