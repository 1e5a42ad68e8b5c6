// The vault decoder on arbitrary plain text: it never crashes, and whatever it accepts
// encodes to a text that decodes again to the same encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vault/vault_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto document = vellora::vault::decodeVaultDocument(text);
  if (!document) return 0;
  const std::string encoded = vellora::vault::encodeVaultDocument(*document);
  const auto again = vellora::vault::decodeVaultDocument(encoded);
  if (!again || vellora::vault::encodeVaultDocument(*again) != encoded) std::abort();
  return 0;
}
