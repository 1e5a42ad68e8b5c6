/*
 * Turns the stored key and model settings into what a request uses, and tells quota failures from
 * other ones. resolveKeyPool cleans the keys before it checks the start index, while currentApiKey
 * and resolveModelId compare the stored strings as they are, without trimming. No function keeps
 * state, so they can be called in any order.
 */
#include "ai/key_pool.h"

#include "ai/gemini_client.h"
#include "text/utf16.h"

namespace vellora::ai {

KeyPool resolveKeyPool(const GeminiRequestOptions& options) {
  KeyPool pool;
  for (const auto& key : options.apiKeys) {
    std::string cleaned = text::trim(key);
    if (!cleaned.empty()) pool.keys.push_back(std::move(cleaned));
  }
  if (pool.keys.empty()) {
    std::string single = text::trim(options.apiKey);
    if (!single.empty()) pool.keys.push_back(std::move(single));
  }
  const auto size = static_cast<long long>(pool.keys.size());
  // The index is checked against the cleaned pool, not the stored list: {"a", " ", "b"} becomes a,
  // b, so index 1 starts at b and index 2 falls back to 0.
  if (options.activeKeyIndex >= 0 && options.activeKeyIndex < size) pool.start = options.activeKeyIndex;
  return pool;
}

bool isQuotaError(long status, std::string_view text) {
  if (status == 429) return true;
  const std::string lower = text::toLower(text);
  const auto has = [&lower](std::string_view phrase) { return lower.find(phrase) != std::string::npos; };
  if (has("resource_exhausted") || has("quota exceeded") || has("rate_limit_exceeded") || has("out of quota")) {
    return true;
  }
  // The bare word is the broadest test, so it comes last; the exception cannot undo a match on the
  // status or on a phrase above.
  return has("quota") && !has("generative language api has not been used");
}

std::string currentApiKey(const std::string& geminiApiKey, const std::vector<std::string>& geminiApiKeys,
                          int activeKeyIndex) {
  if (!geminiApiKey.empty()) return geminiApiKey;
  if (geminiApiKeys.empty()) return {};
  if (activeKeyIndex >= 0 && static_cast<std::size_t>(activeKeyIndex) < geminiApiKeys.size() &&
      !geminiApiKeys[activeKeyIndex].empty()) {
    return geminiApiKeys[activeKeyIndex];
  }
  return geminiApiKeys.front();
}

std::string resolveModelId(const std::string& geminiModel, const std::string& customModelId) {
  if (geminiModel != kCustomModelId) return geminiModel;
  return customModelId.empty() ? kDefaultModelId : customModelId;
}

}  // namespace vellora::ai
