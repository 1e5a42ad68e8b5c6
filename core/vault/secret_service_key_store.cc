/*
 * Keeps the vault key as a binary secret in the keyring, looked up and stored under one schema and
 * one application attribute. Both methods use libsecret's blocking calls and reduce each failure
 * to an empty result or false, so callers see no keyring error details.
 */
#include "vault/secret_service_key_store.h"

#include <libsecret/secret.h>

#include <memory>

namespace vellora::vault {
namespace {

constexpr const char* kApplicationId = "com.vellora.desktop";
constexpr std::size_t kKeyBytes = 32;

// The schema is static because its address is handed out and must stay valid after the return.
// Changing its name or attribute would stop lookups from finding a key stored earlier.
const SecretSchema* vaultKeySchema() {
  static const SecretSchema schema = {
      "com.vellora.desktop.VaultKey",
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

struct ErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};
struct ValueDeleter {
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};

}  // namespace

std::optional<SecretBytes> SecretServiceKeyStore::load() {
  GError* rawError = nullptr;
  std::unique_ptr<SecretValue, ValueDeleter> value(secret_password_lookup_binary_sync(
      vaultKeySchema(), nullptr, &rawError, "application", kApplicationId, nullptr));
  // Wrapped only after the call, which is what fills rawError; from here the error is freed on
  // every return.
  std::unique_ptr<GError, ErrorDeleter> error(rawError);
  if (error || !value) return std::nullopt;
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  // An item of another length is treated as no key, so load returns exactly 32 bytes or nothing.
  if (bytes == nullptr || length != kKeyBytes) return std::nullopt;
  SecretBytes key(length);
  std::copy(bytes, bytes + length, key.data());
  return key;
}

bool SecretServiceKeyStore::store(const SecretBytes& key) {
  // secret_value_new copies the key into the library's own wiped memory.
  std::unique_ptr<SecretValue, ValueDeleter> value(
      secret_value_new(reinterpret_cast<const gchar*>(key.data()), static_cast<gssize>(key.size()),
                       "application/octet-stream"));
  GError* rawError = nullptr;
  const gboolean stored =
      secret_password_store_binary_sync(vaultKeySchema(), SECRET_COLLECTION_DEFAULT, "Vellora vault key",
                                        value.get(), nullptr, &rawError, "application", kApplicationId, nullptr);
  std::unique_ptr<GError, ErrorDeleter> error(rawError);
  return stored && !error;
}

}  // namespace vellora::vault
