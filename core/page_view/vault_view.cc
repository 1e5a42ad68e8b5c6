/*
 * Masks the secrets of vault sections on their way to the page and turns masks back into stored
 * secrets on the way in. Inbound, a newly typed secret passes as written, while a masked one is
 * resolved against the stored section: the Gemini section as a whole, connections member by
 * member. A mask that cannot be resolved raises UserError, which dataFromPage turns into an empty
 * result for the whole data.
 */
#include "page_view/vault_view.h"

#include <algorithm>
#include <stdexcept>

#include "text/user_error.h"
#include "text/utf16.h"
#include "vault/redaction.h"
#include "vault/secret_members.h"

namespace vellora::page_view {
namespace {

using vault::browserUrl;
using vault::canonicalSecrets;
using vault::connectionSecrets;
using vault::ConnectionSecrets;
using vault::holdsMask;
using vault::kCustomHeaders;
using vault::maskSecret;
using vault::textMember;
constexpr std::string_view kGemini = vault::kGeminiSection;

void maskIfText(Json& value) {
  if (value.is_string()) value = maskSecret(value.get_ref<const std::string&>());
}

Json maskedSection(std::string_view section, Json value) {
  if (!value.is_object()) return value;
  if (section == kGemini) {
    if (auto key = value.find("geminiApiKey"); key != value.end()) maskIfText(*key);
    if (auto pool = value.find("geminiApiKeys"); pool != value.end() && pool->is_array()) {
      for (Json& key : *pool) maskIfText(key);
    }
    return value;
  }
  // A section that connectionSecrets does not know goes to the page as it is, so a new kind of
  // section must be known there before its secrets are masked.
  const ConnectionSecrets* secrets = connectionSecrets(section);
  if (!secrets) return value;
  for (const char* member : secrets->members) {
    if (auto it = value.find(member); it != value.end()) maskIfText(*it);
  }
  if (auto headers = value.find(kCustomHeaders);
      secrets->headerValues && headers != value.end() && headers->is_object()) {
    for (Json& header : *headers) maskIfText(header);
  }
  return value;
}

bool geminiHoldsMask(const Json& section) {
  bool masked = false;
  vault::forEachSecret(kGemini, section, [&masked](const std::string& key) { masked = masked || holdsMask(key); });
  return masked;
}

Json geminiFromPage(const Json& written, const Json& stored) {
  // All or nothing: without a mask the written section is taken as it is, but a single masked key
  // requires the written secrets to equal the masked stored ones. On a match the stored section is
  // returned whole.
  if (!geminiHoldsMask(written)) return written;
  if (stored.is_null()) throw UserError(kMaskedSecretMessage);
  // Compared in canonical form: the page may send the members in another order.
  try {
    const std::string gemini(kGemini);
    if (canonicalSecrets(Json{{gemini, maskedSection(kGemini, stored)}}) != canonicalSecrets(Json{{gemini, written}})) {
      throw UserError(kMaskedSecretMessage);
    }
  } catch (const std::invalid_argument&) {
    throw UserError(kMaskedSecretMessage);
  }
  return stored;
}

// An address as the publishers send it, so that the same address typed differently matches.
std::string addressKey(const Json& value) {
  // A non-string address is compared by its JSON text, so two missing addresses, both null, count
  // as equal.
  if (!value.is_string()) return value.dump();
  const std::string typed = text::trim(value.get_ref<const std::string&>());
  // Text for which browserUrl gives no result is compared as typed, after trimming.
  std::string key = browserUrl(typed).value_or(typed);
  while (key.ends_with('/')) key.pop_back();
  return key;
}

// `value` as the page wrote it, or the stored secret it stands for.
void resolveSecret(Json& value, const std::string* storedSecret, bool sameAddress) {
  if (!value.is_string() || !holdsMask(value.get_ref<const std::string&>())) return;
  // The mask must equal the one this stored secret produces; a differing mask, such as one left
  // from an earlier secret, is refused.
  if (!storedSecret || storedSecret->empty() || value != maskSecret(*storedSecret))
    throw UserError(kMaskedSecretMessage);
  // A stored secret is filled in only for the address it was saved with; after a change of address
  // it has to be typed again.
  if (!sameAddress) throw UserError(kStoredSecretElsewhereMessage);
  value = *storedSecret;
}

Json connectionFromPage(const ConnectionSecrets& secrets, const Json& written, const Json& stored) {
  Json resolved = written;
  // A webhook's address is a secret itself: masked, it is the stored one.
  const bool addressIsSecret = std::find(secrets.members.begin(), secrets.members.end(),
                                         std::string_view(secrets.address)) != secrets.members.end();
  // This must come before the comparison below, which needs the real address and not its mask. The
  // address check is passed as true because the address itself is being restored.
  if (auto address = resolved.find(secrets.address); addressIsSecret && address != resolved.end()) {
    resolveSecret(*address, textMember(stored, secrets.address), true);
  }
  const bool sameAddress = stored.is_object() && addressKey(resolved.value(secrets.address, Json())) ==
                                                     addressKey(stored.value(secrets.address, Json()));
  for (const char* member : secrets.members) {
    if (auto it = resolved.find(member); it != resolved.end())
      resolveSecret(*it, textMember(stored, member), sameAddress);
  }
  if (auto headers = resolved.find(kCustomHeaders);
      secrets.headerValues && headers != resolved.end() && headers->is_object()) {
    // Header values are matched by header name, so a masked value under a name with no stored text
    // is refused.
    const Json storedHeaders = stored.is_object() ? stored.value(kCustomHeaders, Json()) : Json();
    for (auto& [name, header] : headers->items())
      resolveSecret(header, textMember(storedHeaders, name.c_str()), sameAddress);
  }
  return resolved;
}

}  // namespace

Json sectionForPage(std::string_view section, const Json& stored) { return maskedSection(section, stored); }

Json storedSecretFlags(std::string_view section, const Json& stored) {
  Json flags = Json::object();
  const ConnectionSecrets* secrets = connectionSecrets(section);
  if (!secrets) return flags;
  for (const char* member : secrets->members) {
    const std::string* secret = textMember(stored, member);
    // An empty stored secret counts as not set; the page learns only whether a secret exists.
    flags[member] = secret != nullptr && !secret->empty();
  }
  return flags;
}

Json sectionFromPage(std::string_view section, const Json& written, const Json& stored) {
  if (!written.is_object()) return written;
  if (section == kGemini) return geminiFromPage(written, stored);
  const ConnectionSecrets* secrets = connectionSecrets(section);
  return secrets ? connectionFromPage(*secrets, written, stored) : written;
}

vault::VaultDocument documentForPage(const vault::VaultDocument& stored) {
  vault::VaultDocument page = stored;
  if (page.data.is_object()) {
    for (auto& [section, value] : page.data.items()) value = sectionForPage(section, value);
  }
  return page;
}

std::optional<Json> dataFromPage(const Json& written, const Json& stored) {
  if (!written.is_object()) return written;
  Json data = written;
  for (auto& [section, value] : data.items()) {
    if (value.is_null()) continue;
    // A section not stored yet is resolved against null, so new secrets pass but masks have
    // nothing to stand for.
    const Json storedSection = stored.is_object() ? stored.value(section, Json()) : Json();
    try {
      value = sectionFromPage(section, value, storedSection);
    } catch (const UserError&) {
      // One section that cannot be resolved discards the whole result, so partly resolved data is
      // never returned.
      return std::nullopt;
    }
  }
  return data;
}

}  // namespace vellora::page_view
