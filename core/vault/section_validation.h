// The shape each vault section must have before it is stored.
//
// gemini: text geminiApiKey, geminiApiKeys a list of texts (may be empty).
// wordpress: texts siteUrl, username, applicationPassword.   haravan: texts shopDomain, accessToken.
// webhook: text webhookUrl; secretToken text when present; customHeaders, when present, an
// object whose every value is text. Every section is an object; other members are kept.
#pragma once

#include <string_view>

#include "text/json.h"

namespace vellora::vault {

// Throws UserError("Cấu hình bảo mật không hợp lệ. Chưa thay đổi dữ liệu gốc.") when `value`
// breaks a rule of `section`, or `section` is not one of the four names.
void validateSection(std::string_view section, const Json& value);

}  // namespace vellora::vault
