/*
 * Masks secret texts and finds them in the vault's sections. The table in connectionSecrets says
 * which members are secret; forEachSecret consults it, and storedSecrets runs that over each
 * section to collect the texts to redact.
 */
#include "vault/secret_members.h"

#include "text/utf16.h"

namespace vellora::vault {
namespace {

constexpr std::string_view kMaskBullets = "••••••••";

}  // namespace

std::string maskSecret(std::string_view secret) {
  if (secret.empty()) return "";
  constexpr std::size_t kTail = 4;
  constexpr std::size_t kShortestWithTail = 8;
  const std::u16string units = text::toUtf16(secret);
  std::string masked(kMaskBullets);
  // "abcdefghij" becomes the bullets and "ghij", while a seven-unit secret gives the bullets
  // alone. Their number is fixed, so the mask does not show the length.
  if (units.size() >= kShortestWithTail) {
    masked += text::toUtf8(std::u16string_view(units).substr(units.size() - kTail));
  }
  return masked;
}

bool holdsMask(std::string_view text) { return text.find(kMaskBullets) != std::string_view::npos; }

const ConnectionSecrets* connectionSecrets(std::string_view section) {
  // Static, so the returned pointers stay valid after the call.
  static const std::vector<ConnectionSecrets> kConnections = {
      {"wordpress", "siteUrl", {"applicationPassword"}},
      {"haravan", "shopDomain", {"accessToken"}},
      {"webhook", "webhookUrl", {"webhookUrl", "secretToken"}, true},
  };
  for (const auto& connection : kConnections) {
    if (connection.section == section) return &connection;
  }
  return nullptr;
}

const std::string* textMember(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(name);
  // The pointer refers to the text inside `object`, so it lasts only while that member is left
  // unchanged.
  return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

std::vector<std::string> storedSecrets(const Json& data) {
  std::vector<std::string> secrets;
  if (!data.is_object()) return secrets;
  for (const auto& [section, value] : data.items()) {
    forEachSecret(section, value, [&secrets](const std::string& secret) {
      if (secret.empty()) return;
      secrets.push_back(secret);
      // Sent trimmed, and may be quoted so.
      if (std::string trimmed = text::trim(secret); trimmed != secret) secrets.push_back(std::move(trimmed));
    });
  }
  return secrets;
}

}  // namespace vellora::vault
