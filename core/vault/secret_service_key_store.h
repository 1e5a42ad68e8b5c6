// The vault key in the user's Secret Service keyring (libsecret), one item per user labelled
// for this application. A keyring that does not answer (no session bus, no service, locked)
// reads as "holds no key" and refuses to store; it never prompts. Thread-safe.
#pragma once

#include "vault/vault_key_store.h"

namespace vellora::vault {

class SecretServiceKeyStore final : public VaultKeyStore {
 public:
  std::optional<SecretBytes> load() override;
  bool store(const SecretBytes& key) override;
};

}  // namespace vellora::vault
