// The sentence under the connection settings that says where the secrets live.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vault/vault_seal.h"

namespace vellora::vault {

// `mode` as the vault reports it ("protected", "keychain", anything else reads as "session");
// language "vi" gives the Vietnamese text, any other language the English one. For
// "protected", `keyPlace` (where the vault file's key is kept) names the keyring or
// Vellora's own key file; unknown (no vault file yet), the user account.
std::string storageModeNote(std::string_view mode, std::string_view language,
                            std::optional<KeyLocation> keyPlace = std::nullopt);

}  // namespace vellora::vault
