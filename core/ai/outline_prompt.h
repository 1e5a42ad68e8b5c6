// The prompt that asks the model for a whole outline as one JSON object.
#pragma once

#include <string>
#include <vector>

namespace vellora::ai {

// Filled template, trimmed. No related keywords reads "Tự động mở rộng từ khóa liên quan".
std::string buildOutlinePrompt(const std::string& focusKeyword, const std::vector<std::string>& lsiKeywords,
                               const std::string& tone, const std::string& targetAudience);

}  // namespace vellora::ai
