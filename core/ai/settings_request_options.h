// The request options every caller fills the same way from the settings: the active key
// (currentApiKey), the pool, the start index and the resolved model.
#pragma once

#include "ai/gemini_client.h"
#include "project/app_settings.h"

namespace vellora::ai {

// Without a rotation callback: whoever keeps the settings adds one.
GeminiRequestOptions requestOptionsFromSettings(const project::AppSettings& settings);

}  // namespace vellora::ai
