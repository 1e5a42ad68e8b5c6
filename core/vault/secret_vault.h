// The vault file of one data folder: "credentials.dpapi", sealed, with "credentials.lock".
//
// read: the stored document, or revision 0 / no sections / mode "protected" when there is no
// file (a read creates the folder, mode 0700, and the lock file, never the vault file).
// write: replaces data when expectedRevision is the stored revision and returns the new
// document (revision + 1, data in canonical form, the stored mode). Every failure throws
// UserError with one of the vault sentences, and leaves the file as it was; a damaged file, or
// one sealed under a key this user does not hold, is never overwritten.
//
// Each call holds VaultLock (this process) and then an exclusive lock on "credentials.lock"
// (other processes), waited for without limit, for its whole run; nothing is cached between
// calls. The file is replaced atomically (temporary file, flush, rename, flush, folder flush).
//
// Sealing: XChaCha20-Poly1305 under a random 256-bit key. A new vault keeps its key in
// `keyring` when that answers, else in "credentials.key" (mode 0600) in the folder; the sealed
// file records which, and later calls look for the key only there. Thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "vault/vault_document.h"
#include "vault/vault_key_store.h"
#include "vault/vault_seal.h"

namespace vellora::vault {

inline constexpr std::size_t kMaxSecretsBytes = 524288;

class SecretVault {
 public:
  // `keyring` may be null: new keys then always go to the key file.
  SecretVault(std::filesystem::path folder, std::shared_ptr<VaultKeyStore> keyring);

  VaultDocument read();
  VaultDocument write(const Json& data, std::uint64_t expectedRevision);
  // Which of the two places holds the key of the vault file (read from the file alone, the key
  // is not fetched); nullopt when there is no vault file yet or it is not a sealed vault.
  std::optional<KeyLocation> keyLocation();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<VaultKeyStore> keyring_;
  std::mutex vaultLock_;
};

}  // namespace vellora::vault
