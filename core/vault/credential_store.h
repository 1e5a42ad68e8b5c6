// CredentialStore: the program's one copy of the vault document, and the one way to change it.
//
// initialize reads the whole document once and checks it; get answers from that copy (never
// waiting for a pending write); save validates at once and then queues the write. Queued
// writes run one at a time on the store's own worker thread, in call order, each sending the
// revision the previous one left, so the vault's conflict rule catches a change made by
// another window. A failed write does not block later ones. Thread-safe.
//
// The destructor lets every queued write finish before it returns.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "text/json.h"
#include "vault/host_vault_backend.h"
#include "vault/memory_vault_backend.h"
#include "vault/section_validation.h"
#include "vault/vault_backend.h"
#include "vault/vault_document.h"
#include "vault/vault_messages.h"

namespace vellora::vault {

// Legacy local-storage keys whose records importMissing moves into the vault.
inline constexpr const char* kLegacyWordpressKey = "vellora_wp_config";
inline constexpr const char* kLegacyHaravanKey = "vellora_haravan_config";
inline constexpr const char* kLegacyWebhookKey = "vellora_webhook_config";

class CredentialStore {
 public:
  explicit CredentialStore(std::shared_ptr<VaultBackend> backend);
  ~CredentialStore();
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // Reads and checks the document; throws UserError (the backend's sentence, or
  // "Không thể đọc kho bảo mật." / "Kho bảo mật không đúng định dạng." / the validation
  // sentence). On failure the store stays not ready and initialize may be called again.
  void initialize();

  // The cached document's mode, or "session" while nothing is cached.
  std::string mode() const;

  // A copy of the cached section, nullopt when absent. Throws UserError("Kho bảo mật chưa sẵn sàng.")
  // before initialize has succeeded.
  std::optional<Json> get(std::string_view section) const;

  // Every non-empty secret the cached document holds (vault::storedSecrets), for redaction;
  // none before initialize has succeeded.
  std::vector<std::string> secrets() const;

  // Validates now (throws UserError), then queues; the future completes when the write has
  // run, or throws UserError with the one failure sentence (or "Kho bảo mật chưa sẵn sàng."
  // when the store was not ready by then). A value whose JSON text equals the cached
  // section's is not written again; with no write queued or running, that is answered at once.
  std::shared_future<void> save(std::string section, Json value);

  // Throws UserError(kVaultTooLargeMessage) when the vault, holding `value` as `section` beside
  // the other sections cached now, would be past its size limit (kMaxSecretsBytes): a value
  // to refuse before anyone keeps it, since every save of it would fail. Throws
  // UserError(kVaultNotReadyMessage) before initialize has succeeded.
  void requireRoomFor(std::string_view section, const Json& value) const;

  // Legacy texts handed over by the page: key ("vellora_wp_config", ...) → text. Saves a
  // gemini section from the given key pool when the vault has none, then each legacy record
  // whose section the vault lacks, one after another. Throws UserError on the first failure;
  // sections saved before it stay saved. Never deletes anything. REQUIRES: initialize succeeded.
  void importMissing(const std::string& geminiApiKey, const std::vector<std::string>& geminiApiKeys,
                     const std::map<std::string, std::string>& legacyStorage);

 private:
  using Step = std::function<void()>;
  void runWrite(const std::string& section, const Json& value);
  // REQUIRES: cacheMutex_ held. Whether the cached document already holds `value` there.
  bool isCachedLocked(const std::string& section, const Json& value) const;
  void workerLoop();

  std::shared_ptr<VaultBackend> backend_;

  mutable std::mutex cacheMutex_;
  std::optional<VaultDocument> cached_;

  std::mutex queueMutex_;
  std::condition_variable queueReady_;
  std::deque<Step> queue_;
  bool writing_ = false;  // the worker is running a step
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vellora::vault
