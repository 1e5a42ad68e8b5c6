/*
 * Translates a connection section between the credential store and the page. connectionForPage
 * goes outward with masked secrets; resolvedConnectionRecord comes back and merges, and
 * saveConnectionRecord adds the write.
 */
#include "publish/connection_record.h"

#include "page_view/vault_view.h"
#include "vault/credential_store.h"

namespace vellora::publish {

bool anyFieldEmpty(const Json& record, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (!record.is_object() || !record.contains(name)) return true;
    const Json& value = record[name];
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) return true;
  }
  return false;
}

Json connectionForPage(const std::string& section, const std::optional<Json>& stored,
                       std::initializer_list<const char*> fields) {
  if (!stored || !stored->is_object()) return nullptr;
  Json record = Json::object();
  for (const char* name : fields) {
    // A stored number 42 becomes "42", and a member that is missing or of another type becomes "",
    // so every named field is a string before masking.
    const Json value = stored->value(name, Json());
    record[name] = value.is_string() ? value.get<std::string>() : value.is_number() ? value.dump() : std::string();
  }
  return {{"record", page_view::sectionForPage(section, record)},
          {"stored", page_view::storedSecretFlags(section, *stored)}};
}

Json resolvedConnectionRecord(const vault::CredentialStore& credentials, const std::string& section,
                              const Json& record) {
  const std::optional<Json> stored = credentials.get(section);
  const Json typed = page_view::sectionFromPage(section, record, stored.value_or(Json()));
  // With no stored object there is nothing to lay the typed members over.
  if (!typed.is_object() || !stored || !stored->is_object()) return typed;
  Json merged = *stored;
  // The merge is one level deep: a typed object or list replaces the stored one whole.
  for (const auto& [name, value] : typed.items()) merged[name] = value;
  return merged;
}

Json saveConnectionRecord(vault::CredentialStore& credentials, const std::string& section, const Json& record) {
  Json merged = resolvedConnectionRecord(credentials, section, record);
  // get() waits for the write and rethrows its error, so a normal return means the save went
  // through.
  credentials.save(section, merged).get();
  return merged;
}

}  // namespace vellora::publish
