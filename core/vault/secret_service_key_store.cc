/*
 * Keeps the vault key in the desktop's Secret Service through libsecret, and in memory once a load
 * has succeeded. load and store hold mutex_ throughout and share one proxy, which connectedLocked
 * opens on demand. Any error drops that proxy, and a D-Bus error also earns one second attempt on
 * a new one. Callers learn only that there is no key or that storing failed, not why.
 */
#include "vault/secret_service_key_store.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <thread>

namespace vellora::vault {
namespace {

constexpr const char* kApplicationId = "com.vellora.desktop";
constexpr std::size_t kKeyBytes = 32;

// Items are found again by the schema name and the "application" attribute, so changing either
// would leave a key stored earlier unfound.
const SecretSchema* vaultKeySchema() {
  static const SecretSchema schema = {
      "com.vellora.desktop.VaultKey",
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

struct ErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};
struct ValueDeleter {
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};
struct TableDeleter {
  void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
using Error = std::unique_ptr<GError, ErrorDeleter>;

std::unique_ptr<GHashTable, TableDeleter> keyAttributes() {
  return std::unique_ptr<GHashTable, TableDeleter>(
      secret_attributes_build(vaultKeySchema(), "application", kApplicationId, nullptr));
}

// The interface hands out keys by value; SecretBytes copies only on purpose.
SecretBytes copyOf(const SecretBytes& key) {
  SecretBytes copy(key.size());
  std::copy(key.data(), key.data() + key.size(), copy.data());
  return copy;
}

// The service's peer is gone (a restarted daemon has another bus name, and its sessions and
// objects are new): worth one more try on a fresh connection at once.
bool peerWentAway(const GError* error) { return error && error->domain == G_DBUS_ERROR; }

// A cancellable that is cancelled once `limit` has passed, unless it is let go of first.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit)
      : cancellable_(g_cancellable_new()), watchdog_([this, limit] {
          std::unique_lock lock(mutex_);
          // The predicate is tested before the first wait, so a call that finishes before this
          // thread gets here still ends it at once. wait_for returns false only when the limit
          // passed with finished_ unset.
          if (!done_.wait_for(lock, limit, [this] { return finished_; })) g_cancellable_cancel(cancellable_);
        }) {}
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    // The order matters: the flag is set under the lock so the wake-up cannot be missed, and the
    // thread is joined before the unref because it may still be cancelling the object.
    done_.notify_one();
    watchdog_.join();
    g_object_unref(cancellable_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  GCancellable* cancellable() const { return cancellable_; }

 private:
  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread watchdog_;  // last: starts once the rest is ready
};

}  // namespace

SecretServiceKeyStore::~SecretServiceKeyStore() { disconnectLocked(); }

SecretService* SecretServiceKeyStore::connectedLocked() {
  if (service_) return service_;
  // Covers the opening only, since it ends with this function. The proxy is given the same limit
  // as its default timeout for later calls.
  const Deadline deadline(kKeyringCallTimeout);
  GError* rawError = nullptr;
  // Our own proxy, not libsecret's shared one, so that dropping it is ours to decide.
  service_ =
      secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_NONE, deadline.cancellable(), &rawError);
  const Error error(rawError);
  if (error) disconnectLocked();
  if (service_)
    g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(service_), static_cast<gint>(kKeyringCallTimeout.count()));
  return service_;
}

void SecretServiceKeyStore::disconnectLocked() {
  if (service_) g_object_unref(service_);
  // Cleared so that the next connectedLocked opens a new proxy and a repeated disconnect does
  // nothing.
  service_ = nullptr;
}

std::optional<SecretBytes> SecretServiceKeyStore::load() {
  std::lock_guard lock(mutex_);
  // After one successful load the keyring is not asked again; the caller gets its own copy and the
  // cached one stays here.
  if (key_) return copyOf(*key_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SecretService* service = connectedLocked();
    if (!service) return std::nullopt;
    GError* rawError = nullptr;
    const std::unique_ptr<SecretValue, ValueDeleter> value(
        secret_service_lookup_sync(service, vaultKeySchema(), keyAttributes().get(), nullptr, &rawError));
    const Error error(rawError);
    if (error) {
      // Dropped for every error, even one that is not retried, so the next call starts on a fresh
      // connection. On the second attempt `continue` ends the loop and the result is nullopt.
      disconnectLocked();
      if (peerWentAway(error.get())) continue;
      return std::nullopt;
    }
    // No error and no value means the keyring answered but holds no such item.
    if (!value) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    if (bytes == nullptr || length != kKeyBytes) return std::nullopt;
    SecretBytes key(length);
    std::copy(bytes, bytes + length, key.data());
    // Remembered only after all checks have passed, so a missing or wrongly sized key is looked up
    // again next time.
    key_ = copyOf(key);
    return key;
  }
  return std::nullopt;
}

bool SecretServiceKeyStore::store(const SecretBytes& key) {
  std::lock_guard lock(mutex_);
  // secret_value_new copies the key into the library's own wiped memory.
  const std::unique_ptr<SecretValue, ValueDeleter> value(secret_value_new(
      reinterpret_cast<const gchar*>(key.data()), static_cast<gssize>(key.size()), "application/octet-stream"));
  // The same `value` serves both attempts, so the key is handed to the library once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SecretService* service = connectedLocked();
    if (!service) return false;
    GError* rawError = nullptr;
    // libsecret updates an item with the same attributes in place, so repeating a store whose
    // answer was lost does not leave two keys.
    const gboolean stored =
        secret_service_store_sync(service, vaultKeySchema(), keyAttributes().get(), SECRET_COLLECTION_DEFAULT,
                                  "Vellora vault key", value.get(), nullptr, &rawError);
    const Error error(rawError);
    if (error) {
      disconnectLocked();
      if (peerWentAway(error.get())) continue;
      return false;
    }
    return stored;
  }
  return false;
}

}  // namespace vellora::vault
