// The "session" vault: one document in memory, for a store with no protected vault behind it
// (tests, the command line). Thread-safe.
#pragma once

#include <mutex>

#include "vault/vault_backend.h"

namespace vellora::vault {

// Holds one document in memory, revision 0 and mode "session" at first; nothing survives the
// object. A stale revision is refused with "Conflict". Returns copies, never shared state.
class MemoryVaultBackend final : public VaultBackend {
 public:
  VaultDocument read() override;
  VaultDocument write(const Json& data, std::uint64_t expectedRevision) override;

 private:
  std::mutex mutex_;
  VaultDocument document_{0, Json::object(), kSessionMode};
};

}  // namespace vellora::vault
