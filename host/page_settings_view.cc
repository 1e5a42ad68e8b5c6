/*
 * Combines the settings with the quota book's rest times for the page.
 */
#include "page_settings_view.h"

#include "ai/daily_quota.h"

namespace vellora::host {

project::KeyRestLookup restLookup(std::shared_ptr<const ai::DailyQuotaBook> book) {
  // Without a book the result is an empty function, so whoever uses it has to test it before
  // calling.
  if (!book) return {};
  return [book = std::move(book)](const std::string& key) { return book->restingUntil(key); };
}

Json pageSettings(const project::AppSettings& settings, const std::shared_ptr<const ai::DailyQuotaBook>& book) {
  return project::settingsForPage(settings, restLookup(book));
}

}  // namespace vellora::host
