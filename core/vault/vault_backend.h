// The pair of vault operations under CredentialStore.
//
// read yields the whole document; write replaces data when expectedRevision is the held
// revision and yields the new document. Both throw UserError with the sentence to show.
// Implementations are safe to call from any thread.
#pragma once

#include <cstdint>

#include "vault/vault_document.h"

namespace vellora::vault {

class VaultBackend {
 public:
  virtual ~VaultBackend() = default;
  virtual VaultDocument read() = 0;
  virtual VaultDocument write(const Json& data, std::uint64_t expectedRevision) = 0;
};

}  // namespace vellora::vault
