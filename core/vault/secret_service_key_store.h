// The vault key in the user's Secret Service keyring (libsecret), one item per user labelled
// for this application. A keyring that does not answer (no session bus, no service, locked)
// reads as "holds no key" and refuses to store; it never prompts on its own. Thread-safe.
//
// The key, once read, is kept in memory: later loads do not ask the keyring again, so saves go
// on whatever becomes of the keyring daemon meanwhile. The store keeps its own connection to
// the service; a call that fails drops it, and the next call (or, when the service itself went
// away, as when the daemon was restarted, the same call once more) connects afresh. Each
// method call to the service gives up after kKeyringCallTimeout, and so does connecting, so a
// keyring that no longer answers (a stopped daemon) costs that long, not the bus's 25 s per
// call. A prompt the keyring shows (a new keyring's password) is waited for as long as the user
// takes.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>

#include "vault/vault_key_store.h"

typedef struct _SecretService SecretService;

namespace vellora::vault {

inline constexpr std::chrono::milliseconds kKeyringCallTimeout{5000};

class SecretServiceKeyStore final : public VaultKeyStore {
 public:
  SecretServiceKeyStore() = default;
  ~SecretServiceKeyStore() override;
  SecretServiceKeyStore(const SecretServiceKeyStore&) = delete;
  SecretServiceKeyStore& operator=(const SecretServiceKeyStore&) = delete;

  std::optional<SecretBytes> load() override;
  // A stored key is not kept in memory: the vault trusts it only once it reads back.
  bool store(const SecretBytes& key) override;

 private:
  // REQUIRES: mutex_ held. The connection, made now when there is none; null when the service
  // does not answer.
  SecretService* connectedLocked();
  // REQUIRES: mutex_ held.
  void disconnectLocked();

  std::mutex mutex_;
  SecretService* service_ = nullptr;
  std::optional<SecretBytes> key_;
};

}  // namespace vellora::vault
