/*
 * Seals and opens the vault's bytes with libsodium, in one buffer laid out as header, nonce,
 * ciphertext and tag. A reader first asks sealedKeyLocation() which key to fetch, then passes that
 * key to unseal(), which repeats the header check before it computes any offset. A key of the
 * wrong size throws in seal() but gives nullopt in unseal().
 */
#include "vault/vault_seal.h"

#include <stdexcept>

namespace vellora::vault {
namespace {

constexpr unsigned char kFormat = 1;
constexpr std::size_t kHeaderBytes = 2;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

void requireSodium() {
  // sodium_init() returns 1 when the library is already running, so only a negative result is a
  // failure and repeated calls are fine.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

SecretBytes seal(std::string_view plainText, const SecretBytes& key, KeyLocation location) {
  requireSodium();
  if (key.size() != kKeyBytes) throw std::invalid_argument("vault key has the wrong size");
  // Ten bytes of text need 2 + 24 + 10 + 16 = 52.
  SecretBytes sealed(kHeaderBytes + kNonceBytes + plainText.size() + kTagBytes);
  unsigned char* out = sealed.data();
  out[0] = kFormat;
  out[1] = static_cast<unsigned char>(location);
  // The same key seals every save of a vault, so each seal needs a new nonce; repeating one would
  // break the cipher's secrecy.
  randombytes_buf(out + kHeaderBytes, kNonceBytes);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kHeaderBytes + kNonceBytes, &written,
                                             reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size(),
                                             out, kHeaderBytes, nullptr, out + kHeaderBytes, key.data());
  return sealed;
}

std::optional<KeyLocation> sealedKeyLocation(const SecretBytes& sealed) {
  // The smallest accepted size is 42 bytes, an empty text. This bound also keeps the subtractions
  // in unseal() from wrapping below zero.
  if (sealed.size() < kHeaderBytes + kNonceBytes + kTagBytes || sealed.data()[0] != kFormat) return std::nullopt;
  const unsigned char location = sealed.data()[1];
  if (location != static_cast<unsigned char>(KeyLocation::kKeyring) &&
      location != static_cast<unsigned char>(KeyLocation::kKeyFile)) {
    return std::nullopt;
  }
  return static_cast<KeyLocation>(location);
}

std::optional<SecretBytes> unseal(const SecretBytes& sealed, const SecretBytes& key) {
  requireSodium();
  if (!sealedKeyLocation(sealed) || key.size() != kKeyBytes) return std::nullopt;
  // Still includes the tag: 52 sealed bytes leave 26 here and 10 for the plain text.
  const std::size_t cipherBytes = sealed.size() - kHeaderBytes - kNonceBytes;
  SecretBytes plain(cipherBytes - kTagBytes);
  unsigned long long written = 0;
  const unsigned char* in = sealed.data();
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &written, nullptr, in + kHeaderBytes + kNonceBytes,
                                                 cipherBytes, in, kHeaderBytes, in + kHeaderBytes, key.data()) != 0) {
    return std::nullopt;
  }
  return plain;
}

}  // namespace vellora::vault
