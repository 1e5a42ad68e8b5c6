// The vault as the page may see it: no stored secret leaves the host.
//
// The secrets of each section are vault/secret_members.h's; the page sees each masked
// (vault::maskSecret), every other member as stored.
//
// A page write is taken back to real secrets. gemini: a section equal to the masked view of
// the stored one keeps the stored section (a page that changes another section writes back
// what it read); any other gemini section holding a masked key is refused. Connection
// sections, member by member: the masked form of the stored secret, unchanged, keeps that
// secret, as long as the record still names the address it was stored for (WordPress
// `siteUrl`, Haravan `shopDomain`, the webhook's own address): a stored secret never goes to
// another address without being typed again. Any other value holding a masked form is
// refused; a value without one is a new secret, stored as sent. Pure functions, safe from any
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/json.h"
#include "vault/vault_document.h"

namespace vellora::page_view {

// A written secret that holds the mask but is not the stored secret's, unchanged.
inline constexpr const char* kMaskedSecretMessage =
    "Mật khẩu hoặc token đang ở dạng che (••••••••) nhưng không khớp với giá trị đã lưu. Hãy nhập lại đầy đủ.";
// A stored secret kept (masked) while the record names another address than it was stored for.
inline constexpr const char* kStoredSecretElsewhereMessage =
    "Địa chỉ kết nối đã đổi: mật khẩu hoặc token đã lưu chỉ dùng cho địa chỉ cũ. Hãy nhập lại cho địa chỉ mới.";

// A section's value with its secrets masked; anything but an object as it is.
Json sectionForPage(std::string_view section, const Json& stored);

// For a connection section: {member: true/false} for each secret member the page edits
// (wordpress applicationPassword; haravan accessToken; webhook webhookUrl, secretToken),
// true when the stored section holds a non-empty one. `stored` may be null.
Json storedSecretFlags(std::string_view section, const Json& stored);

// The section to store or use for the page's `written` one over `stored` (null: none stored).
// Throws UserError(kMaskedSecretMessage or kStoredSecretElsewhereMessage) when it would take
// a masked form for a secret. A written value that is not an object comes back as it is.
Json sectionFromPage(std::string_view section, const Json& written, const Json& stored);

// The document with every section as the page sees it.
vault::VaultDocument documentForPage(const vault::VaultDocument& stored);

// The data to store for a page's write over `stored` (the vault's current data), or nullopt
// when a section holds a masked form it did not read (the write is refused).
std::optional<Json> dataFromPage(const Json& written, const Json& stored);

}  // namespace vellora::page_view
