// A place that keeps the vault's 256-bit key for the current user.
//
// load: the stored key, or nullopt when this place holds none (or does not answer).
// store: keeps a new key; false when this place cannot take it. Neither ever shows the key.
#pragma once

#include <optional>

#include "vault/secret_bytes.h"

namespace vellora::vault {

class VaultKeyStore {
 public:
  virtual ~VaultKeyStore() = default;
  virtual std::optional<SecretBytes> load() = 0;
  virtual bool store(const SecretBytes& key) = 0;
};

}  // namespace vellora::vault
