/*
 * Turns the settings record into JSON and back, and splits its keys from the rest. from_json runs
 * isValidSettingsJson first, so it can then take each required member without checking again; a
 * member with no field of its own goes to `extra`, and to_json writes it back at the end. The
 * vault section has to be built before blanking, which empties the same two members.
 */
#include "project/app_settings.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "project/json_values.h"
#include "text/user_error.h"

namespace vellora::project {
namespace {

// Members from_json reads into fields by name; its loop skips them, so one missing here would land
// in `extra` as well.
constexpr std::string_view kValidated[] = {"geminiApiKey", "geminiApiKeys", "activeKeyIndex",
                                           "geminiModel",  "autoSave",      "language"};

bool isLanguage(std::string_view s) { return s == "vi" || s == "en"; }

// An integer as the page sees one: an integral number, whatever its JSON spelling.
bool isInteger(const Json& j) {
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max();
  if (j.is_number_integer()) return true;
  if (!j.is_number_float()) return false;
  const double d = j.get<double>();
  // The int64 maximum rounds up to 2^63 as a double, so the strict `<` keeps out values from_json
  // could not cast: 3.0 passes, 3.5 and 2^63 do not.
  return std::isfinite(d) && std::trunc(d) == d &&
         std::fabs(d) < static_cast<double>(std::numeric_limits<std::int64_t>::max());
}

}  // namespace

bool isValidSettingsJson(const Json& j) {
  if (!j.is_object()) return false;
  auto has = [&](const char* key) { return j.contains(key); };
  if (!has("geminiApiKey") || !j["geminiApiKey"].is_string()) return false;
  if (!has("geminiApiKeys") || !isTextList(j["geminiApiKeys"])) return false;
  // Not compared with the length of the pool: a blanked record, its keys gone but its index kept,
  // still passes.
  if (!has("activeKeyIndex") || !isInteger(j["activeKeyIndex"])) return false;
  if (!has("geminiModel") || !j["geminiModel"].is_string()) return false;
  if (!has("autoSave") || !j["autoSave"].is_boolean()) return false;
  return has("language") && j["language"].is_string() && isLanguage(j["language"].get_ref<const std::string&>());
}

void validateSettings(const AppSettings& settings) {
  if (!isLanguage(settings.language)) throw UserError(kSettingsInvalidMessage);
}

void to_json(Json& j, const AppSettings& s) {
  j = Json::object();
  j["geminiApiKey"] = s.geminiApiKey;
  j["geminiApiKeys"] = s.geminiApiKeys;
  j["activeKeyIndex"] = s.activeKeyIndex;
  j["geminiModel"] = s.geminiModel;
  if (s.customModelId) j["customModelId"] = *s.customModelId;
  j["autoSave"] = s.autoSave;
  j["language"] = s.language;
  appendExtra(j, s.extra);
}

void from_json(const Json& j, AppSettings& s) {
  if (!isValidSettingsJson(j)) throw UserError(kSettingsInvalidMessage);
  AppSettings out;
  out.geminiApiKey = j["geminiApiKey"].get<std::string>();
  out.geminiApiKeys = j["geminiApiKeys"].get<std::vector<std::string>>();
  const Json& index = j["activeKeyIndex"];
  out.activeKeyIndex =
      index.is_number_integer() ? index.get<std::int64_t>() : static_cast<std::int64_t>(index.get<double>());
  out.geminiModel = j["geminiModel"].get<std::string>();
  out.autoSave = j["autoSave"].get<bool>();
  out.language = j["language"].get<std::string>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool validated = false;
    for (auto k : kValidated) validated = validated || k == it.key();
    if (validated) continue;
    // A `customModelId` of another type, such as null, goes to `extra` and is written back
    // unchanged.
    if (it.key() == "customModelId" && it.value().is_string()) {
      out.customModelId = it.value().get<std::string>();
    } else {
      out.extra[it.key()] = it.value();
    }
  }
  // Assigned last, so a throw leaves `s` as it was.
  s = std::move(out);
}

Json geminiVaultSection(const AppSettings& settings) {
  return Json{{"geminiApiKey", settings.geminiApiKey}, {"geminiApiKeys", settings.geminiApiKeys}};
}

AppSettings blanked(AppSettings settings) {
  settings.geminiApiKey.clear();
  settings.geminiApiKeys.clear();
  return settings;
}

Json blankedSettingsJson(Json settings) {
  if (!settings.is_object()) return settings;
  // Both members are set even when they were absent.
  settings["geminiApiKey"] = "";
  settings["geminiApiKeys"] = Json::array();
  return settings;
}

}  // namespace vellora::project
