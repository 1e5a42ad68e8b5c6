/*
 * Does the vault's disk work with direct POSIX calls, each function opening its own descriptors.
 * Fd closes them even when fail throws midway. Replacement fills a temporary file and renames it
 * over the target, so whoever opens the target finds the old content or the new, not a mixture.
 * ExclusiveFileLock keeps its descriptor for its whole life, because the lock depends on it
 * staying open.
 */
#include "vault/vault_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "text/user_error.h"
#include "vault/vault_messages.h"

namespace vellora::vault {
namespace {

[[noreturn]] void fail() { throw UserError(kVaultUnavailableMessage); }

constexpr int kTempNameAttempts = 32;

// Closes a descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool close() {
    const int fd = fd_;
    // Cleared before closing so that the destructor does not close the same number again, which
    // another thread may have been given meanwhile.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string randomTempName() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".tmp";
  for (int i = 0; i < 6; ++i) name += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  return name;
}

bool syncFolder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

}  // namespace

void ensureUserFolder(const std::filesystem::path& folder) {
  if (folder.empty()) fail();
  std::filesystem::path current;
  for (const auto& part : folder) {
    current /= part;
    // For /a/b this tries /, /a and /a/b. EEXIST also covers a plain file under the last name,
    // which the O_DIRECTORY open below rejects.
    if (::mkdir(current.c_str(), 0700) == 0 || errno == EEXIST) continue;
    fail();
  }
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat st {};
  if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0 || !S_ISDIR(st.st_mode)) fail();
  // A folder others may enter (made by hand, or by an older build) is closed like a new one.
  if ((st.st_mode & 077) != 0 && ::fchmod(dir.get(), 0700) != 0) fail();
}

std::optional<SecretBytes> readWholeFile(const std::filesystem::path& file) {
  // Non-blocking: opening a FIFO planted under the vault's name would otherwise wait for a
  // writer forever, with the lock held. Reads of a regular file never block anyway.
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail();
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) fail();
  // Read to the end rather than trusting the size: the buffer grows in place, wiped as it goes.
  SecretBytes bytes(static_cast<std::size_t>(st.st_size) + 1);
  // The buffer is one byte larger than the reported size: a 10-byte file fills 10 of 11, and the
  // next read meets the end without growing it. For an empty file the extra byte keeps the size
  // above 0, so doubling can make progress.
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      SecretBytes larger(bytes.size() * 2);
      std::copy(bytes.data(), bytes.data() + used, larger.data());
      bytes = std::move(larger);
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail();
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.truncate(used);
  return bytes;
}

void replaceFileAtomically(const std::filesystem::path& folder, std::string_view name, const SecretBytes& bytes) {
  std::filesystem::path temp;
  int rawFd = -1;
  for (int attempt = 0; attempt < kTempNameAttempts && rawFd < 0; ++attempt) {
    temp = folder / randomTempName();
    rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Only a name already taken is worth another try.
    if (rawFd < 0 && errno != EEXIST) fail();
  }
  if (rawFd < 0) fail();
  Fd fd(rawFd);
  const auto target = folder / std::string(name);
  // The content is flushed before the rename, so that a crash does not leave the target's name on
  // data that never reached the disk. The temporary file sits in the same folder because rename
  // cannot cross file systems.
  if (!writeAll(fd.get(), bytes.data(), bytes.size()) || ::fsync(fd.get()) != 0 ||
      ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    fail();
  }
  const bool flushed = ::fsync(fd.get()) == 0;
  const bool closed = fd.close();
  if (!flushed || !closed || !syncFolder(folder)) fail();
}

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& file) {
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) fail();
  // A constructor that throws gets no destructor call, so the descriptor is closed by hand before
  // fail.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fail();
  }
}

// Closing releases the lock. The file itself stays: unlinking it would let a newcomer lock a fresh
// file while a waiter gets the old one.
ExclusiveFileLock::~ExclusiveFileLock() { ::close(fd_); }

}  // namespace vellora::vault
