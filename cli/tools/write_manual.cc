// Writes vellora-cli's manual page (roff) from the same command table and help texts that
// `vellora-cli --help` and `vellora-cli help COMMAND` print.
//
//   vellora_cli_manual OUT.1
#include <fstream>
#include <iostream>

#include "cli_command.h"
#include "help_text.h"
#include "vellora/version.h"

namespace vellora::cli {
namespace {

// Text as roff reads it literally: backslashes and minus signs escaped, and a line that
// would begin with a control character guarded.
std::string roff(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string manual() {
  std::string page = std::string(".TH VELLORA\\-CLI 1 \"\" \"vellora\\-cli ") + kVersion + "\" \"User Commands\"\n";
  page += ".SH NAME\nvellora\\-cli \\- Vellora's conversions, checks and publishers on the command line\n";
  page +=
      ".SH SYNOPSIS\n.B vellora\\-cli\n.I COMMAND\n.RI [ ARGS ]\n.br\n.B vellora\\-cli help\n.I COMMAND\n"
      ".br\n.B vellora\\-cli \\-\\-version\n";
  page += ".SH DESCRIPTION\n" + roff(kDescription) + "\n";
  page += ".SH COMMANDS\n";
  for (const auto& [name, command] : commandTable()) {
    const std::string usage = usageOf(command);
    page += ".TP\n.B " + roff(name + (usage.empty() ? "" : " " + usage)) + "\n" + roff(command.help.summary) + "\n";
    page += ".RS\n";
    if (*command.help.arguments) page += ".PP\nArguments: " + roff(command.help.arguments) + "\n";
    page += ".PP\nReads: " + roff(command.help.input) + "\n";
    page += ".PP\nWrites: " + roff(command.help.output) + "\n";
    page += ".PP\nExit codes: " + roff(command.help.exitCodes) + "\n";
    if (command.document) page += ".PP\n" + roff(filesHelp(command)) + "\n";
    page += ".PP\nExample:\n.IP\n.nf\n";
    for (const std::string& example : examplesOf(name, command)) page += roff(example) + "\n";
    page += ".fi\n.RE\n";
  }
  page += ".SH EXIT STATUS\n" + roff(kExitCodes) + "\n";
  page += ".SH SEE ALSO\n.BR vellora (1)\n";
  return page;
}

}  // namespace
}  // namespace vellora::cli

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vellora_cli_manual OUT.1\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << vellora::cli::manual();
  return out.flush() ? 0 : 1;
}
