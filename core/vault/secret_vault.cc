/*
 * Loads and stores the sealed vault file of one folder. A public call takes the process mutex,
 * makes the folder, then takes the file lock; the folder comes first because the lock file is
 * created in it. write() loads, checks revision and size, and stores under one hold of both locks,
 * so another writer that takes them cannot slip in between. VaultSession lives for a single call
 * and does the reading, the choice of key and the sealing.
 */
#include "vault/secret_vault.h"

#include <sodium.h>

#include <limits>
#include <string>

#include "text/user_error.h"
#include "vault/key_file_key_store.h"
#include "vault/vault_files.h"
#include "vault/vault_messages.h"
#include "vault/vault_seal.h"

namespace vellora::vault {
namespace {

// The content is what seal() produces, whatever the extension suggests.
constexpr const char* kVaultFileName = "credentials.dpapi";
constexpr const char* kLockFileName = "credentials.lock";

[[noreturn]] void fail() { throw UserError(kVaultUnavailableMessage); }

struct LoadedVault {
  VaultDocument document;
  std::optional<KeyLocation> keyLocation;  // empty when there is no vault file yet
};

struct VaultKey {
  KeyLocation location;
  SecretBytes key;
};

// A std::string holding plain text, overwritten before it is released.
struct WipedString {
  std::string text;
  ~WipedString() { sodium_memzero(text.data(), text.size()); }
};

// Turns every failure that is not already a sentence (allocation, JSON, crypto start-up)
// into the generic one, so no command ever reports a raw exception text.
template <typename Fn>
auto generic(Fn&& fn) {
  // The UserError clause stands first so that a specific sentence, such as the revision conflict,
  // passes through unchanged; the wider clause below would replace it if it caught it.
  try {
    return fn();
  } catch (const UserError&) {
    throw;
  } catch (const std::exception&) {
    fail();
  }
}

class VaultSession {
 public:
  VaultSession(const std::filesystem::path& folder, VaultKeyStore* keyring)
      : folder_(folder), keyring_(keyring), keyFile_(folder) {}

  LoadedVault load() {
    auto sealed = readWholeFile(folder_ / kVaultFileName);
    // No file counts as revision 0, so the first write must expect 0 and produces revision 1. The
    // empty location is what later tells store() to pick a key for a new vault.
    if (!sealed) return {VaultDocument{0, Json::object(), kProtectedMode}, std::nullopt};
    const auto location = sealedKeyLocation(*sealed);
    // write() calls load() before store(), so a throw from here on ends the write while the file
    // on disk is still untouched.
    if (!location) fail();
    auto key = keyAt(*location);
    if (!key) fail();
    const auto plain = unseal(*sealed, *key);
    if (!plain) fail();
    auto document = decodeVaultDocument(plain->view());
    if (!document) fail();
    return {std::move(*document), location};
  }

  void store(const VaultDocument& document, std::optional<KeyLocation> existing) {
    ensureUserFolder(folder_);
    WipedString plain{encodeVaultDocument(document)};
    // An existing vault is sealed again under the key its header names. When that key cannot be
    // fetched this throws; it does not fall back to a new key.
    VaultKey key = existing ? VaultKey{*existing, requireKey(*existing)} : keyForNewVault();
    const SecretBytes sealed = seal(plain.text, key.key, key.location);
    replaceFileAtomically(folder_, kVaultFileName, sealed);
  }

 private:
  std::optional<SecretBytes> keyAt(KeyLocation location) {
    if (location == KeyLocation::kKeyFile) return keyFile_.load();
    return keyring_ ? keyring_->load() : std::nullopt;
  }

  SecretBytes requireKey(KeyLocation location) {
    auto key = keyAt(location);
    if (!key) fail();
    return std::move(*key);
  }

  // The keyring first; a key it claims to store is only trusted once it reads back.
  VaultKey keyForNewVault() {
    if (keyring_) {
      // A key already held here is reused, so store() is called only when the keyring returned
      // none.
      if (auto key = keyring_->load()) return {KeyLocation::kKeyring, std::move(*key)};
      SecretBytes fresh = randomKey();
      if (keyring_->store(fresh)) {
        if (auto stored = keyring_->load(); stored && sodium_memcmp(stored->data(), fresh.data(), fresh.size()) == 0) {
          return {KeyLocation::kKeyring, std::move(fresh)};
        }
      }
    }
    // Reached without a keyring, or when it refused the fresh key or did not give the same one
    // back. That key is dropped, and the key file supplies its own or takes another random one.
    if (auto key = keyFile_.load()) return {KeyLocation::kKeyFile, std::move(*key)};
    SecretBytes fresh = randomKey();
    if (!keyFile_.store(fresh)) fail();
    return {KeyLocation::kKeyFile, std::move(fresh)};
  }

  static SecretBytes randomKey() {
    if (sodium_init() < 0) fail();
    SecretBytes key(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
    return key;
  }

  // A reference to the vault's own path, so a session must not outlive the SecretVault that made
  // it.
  const std::filesystem::path& folder_;
  VaultKeyStore* keyring_;
  KeyFileKeyStore keyFile_;
};

}  // namespace

SecretVault::SecretVault(std::filesystem::path folder, std::shared_ptr<VaultKeyStore> keyring)
    : folder_(std::move(folder)), keyring_(std::move(keyring)) {}

VaultDocument SecretVault::read() {
  return generic([&] {
    std::lock_guard vaultLock(vaultLock_);
    ensureUserFolder(folder_);
    ExclusiveFileLock fileLock(folder_ / kLockFileName);
    return VaultSession(folder_, keyring_.get()).load().document;
  });
}

std::optional<KeyLocation> SecretVault::keyLocation() {
  return generic([&]() -> std::optional<KeyLocation> {
    std::lock_guard vaultLock(vaultLock_);
    ensureUserFolder(folder_);
    ExclusiveFileLock fileLock(folder_ / kLockFileName);
    const auto sealed = readWholeFile(folder_ / kVaultFileName);
    return sealed ? sealedKeyLocation(*sealed) : std::nullopt;
  });
}

VaultDocument SecretVault::write(const Json& data, std::uint64_t expectedRevision) {
  return generic([&] {
    std::lock_guard vaultLock(vaultLock_);
    ensureUserFolder(folder_);
    ExclusiveFileLock fileLock(folder_ / kLockFileName);
    VaultSession session(folder_, keyring_.get());
    LoadedVault stored = session.load();
    if (expectedRevision != stored.document.revision) throw UserError(kVaultConflictMessage);
    {
      // The limit covers the sections alone and is inclusive: 524288 bytes pass, 524289 are
      // refused. The inner block wipes this plain text before the sealing starts.
      WipedString encoded{encodeSecrets(data)};
      if (encoded.text.size() > kMaxSecretsBytes) throw UserError(kVaultTooLargeMessage);
    }
    // Adding 1 to the largest 64-bit value would wrap to 0, the revision that stands for no vault
    // file.
    if (stored.document.revision == std::numeric_limits<std::uint64_t>::max()) fail();
    VaultDocument next{stored.document.revision + 1, canonicalSecrets(data), stored.document.mode};
    session.store(next, stored.keyLocation);
    return next;
  });
}

}  // namespace vellora::vault
