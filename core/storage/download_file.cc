#include "storage/download_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "text/user_error.h"

namespace vellora::storage {
namespace {

// How many " (n)" names are tried before giving up on a crowded folder.
constexpr int kMaxSuffix = 999;
// How many random names a hidden temporary file may take before giving up.
constexpr int kMaxTemporaryTries = 100;

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fsync(fd) == 0;
}

// Writes `bytes` to a new hidden file in `dir` and returns its path. Throws UserError.
std::filesystem::path writeTemporary(const std::filesystem::path& dir, std::string_view bytes) {
  std::random_device random;
  for (int attempt = 0; attempt < kMaxTemporaryTries; ++attempt) {
    const std::filesystem::path path = dir / (".vellora-" + std::to_string(random()) + ".part");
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

enum class Placed { kDone, kNameTaken, kFailed };

// Gives the finished file `from` the name `to`, unless a file has that name.
Placed placeWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Placed::kDone;
  if (errno == EEXIST) return Placed::kNameTaken;
  if (errno != EINVAL && errno != ENOSYS) return Placed::kFailed;
  // A file system that cannot rename without replacing: a second link, refused on a taken name.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return Placed::kDone;
  }
  return errno == EEXIST ? Placed::kNameTaken : Placed::kFailed;
}

}  // namespace

std::filesystem::path saveNewDownload(const std::filesystem::path& downloadsDir, std::string_view stem,
                                      std::string_view extension, std::string_view bytes) {
  // A fresh home may have no Downloads folder yet; a browser would make it, so do we.
  std::error_code ec;
  std::filesystem::create_directories(downloadsDir, ec);
  if (ec) throw UserError(kDownloadFailedMessage);
  const std::filesystem::path temporary = writeTemporary(downloadsDir, bytes);
  for (int n = 0; n <= kMaxSuffix; ++n) {
    std::string name(stem);
    if (n > 0) name += " (" + std::to_string(n) + ")";
    name += extension;
    const std::filesystem::path path = downloadsDir / name;
    const Placed placed = placeWithoutReplacing(temporary, path);
    if (placed == Placed::kDone) return path;
    if (placed == Placed::kFailed) break;
  }
  ::unlink(temporary.c_str());
  throw UserError(kDownloadFailedMessage);
}

}  // namespace vellora::storage
