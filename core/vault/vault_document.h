// The vault document and its canonical text.
//
// Encoding is compact JSON with the members revision, data, mode in that order; inside data the
// present sections in the order gemini, wordpress, haravan, webhook; inside a section every
// object's members in ascending byte order of their names, arrays in order, integers as
// integers. Decoding is strict: exactly those three members, no repeated member anywhere, only
// the four section names (a null section counts as absent), white space allowed.
// Pure functions, safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/json.h"

namespace vellora::vault {

inline constexpr std::array<std::string_view, 4> kSectionNames = {"gemini", "wordpress", "haravan", "webhook"};
inline constexpr const char* kProtectedMode = "protected";
inline constexpr const char* kSessionMode = "session";

struct VaultDocument {
  std::uint64_t revision = 0;
  Json data = Json::object();
  std::string mode;
};

bool isSectionName(std::string_view name);

// The sections of `data` in canonical form: null members dropped, sections in their fixed
// order, object members sorted. Throws std::invalid_argument when `data` is not an object,
// has a member outside the four names, or nests deeper than the decoder accepts.
Json canonicalSecrets(const Json& data);

// Compact canonical text of `data` alone, as it appears inside the document (the size limit
// is measured on it). Same throws as canonicalSecrets, and nlohmann's on invalid UTF-8.
std::string encodeSecrets(const Json& data);

// The document as JSON (revision, data, mode), data in canonical form.
Json toJson(const VaultDocument& document);

// Compact canonical text of the whole document.
std::string encodeVaultDocument(const VaultDocument& document);

// Strict decoding; nullopt for anything that is not a valid document.
std::optional<VaultDocument> decodeVaultDocument(std::string_view text);

}  // namespace vellora::vault
