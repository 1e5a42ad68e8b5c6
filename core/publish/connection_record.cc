/*
 * Checks connection records for empty fields and saves them merged over what is already stored.
 */
#include "publish/connection_record.h"

#include "vault/credential_store.h"

namespace vellora::publish {

bool anyFieldEmpty(const Json& record, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // A record that is not an object counts as empty, unless names is empty.
    if (!record.is_object() || !record.contains(name)) return true;
    const Json& value = record[name];
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) return true;
  }
  return false;
}

Json saveConnectionRecord(vault::CredentialStore& credentials, const std::string& section, const Json& record) {
  Json merged = record;
  if (record.is_object()) {
    if (auto stored = credentials.get(section); stored && stored->is_object()) {
      merged = std::move(*stored);
      // Stored {url: a, user: b} with a new {user: c} gives {url: a, user: c}; nested values are
      // replaced whole.
      for (const auto& [name, value] : record.items()) merged[name] = value;
    }
  }
  credentials.save(section, merged).get();
  return merged;
}

}  // namespace vellora::publish
