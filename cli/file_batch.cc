/*
 * Runs one document command over many files in a single process. The paths are first expanded into
 * a full list of entries, with folders walked and sorted; then each entry is read, converted and
 * written as its own JSON line. A failure at either stage becomes the error text of a line, so the
 * batch goes on and the exit status records it.
 */
#include "file_batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace vellora::cli {
namespace {

namespace fs = std::filesystem;

// One file to run, or why a PATH gave none.
struct Entry {
  std::string path;
  std::optional<std::string> error;
};

// The extension includes its dot, and case counts: with .md listed, a.md matches and a.MD does
// not.
bool hasExtension(const fs::path& path, const std::vector<std::string>& extensions) {
  const std::string ext = path.extension().string();
  return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

void addFolder(const std::string& folder, const std::vector<std::string>& extensions, std::vector<Entry>& out) {
  std::error_code ec;
  std::vector<std::string> found;
  // An error ends the walk but stays in ec; files found before it still run, and the folder's
  // error line follows them.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
    // walk.
    std::error_code typeError;
    if (it->is_regular_file(typeError) && hasExtension(it->path(), extensions)) found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  for (std::string& path : found) out.push_back({std::move(path), std::nullopt});
  if (ec) out.push_back({folder, "cannot read the folder: " + ec.message()});
}

std::vector<Entry> entriesFor(const std::vector<std::string>& paths, const std::vector<std::string>& extensions) {
  std::vector<Entry> entries;
  for (const std::string& path : paths) {
    std::error_code ec;
    // A missing path is no directory, so it becomes a file entry and readFile reports it. A file
    // named directly runs whatever its extension.
    if (fs::is_directory(path, ec)) {
      addFolder(path, extensions, entries);
    } else {
      entries.push_back({path, std::nullopt});
    }
  }
  return entries;
}

std::string readFile(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), std::fclose);
  if (!file) throw UsageError("cannot read the file: " + std::string(std::strerror(errno)));
  std::string text;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  // fread returns 0 both at the end and on failure; ferror tells them apart.
  if (std::ferror(file.get())) throw UsageError("cannot read the file: " + std::string(std::strerror(errno)));
  return text;
}

void writeLine(const Json& line) {
  // Bytes that are not UTF-8, as a file name may hold, are replaced; the default handler would
  // throw here, outside the loop's try, and stop the batch.
  writeOut(line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace

int runOverFiles(const std::string& name, const Command& command, const std::vector<std::string>& paths) {
  if (paths.empty()) throw UsageError("usage: vellora-cli " + name + " --files PATH...");
  int status = 0;
  for (const Entry& entry : entriesFor(paths, command.extensions)) {
    Json line = {{"path", entry.path}};
    if (entry.error) {
      line["error"] = *entry.error;
    } else {
      try {
        line["result"] = command.document(readFile(entry.path));
      } catch (const std::exception& e) {
        line["error"] = e.what();
      }
    }
    if (line.contains("error")) status = 1;
    writeLine(line);
  }
  return status;
}

}  // namespace vellora::cli
