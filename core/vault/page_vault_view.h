// The vault as the page may see it: Gemini keys never leave the host.
//
// The page's copy of the `gemini` section carries each key masked (eight "•" and the last
// four characters). A page write is taken back to real keys: a `gemini` section equal to the
// masked view of the stored one keeps the stored section as it is (a page that changes another
// section writes back what it read); any other section holding a masked key is refused, so
// masked texts never replace real keys. Pure functions, safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/json.h"
#include "vault/vault_document.h"

namespace vellora::vault {

// Eight "•" followed by the key's last four characters (UTF-16 units); a key of fewer than
// eight characters shows no tail (four would give away half of it or more); "" stays "".
std::string maskApiKey(std::string_view key);

// The document with its gemini section's `geminiApiKey` and `geminiApiKeys` entries masked;
// every other member and section as stored.
VaultDocument documentForPage(const VaultDocument& stored);

// The data to store for a page's write over `stored` (the vault's current data), or nullopt
// when the page's gemini section holds a masked key it did not read (the write is refused).
std::optional<Json> dataFromPage(const Json& written, const Json& stored);

}  // namespace vellora::vault
