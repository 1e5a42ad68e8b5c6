// Runs the built vellora-cli as a child process with the given standard input.
#pragma once

#include <string>
#include <vector>

namespace vellora::testing {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

CliResult runCli(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace vellora::testing
