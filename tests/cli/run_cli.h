// Runs the built vellora-cli as a child process with the given standard input.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vellora::testing {

struct CliResult {
  int exitCode = -1;  // -1 when it did not exit on its own (see timedOut)
  std::string out;
  std::string err;
  bool timedOut = false;  // still running after the limit: killed
};

// A run that has not ended after `limit` is killed, so a hang fails its test instead of the suite.
CliResult runCli(const std::vector<std::string>& args, const std::string& input = "",
                 std::chrono::seconds limit = std::chrono::seconds(120));

}  // namespace vellora::testing
