/*
 * Checks one section's value against the shape its name calls for, and throws the invalid-section
 * sentence at the first rule broken. validateSection picks the rules by name and leans on two
 * helpers, one for texts that must exist and one for a text that may be absent. Nothing is changed
 * or returned, so a normal return means the value passed.
 */
#include "vault/section_validation.h"

#include <initializer_list>

#include "text/user_error.h"
#include "vault/vault_messages.h"

namespace vellora::vault {
namespace {

[[noreturn]] void refuse() { throw UserError(kInvalidSectionMessage); }

void requireTexts(const Json& value, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const auto it = value.find(name);
    if (it == value.end() || !it->is_string()) refuse();
  }
}

void requireTextIfPresent(const Json& value, const char* name) {
  const auto it = value.find(name);
  // An absent member passes but a null one is refused, since null is present and is not text.
  if (it != value.end() && !it->is_string()) refuse();
}

}  // namespace

void validateSection(std::string_view section, const Json& value) {
  if (!value.is_object()) refuse();
  if (section == "gemini") {
    requireTexts(value, {"geminiApiKey"});
    const auto keys = value.find("geminiApiKeys");
    if (keys == value.end() || !keys->is_array()) refuse();
    for (const auto& key : *keys) {
      if (!key.is_string()) refuse();
    }
  } else if (section == "wordpress") {
    requireTexts(value, {"siteUrl", "username", "applicationPassword"});
  } else if (section == "haravan") {
    requireTexts(value, {"shopDomain", "accessToken"});
  } else if (section == "webhook") {
    requireTexts(value, {"webhookUrl"});
    requireTextIfPresent(value, "secretToken");
    const auto headers = value.find("customHeaders");
    if (headers != value.end()) {
      if (!headers->is_object()) refuse();
      for (const auto& [name, header] : headers->items()) {
        if (!header.is_string()) refuse();
      }
    }
  } else {
    refuse();
  }
}

}  // namespace vellora::vault
