#include "file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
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
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Every entry but a folder: readFile refuses what is not a regular file, with its line.
    std::error_code typeError;
    if (!it->is_directory(typeError) && hasExtension(it->path(), extensions)) found.push_back(it->path().string());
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

[[noreturn]] void cannotRead(const std::string& why) { throw UsageError("cannot read the file: " + why); }

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A FIFO or a device would block or never end: only a regular file is opened, and what was
// opened is checked again (the path may have changed in between); opening never blocks.
std::string readFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) cannotRead(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) cannotRead("not a regular file");
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) cannotRead(std::strerror(errno));
  const OpenFile file(fd);
  if (::fstat(fd, &info) != 0) cannotRead(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) cannotRead("not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxInputBytes) cannotRead(kInputTooLarge);
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      cannotRead(std::strerror(errno));
    }
    if (text.size() + static_cast<std::size_t>(n) > kMaxInputBytes) cannotRead(kInputTooLarge);
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

void writeLine(const Json& line) { writeOut(line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n"); }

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
