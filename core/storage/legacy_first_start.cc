/*
 * Builds the project for a first start by laying older JSON text over the defaults. Articles are
 * replaced as a whole list, settings key by key, and only the finished result is converted and
 * validated, so bad input throws and no half-built data is returned.
 */
#include "storage/legacy_first_start.h"

#include <string>

#include "project/json_values.h"
#include "text/json.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

constexpr const char* kLegacySettingsModel = "gemini-3.8-flash-lite";

Json parseLegacy(const std::string& text) {
  try {
    return parseJson(text);
  } catch (const Json::exception&) {  // a syntax error, or a number too large to read
    throw UserError(kLegacyFormatMessage);
  }
}

}  // namespace

ProjectData firstStartData(const ProjectData& defaults, const LegacyStorage& legacy) {
  using project::member;
  ProjectData data;
  data.articles = legacy.articles ? project::articleListFromJson(parseLegacy(*legacy.articles)) : defaults.articles;
  Json stored = Json::object();
  if (legacy.settings) {
    stored = parseLegacy(*legacy.settings);
    if (!stored.is_object()) throw UserError(kUnreadableDataMessage);
  }
  Json settings = defaults.settings;
  for (auto it = stored.begin(); it != stored.end(); ++it) settings[it.key()] = it.value();
  // Asks `stored`, since `settings` already holds the defaults' keys. A lone "k" gives ["k"]; an
  // absent or empty key gives [].
  if (!stored.contains("geminiApiKeys")) {
    const Json* key = member(stored, "geminiApiKey");
    const bool hasKey = key && !(key->is_string() && key->get_ref<const std::string&>().empty());
    settings["geminiApiKeys"] = hasKey ? Json::array({*key}) : Json::array();
  }
  // Only a stored model is swapped; one that came from the defaults stays.
  if (const Json* model = member(stored, "geminiModel"); model && *model == kLegacySettingsModel) {
    settings["geminiModel"] = project::kDefaultGeminiModel;
  }
  data.settings = settings.get<project::AppSettings>();
  validateProjectData(data);
  return data;
}

}  // namespace vellora::storage
