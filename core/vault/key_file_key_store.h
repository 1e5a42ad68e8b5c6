// The vault key in "credentials.key" in the data folder, readable by the user only (0600,
// in the 0700 folder); used when no keyring answers. Written atomically, so a crash while
// creating it leaves no half key. Thread-safe for distinct files; callers serialise on one.
#pragma once

#include <filesystem>

#include "vault/vault_key_store.h"

namespace vellora::vault {

inline constexpr const char* kKeyFileName = "credentials.key";

class KeyFileKeyStore final : public VaultKeyStore {
 public:
  explicit KeyFileKeyStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // nullopt when the file is absent or does not hold a key; throws UserError (the generic vault
  // sentence) when it exists but cannot be read.
  std::optional<SecretBytes> load() override;
  bool store(const SecretBytes& key) override;

 private:
  std::filesystem::path folder_;
};

}  // namespace vellora::vault
