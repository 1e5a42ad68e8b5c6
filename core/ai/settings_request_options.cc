/*
 * Copies the settings into request options, narrowing the stored key index to int first and
 * passing an absent custom model id as an empty string.
 */
#include "ai/settings_request_options.h"

#include <limits>

#include "ai/key_pool.h"

namespace vellora::ai {

GeminiRequestOptions requestOptionsFromSettings(const project::AppSettings& settings) {
  // An index too large for int is outside every pool anyway.
  const int index = settings.activeKeyIndex >= std::numeric_limits<int>::min() &&
                            settings.activeKeyIndex <= std::numeric_limits<int>::max()
                        ? static_cast<int>(settings.activeKeyIndex)
                        : -1;
  GeminiRequestOptions options;
  // The same narrowed index picks the key and is passed on, so apiKey and activeKeyIndex come from
  // one value.
  options.apiKey = currentApiKey(settings.geminiApiKey, settings.geminiApiKeys, index);
  options.apiKeys = settings.geminiApiKeys;
  options.activeKeyIndex = index;
  options.model = resolveModelId(settings.geminiModel, settings.customModelId.value_or(""));
  return options;
}

}  // namespace vellora::ai
