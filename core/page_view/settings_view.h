// The settings as the page may see them, and back. Gemini keys never travel to the page: it
// gets the key in use and the key pool as masked texts (eight "•" and the last four
// characters), and whatever it sends back for those two members is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "project/app_settings.h"
#include "text/json.h"

namespace vellora::ai {
class DailyQuotaBook;
}

namespace vellora::page_view {

using project::AppSettings;

// When a key rests after its per-day quota (ms since the epoch), nullopt when it does not.
using KeyRestLookup = std::function<std::optional<std::int64_t>(const std::string& key)>;

// Every member as stored, except `geminiApiKey` → its masked text (vault::maskSecret) and
// `geminiApiKeys` → a list of {"position", "masked"}, with "restingUntil" on a resting key.
Json settingsForPage(const AppSettings& settings, const KeyRestLookup& restingUntil = {});

// The whole settings record the page sends (every member it leaves out is gone, as when a
// record is replaced), with the two key members taken from `current`. Throws
// UserError(kSettingsInvalidMessage) when the result breaks the settings rule.
AppSettings settingsFromPage(const Json& fromPage, const AppSettings& current);

// Reads `book` (null: no key rests).
KeyRestLookup restLookup(std::shared_ptr<const ai::DailyQuotaBook> book);

// settingsForPage with the rests `book` keeps (null: none).
Json settingsForPage(const AppSettings& settings, const std::shared_ptr<const ai::DailyQuotaBook>& book);

}  // namespace vellora::page_view
