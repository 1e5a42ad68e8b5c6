/*
 * Gives the page a copy of the settings with masked Gemini keys, and rebuilds AppSettings from its
 * answer using the keys already held in `current`.
 */
#include "project/page_settings.h"

#include "text/user_error.h"
#include "vault/page_vault_view.h"

namespace vellora::project {

Json settingsForPage(const AppSettings& settings, const KeyRestLookup& restingUntil) {
  // The copy starts out holding the real keys, so both key members must be replaced before it is
  // returned.
  Json page = settings;
  page["geminiApiKey"] = vault::maskSecret(settings.geminiApiKey);
  Json pool = Json::array();
  for (std::size_t i = 0; i < settings.geminiApiKeys.size(); ++i) {
    const std::string& key = settings.geminiApiKeys[i];
    Json entry = {{"position", i}, {"masked", vault::maskSecret(key)}};
    if (restingUntil) {
      if (const auto until = restingUntil(key)) entry["restingUntil"] = *until;
    }
    pool.push_back(std::move(entry));
  }
  page["geminiApiKeys"] = std::move(pool);
  return page;
}

AppSettings settingsFromPage(const Json& fromPage, const AppSettings& current) {
  if (!fromPage.is_object()) throw UserError(kSettingsInvalidMessage);
  Json record = fromPage;
  // Overwritten before the conversion, so a mask sent back is never stored as a key.
  record["geminiApiKey"] = current.geminiApiKey;
  record["geminiApiKeys"] = current.geminiApiKeys;
  return record.get<AppSettings>();
}

}  // namespace vellora::project
