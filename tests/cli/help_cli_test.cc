/*
 * Checks the program's help against itself: listedCommands() takes the command names from the
 * overview text, and the main test asks for the help of each, so a newly listed command is covered
 * without a change here. The second test covers the version and wrong names.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/run_cli.h"
#include "vellora/version.h"

namespace vellora {
namespace {

using testing::runCli;

// The command names the overview lists under "Commands:".
std::vector<std::string> listedCommands(const std::string& overview) {
  std::istringstream lines(overview);
  std::vector<std::string> names;
  bool inList = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Commands:") {
      inList = true;
    } else if (inList && line.rfind("  ", 0) == 0) {
      // For "  seo  text" the next space is at 5, so 5 - 2 takes the three letters of "seo". With
      // no space after the name, the count is huge and substr stops at the line's end.
      names.push_back(line.substr(2, line.find(' ', 2) - 2));
    } else if (inList) {
      // The first line without the indent ends the list, so indented text further down is not
      // taken for commands.
      break;
    }
  }
  return names;
}

TEST(HelpCli, EveryListedCommandSaysWhatItReadsWritesAndReturnsWithAnExample) {
  const auto overview = runCli({"--help"});
  ASSERT_EQ(overview.exitCode, 0);
  EXPECT_EQ(runCli({"help"}).out, overview.out);
  const auto names = listedCommands(overview.out);
  // Without these known names, an overview that parsed to an empty list would let the loop below
  // pass unrun.
  for (const char* expected : {"seo", "md2html", "html2md", "docx", "generate", "publish", "backup-check"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const std::string& name : names) {
    const auto help = runCli({"help", name});
    EXPECT_EQ(help.exitCode, 0) << name;
    // rfind with position 0 can match only at the start, so the usage line has to come first.
    EXPECT_EQ(help.out.rfind("usage: vellora-cli " + name, 0), 0u) << help.out;
    for (const char* section : {"\nReads: ", "\nWrites: ", "\nExit codes: ", "\nExample:\n  "}) {
      EXPECT_NE(help.out.find(section), std::string::npos) << name << " lacks " << section;
    }
    // Arguments beyond --files (which has its own paragraph) are explained.
    const std::string usage = help.out.substr(0, help.out.find('\n'));
    const bool takesArguments = usage != "usage: vellora-cli " + name && usage.find("--files") == std::string::npos;
    // Holds both ways: the paragraph must be there when arguments are taken and absent when they
    // are not.
    EXPECT_EQ(help.out.find("\nArguments: ") != std::string::npos, takesArguments) << usage;
    EXPECT_EQ(runCli({name, "--help"}).out, help.out) << name;
  }
  const std::string seoHelp = runCli({"help", "seo"}).out;
  for (const char* named : {"--files", "insights:", "serp:", "KEYWORD_WITHOUT_MARKS", "widthPx"}) {
    EXPECT_NE(seoHelp.find(named), std::string::npos) << named;
  }
}

TEST(HelpCli, VersionAndUnknownNames) {
  EXPECT_EQ(runCli({"--version"}).out, std::string("vellora-cli ") + kVersion + "\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // An unknown name gets the same message in either order of asking.
  const Case cases[] = {
      {{"help", "nope"}, "unknown command: nope\n"},
      {{"help", "seo", "md2html"}, "usage: vellora-cli help COMMAND\n"},
      {{"nope", "--help"}, "unknown command: nope\n"},
  };
  for (const Case& c : cases) {
    const auto result = runCli(c.args);
    EXPECT_EQ(result.exitCode, 2) << c.args[0];
    EXPECT_EQ(result.err, c.err) << c.args[0];
  }
}

}  // namespace
}  // namespace vellora
