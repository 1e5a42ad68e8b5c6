// Filling the {{name}} marks of a prompt template.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellora::ai {

// Replaces every {{name}} by its value in one pass (inserted values are never scanned
// again, so a value containing "{{x}}" stays as typed), then trims the result with the
// white-space set. A mark with no value is left as it is.
std::string fillPrompt(std::string_view tmpl, const std::vector<std::pair<std::string, std::string>>& values);

// Items joined with the separator.
std::string joinTexts(const std::vector<std::string>& items, std::string_view separator);

}  // namespace vellora::ai
