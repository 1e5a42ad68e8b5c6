// The POSIX file work under the vault: the user-only folder, whole-file reads, atomic
// replacement and the exclusive lock. Every failure throws UserError with the vault's generic
// sentence; none of these functions leaves a temporary file behind when it fails.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "vault/secret_bytes.h"

namespace vellora::vault {

// Creates `folder` and every missing parent with mode 0700. An existing `folder` that others
// may use is narrowed to 0700; existing parents are kept as they are.
void ensureUserFolder(const std::filesystem::path& folder);

// The whole content of `file`, or nullopt when it does not exist.
std::optional<SecretBytes> readWholeFile(const std::filesystem::path& file);

// Replaces `folder`/`name` by `bytes` in one step: a new ".tmp" + six random letters or digits
// created exclusively (mode 0600), written, flushed, renamed over the target, flushed again,
// and the folder flushed so that the rename survives a crash. On failure before the rename
// the target is untouched and the temporary file removed. A failure of the last flushes is
// reported although the new content is already in place.
void replaceFileAtomically(const std::filesystem::path& folder, std::string_view name, const SecretBytes& bytes);

// An exclusive lock on a lock file (created 0600 when missing, never truncated), waited for
// without limit; released when the object goes away. Locks of two objects exclude each other
// even inside one process.
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(const std::filesystem::path& file);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vellora::vault
