/*
 * Loads and stores the vault key as the raw bytes of one file, turning a failed write into false.
 */
#include "vault/key_file_key_store.h"

#include "text/user_error.h"
#include "vault/vault_files.h"

namespace vellora::vault {

std::optional<SecretBytes> KeyFileKeyStore::load() {
  auto bytes = readWholeFile(folder_ / kKeyFileName);
  // A file of another length, such as 31 bytes, counts as no key.
  if (!bytes || bytes->size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES) return std::nullopt;
  return bytes;
}

bool KeyFileKeyStore::store(const SecretBytes& key) {
  try {
    replaceFileAtomically(folder_, kKeyFileName, key);
    return true;
  } catch (const UserError&) {
    return false;
  }
}

}  // namespace vellora::vault
