// The settings record with its defaults, its validity rule and the blanking of its two secret
// members (the key in use and the key pool, which live only in the vault).
//
// from_json validates and throws UserError(kSettingsInvalidMessage); `customModelId` (when it
// is text) and every other member are not validated and are kept (`extra`, in order).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/json.h"

namespace vellora::project {

inline constexpr const char* kSettingsInvalidMessage = "Cấu hình đã lưu không hợp lệ. Chưa thay đổi dữ liệu hiện có.";
inline constexpr const char* kDefaultGeminiModel = "gemini-2.5-pro";

struct AppSettings {
  std::string geminiApiKey;                // secret
  std::vector<std::string> geminiApiKeys;  // secret
  std::int64_t activeKeyIndex = 0;
  std::string geminiModel = kDefaultGeminiModel;  // a model id, or "custom"
  std::optional<std::string> customModelId;
  bool autoSave = true;
  std::string language = "vi";  // "vi" or "en"
  Json extra = Json::object();
  bool operator==(const AppSettings&) const = default;
};

void to_json(Json& j, const AppSettings& settings);
void from_json(const Json& j, AppSettings& settings);

// The rule on a JSON value (stored or legacy settings): true when from_json would accept it.
bool isValidSettingsJson(const Json& j);
// Throws UserError(kSettingsInvalidMessage) when a typed record breaks the rule (its language).
void validateSettings(const AppSettings& settings);

// The vault's "gemini" section for these settings: {"geminiApiKey", "geminiApiKeys"}.
Json geminiVaultSection(const AppSettings& settings);

// A copy with `geminiApiKey` "" and `geminiApiKeys` empty.
AppSettings blanked(AppSettings settings);
// The same on a JSON settings object (other members untouched); not an object: unchanged.
Json blankedSettingsJson(Json settings);

}  // namespace vellora::project
