// Which members of the vault's sections are secrets, and the masked form the page sees of one.
//
// gemini: `geminiApiKey` and every `geminiApiKeys` entry; wordpress `applicationPassword`;
// haravan `accessToken`; webhook `webhookUrl`, `secretToken` and every value of
// `customHeaders`. The views for the page (core/page_view) and the redaction of the credential
// store read the same table. Pure; thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/json.h"

namespace vellora::vault {

inline constexpr std::string_view kGeminiSection = "gemini";
inline constexpr const char* kCustomHeaders = "customHeaders";

// Eight "•" followed by the secret's last four characters (UTF-16 units); a secret of fewer
// than eight characters shows no tail (four would give away half of it or more); "" stays "".
std::string maskSecret(std::string_view secret);

// Whether `text` holds the eight "•" of a masked form anywhere.
bool holdsMask(std::string_view text);

// Where a connection section's secrets go, and which of its members are secrets.
struct ConnectionSecrets {
  std::string_view section;
  const char* address;               // the member naming the address the secrets are sent to
  std::vector<const char*> members;  // text members holding a secret (the address may be one)
  bool headerValues = false;         // every value of customHeaders is a secret too
};

// The wordpress, haravan and webhook sections' entries; nullptr for any other section.
const ConnectionSecrets* connectionSecrets(std::string_view section);

// The text member `name` of an object, or nullptr.
const std::string* textMember(const Json& object, const char* name);

// Calls `visit` with every secret text of a section, in member order (header values last).
template <typename Visit>
void forEachSecret(std::string_view section, const Json& value, Visit visit) {
  if (!value.is_object()) return;
  if (section == kGeminiSection) {
    if (const std::string* key = textMember(value, "geminiApiKey")) visit(*key);
    if (auto pool = value.find("geminiApiKeys"); pool != value.end() && pool->is_array()) {
      for (const Json& key : *pool) {
        if (key.is_string()) visit(key.get_ref<const std::string&>());
      }
    }
    return;
  }
  const ConnectionSecrets* secrets = connectionSecrets(section);
  if (!secrets) return;
  for (const char* member : secrets->members) {
    if (const std::string* secret = textMember(value, member)) visit(*secret);
  }
  if (auto headers = value.find(kCustomHeaders);
      secrets->headerValues && headers != value.end() && headers->is_object()) {
    for (const Json& header : *headers) {
      if (header.is_string()) visit(header.get_ref<const std::string&>());
    }
  }
}

// Every non-empty secret of every section of `data` (a vault document's data), for redaction.
std::vector<std::string> storedSecrets(const Json& data);

}  // namespace vellora::vault
