/*
 * Serves reads and revision-checked writes of one document under a mutex.
 */
#include "vault/memory_vault_backend.h"

#include "text/user_error.h"
#include "vault/vault_messages.h"

namespace vellora::vault {

VaultDocument MemoryVaultBackend::read() {
  std::lock_guard lock(mutex_);
  return document_;
}

VaultDocument MemoryVaultBackend::write(const Json& data, std::uint64_t expectedRevision) {
  std::lock_guard lock(mutex_);
  if (expectedRevision != document_.revision) throw UserError(kMemoryConflictMessage);
  // From revision 0, a write expecting 0 leaves revision 1, so a second write expecting 0 is
  // refused.
  document_ = VaultDocument{document_.revision + 1, data, kSessionMode};
  return document_;
}

}  // namespace vellora::vault
