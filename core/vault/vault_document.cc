/*
 * Converts between JSON text and VaultDocument, with the same canonical form of data on both
 * paths. canonicalSecrets does the central work: it rejects bad names and excess depth, then
 * rebuilds the sections through sortedMembers. Encoding dumps that result; decoding runs it on
 * strictly parsed text and turns its invalid_argument into nullopt. Members are written in the
 * order they were inserted, so the sequence of the emplace calls decides the text.
 */
#include "vault/vault_document.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "vault/strict_json_reader.h"

namespace vellora::vault {
namespace {

// REQUIRES: depth already bounded (canonicalSecrets checks it), so the recursion is too.
Json sortedMembers(const Json& value) {
  if (value.is_object()) {
    // Pointers are sorted, so subtrees are not copied just to order them. std::string compares
    // bytes as unsigned, so "Z" comes before "a".
    std::vector<const Json::object_t::value_type*> members;
    members.reserve(value.size());
    for (const auto& member : value.get_ref<const Json::object_t&>()) members.push_back(&member);
    std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    Json out = Json::object();
    for (const auto* member : members) out.emplace(member->first, sortedMembers(member->second));
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& element : value) out.push_back(sortedMembers(element));
    return out;
  }
  return value;
}

}  // namespace

bool isSectionName(std::string_view name) {
  return std::find(kSectionNames.begin(), kSectionNames.end(), name) != kSectionNames.end();
}

Json canonicalSecrets(const Json& data) {
  if (!data.is_object()) throw std::invalid_argument("data is not an object");
  for (const auto& [name, value] : data.items()) {
    // Names are checked before nulls are dropped, so an unknown section is refused even when its
    // value is null.
    if (!isSectionName(name)) throw std::invalid_argument("data has a member outside the sections");
  }
  // The document wraps data in one more level, so data may use one level less.
  if (jsonDepth(data) >= kMaxJsonDepth) throw std::invalid_argument("data nests too deeply");
  Json out = Json::object();
  for (const auto name : kSectionNames) {
    const auto it = data.find(name);
    if (it == data.end() || it->is_null()) continue;
    out.emplace(std::string(name), sortedMembers(*it));
  }
  return out;
}

std::string encodeSecrets(const Json& data) { return canonicalSecrets(data).dump(); }

Json toJson(const VaultDocument& document) {
  Json out = Json::object();
  out.emplace("revision", document.revision);
  out.emplace("data", canonicalSecrets(document.data));
  out.emplace("mode", document.mode);
  return out;
}

std::string encodeVaultDocument(const VaultDocument& document) { return toJson(document).dump(); }

std::optional<VaultDocument> decodeVaultDocument(std::string_view text) {
  const auto parsed = readStrictJson(text);
  // Three members here and three successful lookups below leave no room for an extra one; their
  // order in the text does not matter.
  if (!parsed || !parsed->is_object() || parsed->size() != 3) return std::nullopt;
  const auto revision = parsed->find("revision");
  const auto data = parsed->find("data");
  const auto mode = parsed->find("mode");
  if (revision == parsed->end() || data == parsed->end() || mode == parsed->end()) return std::nullopt;
  // The parser types 5 as unsigned, -1 as signed and 1.0 as a float, so the last two are refused.
  if (!revision->is_number_unsigned() || !mode->is_string()) return std::nullopt;
  try {
    return VaultDocument{revision->get<std::uint64_t>(), canonicalSecrets(*data), mode->get<std::string>()};
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace vellora::vault
