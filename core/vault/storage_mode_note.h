// The sentence under the connection settings that says where the secrets live.
#pragma once

#include <string>
#include <string_view>

namespace vellora::vault {

// `mode` as the vault reports it ("protected", "keychain", anything else reads as "session");
// language "vi" gives the Vietnamese text, any other language the English one.
std::string storageModeNote(std::string_view mode, std::string_view language);

}  // namespace vellora::vault
