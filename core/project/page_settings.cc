#include "project/page_settings.h"

#include "text/user_error.h"
#include "text/utf16.h"

namespace vellora::project {

std::string maskApiKey(std::string_view key) {
  if (key.empty()) return "";
  constexpr std::size_t kTail = 4;
  constexpr std::size_t kShortestWithTail = 8;
  const std::u16string units = text::toUtf16(key);
  std::string masked;
  for (int i = 0; i < 8; ++i) masked += "•";
  if (units.size() >= kShortestWithTail) {
    masked += text::toUtf8(std::u16string_view(units).substr(units.size() - kTail));
  }
  return masked;
}

Json settingsForPage(const AppSettings& settings) {
  Json page = settings;
  page["geminiApiKey"] = maskApiKey(settings.geminiApiKey);
  Json pool = Json::array();
  for (std::size_t i = 0; i < settings.geminiApiKeys.size(); ++i) {
    pool.push_back({{"position", i}, {"masked", maskApiKey(settings.geminiApiKeys[i])}});
  }
  page["geminiApiKeys"] = std::move(pool);
  return page;
}

AppSettings settingsFromPage(const Json& fromPage, const AppSettings& current) {
  if (!fromPage.is_object()) throw UserError(kSettingsInvalidMessage);
  Json record = fromPage;
  record["geminiApiKey"] = current.geminiApiKey;
  record["geminiApiKeys"] = current.geminiApiKeys;
  return record.get<AppSettings>();
}

}  // namespace vellora::project
