/*
 * Keeps one in-memory copy of the vault document and funnels changes to its sections through a
 * single worker thread. A save is validated, queued and merged by the worker into a copy of the
 * cached data; the cache takes the new document only once the backend has returned it. Readers see
 * the last completed write. cacheMutex_ guards the cached document and queueMutex_ the queue with
 * its flags; where both are held, queueMutex_ comes first. initialize has to succeed before
 * sections can be read or written.
 */
#include "vault/credential_store.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/user_error.h"
#include "vault/secret_members.h"
#include "vault/secret_vault.h"

namespace vellora::vault {
namespace {

constexpr std::uint64_t kMaxSafeRevision = 9007199254740991ULL;  // 2^53 − 1, the page's exact integers
constexpr std::array<std::string_view, 3> kKnownModes = {"protected", "keychain", "session"};

struct LegacyRecord {
  const char* section;
  const char* storageKey;
};
constexpr std::array<LegacyRecord, 3> kLegacyRecords = {
    {{"wordpress", kLegacyWordpressKey}, {"haravan", kLegacyHaravanKey}, {"webhook", kLegacyWebhookKey}}};

// One bad section refuses the whole document, so initialize never caches part of one.
void checkDocument(const VaultDocument& document) {
  if (document.revision > kMaxSafeRevision || !document.data.is_object() ||
      std::find(kKnownModes.begin(), kKnownModes.end(), document.mode) == kKnownModes.end()) {
    throw UserError(kUnreadableVaultMessage);
  }
  for (const auto& [name, value] : document.data.items()) {
    if (!isSectionName(name)) throw UserError(kMalformedVaultMessage);
    validateSection(name, value);
  }
}

}  // namespace

// The thread uses the queue, its mutex and its condition as soon as it starts, so the class must
// declare those members before worker_.
CredentialStore::CredentialStore(std::shared_ptr<VaultBackend> backend)
    : backend_(std::move(backend)), worker_([this] { workerLoop(); }) {}

// Blocks until the writes already queued have run.
CredentialStore::~CredentialStore() {
  {
    // Set under the lock, so the worker cannot miss the wake-up between testing its condition and
    // going to sleep.
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueReady_.notify_one();
  worker_.join();
}

void CredentialStore::initialize() {
  VaultDocument document = backend_->read();
  checkDocument(document);
  std::lock_guard lock(cacheMutex_);
  cached_ = std::move(document);
}

std::string CredentialStore::mode() const {
  std::lock_guard lock(cacheMutex_);
  return cached_ ? cached_->mode : kSessionMode;
}

// nullopt means the vault is loaded but lacks the section; a vault not yet loaded throws instead.
std::optional<Json> CredentialStore::get(std::string_view section) const {
  std::lock_guard lock(cacheMutex_);
  if (!cached_) throw UserError(kVaultNotReadyMessage);
  const auto it = cached_->data.find(section);
  if (it == cached_->data.end()) return std::nullopt;
  return *it;
}

std::vector<std::string> CredentialStore::secrets() const {
  std::lock_guard lock(cacheMutex_);
  return cached_ ? storedSecrets(cached_->data) : std::vector<std::string>{};
}

// An invalid section throws here, to the caller; a failed write is reported through the future.
std::shared_future<void> CredentialStore::save(std::string section, Json value) {
  validateSection(section, value);
  // `value` is already the store's own copy: later changes by the caller cannot reach it.
  auto done = std::make_shared<std::promise<void>>();
  std::shared_future<void> completion = done->get_future().share();
  {
    std::lock_guard lock(queueMutex_);
    // Nothing ahead of it can change the cache, so an unchanged section needs no turn in the
    // queue (the save loop sends the key pool before every snapshot).
    if (queue_.empty() && !writing_) {
      // An empty queue alone would not do: with A cached and a write of B running, a save of A
      // would be dropped and B would win.
      std::lock_guard cache(cacheMutex_);
      if (isCachedLocked(section, value)) {
        done->set_value();
        return completion;
      }
    }
    queue_.push_back([this, done, section = std::move(section), value = std::move(value)] {
      // An exception leaving the worker's thread function would end the process, so failures go
      // into the promise.
      try {
        runWrite(section, value);
        done->set_value();
      } catch (const UserError&) {
        done->set_exception(std::current_exception());
      } catch (const std::exception&) {
        done->set_exception(std::make_exception_ptr(UserError(kSaveFailedMessage)));
      }
    });
  }
  queueReady_.notify_one();
  return completion;
}

// Measures the vault as it would be with the section replaced, so its old value is not counted.
// Writes still queued are not included.
void CredentialStore::requireRoomFor(std::string_view section, const Json& value) const {
  Json data;
  {
    std::lock_guard lock(cacheMutex_);
    if (!cached_) throw UserError(kVaultNotReadyMessage);
    data = cached_->data;
  }
  data[std::string(section)] = value;
  if (encodeSecrets(data).size() > kMaxSecretsBytes) throw UserError(kVaultTooLargeMessage);
}

// The caller holds cacheMutex_.
bool CredentialStore::isCachedLocked(const std::string& section, const Json& value) const {
  if (!cached_) return false;
  const auto it = cached_->data.find(section);
  return it != cached_->data.end() && it->dump() == value.dump();
}

void CredentialStore::runWrite(const std::string& section, const Json& value) {
  Json data;
  std::uint64_t expectedRevision = 0;
  {
    std::lock_guard lock(cacheMutex_);
    if (!cached_) throw UserError(kVaultNotReadyMessage);
    // Tested again because an earlier queued write may have stored the same value since save
    // looked.
    if (isCachedLocked(section, value)) return;
    data = cached_->data;
    data[section] = value;
    expectedRevision = cached_->revision;
  }
  VaultDocument written;
  try {
    // Runs without cacheMutex_, so readers are not held up by the backend.
    written = backend_->write(data, expectedRevision);
  } catch (const std::exception&) {
    throw UserError(kSaveFailedMessage);
  }
  std::lock_guard lock(cacheMutex_);
  // Brings the revision that the next write will expect.
  cached_ = std::move(written);
}

void CredentialStore::workerLoop() {
  for (;;) {
    // Declared inside the loop, so a finished step and the value it captured are destroyed before
    // the next wait.
    Step step;
    {
      std::unique_lock lock(queueMutex_);
      // A caller woken by its future can save again before this runs; that save is queued, and
      // runWrite finds nothing to change.
      writing_ = false;
      queueReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and every queued write has run
      step = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
    }
    step();
  }
}

// Sections already stored are kept. Legacy records are all parsed before the first save, so an
// unreadable one stops the import with nothing written. A failing save leaves the earlier sections
// stored, and a repeated call skips them.
void CredentialStore::importMissing(const std::string& geminiApiKey, const std::vector<std::string>& geminiApiKeys,
                                    const std::map<std::string, std::string>& legacyStorage) {
  std::vector<std::pair<std::string, Json>> sections;
  if (!get("gemini")) {
    Json gemini = Json::object();
    gemini["geminiApiKey"] = geminiApiKey;
    gemini["geminiApiKeys"] = geminiApiKeys;
    sections.emplace_back("gemini", std::move(gemini));
  }
  for (const auto& record : kLegacyRecords) {
    const auto stored = legacyStorage.find(record.storageKey);
    if (stored == legacyStorage.end() || get(record.section)) continue;
    Json value;
    try {
      value = parseJson(stored->second);
    } catch (const Json::parse_error&) {
      throw UserError(kLegacyUnparseableMessage);
    }
    if (!value.is_object()) throw UserError(kLegacyInvalidMessage);
    sections.emplace_back(record.section, std::move(value));
  }
  // Waits for each write and rethrows its failure; on the worker thread this would wait for
  // itself.
  for (auto& [section, value] : sections) save(section, std::move(value)).get();
}

}  // namespace vellora::vault
