// The request options every caller fills the same way from the live settings: the active
// key (currentApiKey), the pool, the start index and the resolved model.
#pragma once

#include <memory>

#include "ai/gemini_client.h"
#include "storage/app_settings.h"

namespace vellora::storage {
class ProjectSaveLoop;
}

namespace vellora::ai {

// Without a rotation callback.
GeminiRequestOptions requestOptionsFromSettings(const storage::AppSettings& settings);

// From the project's settings as they are now, with a rotation callback that writes the next
// index and key into the project's settings (saved as any settings change is).
GeminiRequestOptions requestOptionsFromProject(const std::shared_ptr<storage::ProjectSaveLoop>& project);

}  // namespace vellora::ai
