/*
 * Converts settings to the page's JSON and back. Outbound, the whole record is serialised and its
 * key members are then overwritten with masks, each pool entry carrying its position and any rest
 * time. Inbound, the stored keys are put back before the record is parsed.
 */
#include "page_view/settings_view.h"

#include "ai/daily_quota.h"
#include "text/user_error.h"
#include "vault/secret_members.h"

namespace vellora::page_view {

Json settingsForPage(const AppSettings& settings, const KeyRestLookup& restingUntil) {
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
  if (!fromPage.is_object()) throw UserError(project::kSettingsInvalidMessage);
  Json record = fromPage;
  // Overwriting both members before the conversion means masks sent by the page are never read as
  // keys.
  record["geminiApiKey"] = current.geminiApiKey;
  record["geminiApiKeys"] = current.geminiApiKeys;
  return record.get<AppSettings>();
}

KeyRestLookup restLookup(std::shared_ptr<const ai::DailyQuotaBook> book) {
  // An empty function tests false, which makes settingsForPage leave out the rest times.
  if (!book) return {};
  return [book = std::move(book)](const std::string& key) { return book->restingUntil(key); };
}

Json settingsForPage(const AppSettings& settings, const std::shared_ptr<const ai::DailyQuotaBook>& book) {
  return settingsForPage(settings, restLookup(book));
}

}  // namespace vellora::page_view
