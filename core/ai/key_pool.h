// The key pool of one call, and the helpers that read the live settings the same way for
// every caller. Pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellora::ai {

struct GeminiRequestOptions;

struct KeyPool {
  std::vector<std::string> keys;  // trimmed, non-empty, in pool order
  int start = 0;                  // always a valid index when keys is not empty
};

// apiKeys trimmed with blanks dropped; else the trimmed apiKey alone; the start index is
// activeKeyIndex when it indexes the cleaned pool, else 0.
KeyPool resolveKeyPool(const GeminiRequestOptions& options);

// True for status 429, or when the lower-cased text names a quota or rate-limit failure
// (but not the "API has not been used" refusal, which only mentions quota).
bool isQuotaError(long status, std::string_view text);

// The key treated as active: geminiApiKey when set, else the pool's entry at activeKeyIndex
// when it exists and is not empty, else the pool's first entry, else empty.
std::string currentApiKey(const std::string& geminiApiKey, const std::vector<std::string>& geminiApiKeys,
                          int activeKeyIndex);

// The model id to send: the custom id for the catalogue's "custom" entry (the default model
// when none is stored), any other value unchanged.
std::string resolveModelId(const std::string& geminiModel, const std::string& customModelId);

}  // namespace vellora::ai
