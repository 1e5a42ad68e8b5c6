#include "storage/download_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "text/user_error.h"

namespace vellora::storage {
namespace {

// How many " (n)" names are tried before giving up on a crowded folder.
constexpr int kMaxSuffix = 999;

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fsync(fd) == 0;
}

}  // namespace

std::filesystem::path saveNewDownload(const std::filesystem::path& downloadsDir, std::string_view stem,
                                      std::string_view extension, std::string_view bytes) {
  // A fresh home may have no Downloads folder yet; a browser would make it, so do we.
  std::error_code ec;
  std::filesystem::create_directories(downloadsDir, ec);
  if (ec) throw UserError(kDownloadFailedMessage);
  for (int n = 0; n <= kMaxSuffix; ++n) {
    std::string name(stem);
    if (n > 0) name += " (" + std::to_string(n) + ")";
    name += extension;
    const std::filesystem::path path = downloadsDir / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw UserError(kDownloadFailedMessage);
    }
    const bool ok = writeAll(fd, bytes);
    if (::close(fd) != 0 || !ok) {
      ::unlink(path.c_str());
      throw UserError(kDownloadFailedMessage);
    }
    return path;
  }
  throw UserError(kDownloadFailedMessage);
}

}  // namespace vellora::storage
