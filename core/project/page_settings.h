// The settings as the page may see them, and back. Gemini keys never travel to the page: it
// gets the key in use and the key pool as masked texts (eight "•" and the last four
// characters), and whatever it sends back for those two members is ignored.
#pragma once

#include <string>
#include <string_view>

#include "project/app_settings.h"
#include "text/json.h"

namespace vellora::project {

// Eight "•" followed by the key's last four characters; a key of fewer than eight characters
// shows no tail (four characters would give away half of it or more); "" stays "".
std::string maskApiKey(std::string_view key);

// Every member as stored, except `geminiApiKey` → its masked text and `geminiApiKeys` → a list
// of {"position", "masked"}.
Json settingsForPage(const AppSettings& settings);

// The whole settings record the page sends (every member it leaves out is gone, as when a
// record is replaced), with the two key members taken from `current`. Throws
// UserError(kSettingsInvalidMessage) when the result breaks the settings rule.
AppSettings settingsFromPage(const Json& fromPage, const AppSettings& current);

}  // namespace vellora::project
