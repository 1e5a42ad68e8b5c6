/*
 * Builds the overview and a single command's help as strings and leaves the printing to the
 * caller. Both work from the commands' own entries, so a newly registered command shows up without
 * a change here, and both send their prose through one word-wrapping helper. A command whose
 * document member is set also gets the --files usage, example and explanation. Nothing is kept
 * between calls.
 */
#include "help_text.h"

namespace vellora::cli {
namespace {

// `paragraph` broken into lines of at most 78 characters, each after `indent` spaces but the first.
std::string wrapped(const std::string& paragraph, std::size_t indent) {
  constexpr std::size_t kWidth = 78;
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "Đà", two letters in
  // four bytes, takes two places of the width and not four.
  const auto length = [](const std::string& s) {
    std::size_t n = 0;
    for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  std::string out, line;
  std::size_t start = 0;
  // The <= gives an empty paragraph one pass with an empty word, so it comes out as a lone
  // newline. After the last word, start is size() + 1 and the loop ends.
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string word = paragraph.substr(start, end - start);
    // Until the first break out is empty and the full 78 apply; later lines lose the indent, so
    // with indent 2 they hold 76. A word longer than the width stays whole on its own line, since
    // an empty line never breaks.
    if (!line.empty() && length(line) + 1 + length(word) > kWidth - (out.empty() ? 0 : indent)) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line + "\n";
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
  return out;
}

}  // namespace

// A document command's own help.usage is not shown: the --files form takes its place.
std::string usageOf(const Command& command) { return command.document ? "[--files PATH...]" : command.help.usage; }

std::vector<std::string> examplesOf(const std::string& name, const Command& command) {
  std::vector<std::string> examples{command.help.example};
  if (command.document) examples.push_back("vellora-cli " + name + " --files articles/");
  return examples;
}

std::string filesHelp(const Command& command) {
  if (!command.document) return {};
  return "With --files PATH..., each PATH is a file, or a folder whose " + joined(command.extensions, ", ") +
         " files (subfolders too) are taken in path order; standard input is not read. Only regular files "
         "are read, each up to 64 MB: anything else (a FIFO, a device, a dangling link) gives an error line. "
         "One JSON line per "
         "file: {\"path\": P, \"result\": R} or {\"path\": P, \"error\": MESSAGE}, where R is what a single run "
         "writes (a text as a JSON string). A file that fails does not stop the others. Exit codes: 0 every file "
         "gave a result; 1 some file gave an error line; 2 no PATH.";
}

std::string overviewHelp() {
  std::string text =
      "usage: vellora-cli COMMAND [ARGS] < INPUT\n"
      "       vellora-cli help COMMAND\n"
      "       vellora-cli --version\n"
      "\n";
  text += wrapped(kDescription, 0);
  text += "\nCommands:\n";
  // The longest name must be known before the first row is written. With a width of 16, "seo" gets
  // 16 - 3 + 2 = 15 spaces, so all summaries start in the same column.
  std::size_t width = 0;
  for (const auto& [name, command] : commandTable()) width = std::max(width, name.size());
  for (const auto& [name, command] : commandTable()) {
    text += "  " + name + std::string(width - name.size() + 2, ' ') + command.help.summary + "\n";
  }
  std::vector<std::string> batch;
  for (const auto& [name, command] : commandTable()) {
    if (command.document) batch.push_back(name);
  }
  text += "\n";
  text += wrapped(
      joined(batch, ", ") + " also take --files PATH... (files or folders) and print one JSON line per file.", 0);
  text += "\n";
  text += wrapped(std::string("Exit codes: ") + kExitCodes, 0);
  text += "\nRun 'vellora-cli help COMMAND' for what a command reads, writes and returns, with an example.\n";
  return text;
}

std::string commandHelp(const std::string& name, const Command& command) {
  const std::string usage = usageOf(command);
  std::string text = "usage: vellora-cli " + name;
  if (!usage.empty()) text += " " + usage;
  text += "\n\n";
  text += wrapped(command.help.summary, 0) + "\n";
  // Tests the first character, so an empty string drops the line; the pointer itself must not be
  // null.
  if (*command.help.arguments) text += wrapped("Arguments: " + std::string(command.help.arguments), 2);
  text += wrapped("Reads: " + std::string(command.help.input), 2);
  text += wrapped("Writes: " + std::string(command.help.output), 2);
  text += wrapped("Exit codes: " + std::string(command.help.exitCodes), 2);
  if (command.document) {
    text += "\n";
    text += wrapped(filesHelp(command), 0);
  }
  text += "\nExample:\n";
  for (const std::string& example : examplesOf(name, command)) text += "  " + example + "\n";
  return text;
}

}  // namespace vellora::cli
