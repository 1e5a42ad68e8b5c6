// The store's backend in the desktop host: the protected vault file, reached in-process with
// the same operations (and sentences) as the read_secret_vault / write_secret_vault commands.
#pragma once

#include <memory>

#include "vault/secret_vault.h"
#include "vault/vault_backend.h"

namespace vellora::vault {

class HostVaultBackend final : public VaultBackend {
 public:
  explicit HostVaultBackend(std::shared_ptr<SecretVault> vault) : vault_(std::move(vault)) {}

  VaultDocument read() override { return vault_->read(); }
  VaultDocument write(const Json& data, std::uint64_t expectedRevision) override {
    return vault_->write(data, expectedRevision);
  }

 private:
  std::shared_ptr<SecretVault> vault_;
};

}  // namespace vellora::vault
