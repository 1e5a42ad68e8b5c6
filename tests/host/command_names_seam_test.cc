// The string seam between the two sides: every command the host registers is named in the
// page's command map (ui/bridge/protocol.ts, HostCommands), and every name there is one the host
// answers. A name on one side only is a call that can only fail, or a command nobody can type.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "command_table.h"
#include "host_services.h"
#include "project_session.h"
#include "window_controls.h"

namespace vellora::host {
namespace {

// The member names of `export interface HostCommands { ... }`: its entries start at two spaces
// of indent (their argument and result shapes, when wrapped, sit deeper).
std::set<std::string> protocolCommandNames() {
  std::ifstream file(std::string(VELLORA_SOURCE_DIR) + "/ui/bridge/protocol.ts");
  EXPECT_TRUE(file) << "ui/bridge/protocol.ts not readable";
  std::set<std::string> names;
  const std::regex entry(R"(^  ([a-z][a-z0-9_]*): )");
  bool inside = false;
  for (std::string line; std::getline(file, line);) {
    if (!inside) {
      inside = line.starts_with("export interface HostCommands {");
      continue;
    }
    if (line.starts_with("}")) break;
    std::smatch match;
    if (std::regex_search(line, match, entry)) names.insert(match[1]);
  }
  return names;
}

std::set<std::string> registeredCommandNames() {
  HostServices services;
  services.emitEvent = [](const std::string&, const Json&) {};
  services.runInBackground = [](std::function<void()>) {};
  services.project = std::make_shared<ProjectSession>("", nullptr);  // registrars observe it
  CommandTable table;
  WindowControls controls;
  runCommandRegistrars(table, services);
  addWindowCommands(table, controls);
  const auto names = table.names();
  return {names.begin(), names.end()};
}

std::set<std::string> minus(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::set<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

std::string listed(const std::set<std::string>& names) {
  std::ostringstream out;
  for (const auto& name : names) out << ' ' << name;
  return out.str();
}

TEST(CommandNameSeam, TheHostRegistersExactlyTheCommandsThePageNames) {
  const auto page = protocolCommandNames();
  const auto host = registeredCommandNames();
  ASSERT_FALSE(page.empty()) << "no HostCommands entries found in ui/bridge/protocol.ts";
  EXPECT_EQ(minus(host, page), std::set<std::string>{})
      << "registered by the host, missing from protocol.ts's HostCommands:" << listed(minus(host, page));
  EXPECT_EQ(minus(page, host), std::set<std::string>{})
      << "named in protocol.ts's HostCommands, registered by no host command file:" << listed(minus(page, host));
}

}  // namespace
}  // namespace vellora::host
