// The Gemini client the page's commands share, and the request options they fill from the
// live settings. Key rotations reach the page as "gemini-key-rotated" with positions and
// reason only, never a key, and move the active key in the stored settings.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ai/gemini_client.h"
#include "net/http_client.h"
#include "storage/project_save_loop.h"
#include "text/json.h"

namespace vellora::vault {
class CredentialStore;
}

namespace vellora::host {

// Its replies never carry a secret `credentials` holds (null: none but the call's keys).
std::shared_ptr<const ai::GeminiClient> makePageGeminiClient(
    std::shared_ptr<net::HttpClient> http, std::string baseUrl,
    std::function<void(const std::string& name, const Json& payload)> emitEvent,
    std::shared_ptr<ai::DailyQuotaBook> dailyQuota = nullptr,
    std::shared_ptr<const vault::CredentialStore> credentials = nullptr);

// The options for one call from the project's settings as they are now; each rotation writes
// the next index and key into the settings (saved as any settings change is), also when the
// call fails in the end.
ai::GeminiRequestOptions requestOptionsFor(const std::shared_ptr<storage::ProjectSaveLoop>& loop);

}  // namespace vellora::host
