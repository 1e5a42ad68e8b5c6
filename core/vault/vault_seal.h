// The sealed form of the vault file: a two-byte header (format, where the key is kept), a
// random 24-byte nonce, then the XChaCha20-Poly1305 ciphertext of the plain text with the
// header as associated data, so the recorded key location cannot be altered unnoticed.
#pragma once

#include <optional>
#include <string_view>

#include "vault/secret_bytes.h"

namespace vellora::vault {

enum class KeyLocation : unsigned char { kKeyring = 1, kKeyFile = 2 };

SecretBytes seal(std::string_view plainText, const SecretBytes& key, KeyLocation location);

// Where the key of a sealed file is kept; nullopt when the bytes are not a sealed vault.
std::optional<KeyLocation> sealedKeyLocation(const SecretBytes& sealed);

// The plain text, or nullopt when the key does not open the bytes (another key, or damage).
std::optional<SecretBytes> unseal(const SecretBytes& sealed, const SecretBytes& key);

}  // namespace vellora::vault
