#include "ai/settings_request_options.h"

#include <limits>

#include "ai/key_pool.h"
#include "storage/project_save_loop.h"

namespace vellora::ai {

GeminiRequestOptions requestOptionsFromSettings(const storage::AppSettings& settings) {
  // An index too large for int is outside every pool anyway.
  const int index = settings.activeKeyIndex >= std::numeric_limits<int>::min() &&
                            settings.activeKeyIndex <= std::numeric_limits<int>::max()
                        ? static_cast<int>(settings.activeKeyIndex)
                        : -1;
  GeminiRequestOptions options;
  options.apiKey = currentApiKey(settings.geminiApiKey, settings.geminiApiKeys, index);
  options.apiKeys = settings.geminiApiKeys;
  options.activeKeyIndex = index;
  options.model = resolveModelId(settings.geminiModel, settings.customModelId.value_or(""));
  return options;
}

GeminiRequestOptions requestOptionsFromProject(const std::shared_ptr<storage::ProjectSaveLoop>& project) {
  GeminiRequestOptions options = requestOptionsFromSettings(project->settings());
  options.onKeyRotate = [project](int nextIndex, const std::string& nextKey, const std::string&) {
    project->setSettings([&](const storage::AppSettings& current) {
      storage::AppSettings next = current;
      next.activeKeyIndex = nextIndex;
      next.geminiApiKey = nextKey;
      return next;
    });
  };
  return options;
}

}  // namespace vellora::ai
