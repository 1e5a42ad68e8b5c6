// The settings as the page sees them: keys masked, and each key resting after its per-day
// quota marked with the end of its rest (project::settingsForPage over the quota book).
#pragma once

#include <memory>

#include "project/app_settings.h"
#include "project/page_settings.h"
#include "text/json.h"

namespace vellora::ai {
class DailyQuotaBook;
}

namespace vellora::host {

// Reads `book` (null: no key rests).
project::KeyRestLookup restLookup(std::shared_ptr<const ai::DailyQuotaBook> book);

Json pageSettings(const project::AppSettings& settings, const std::shared_ptr<const ai::DailyQuotaBook>& book);

}  // namespace vellora::host
