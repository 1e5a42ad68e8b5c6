/*
 * Connects the Gemini client to the host: one function builds the shared client with its hooks,
 * the other builds per-call options that write key rotations back into the project's settings.
 */
#include "page_gemini_client.h"

#include <utility>

#include "ai/settings_request_options.h"
#include "vault/credential_store.h"

namespace vellora::host {

std::shared_ptr<const ai::GeminiClient> makePageGeminiClient(
    std::shared_ptr<net::HttpClient> http, std::string baseUrl,
    std::function<void(const std::string& name, const Json& payload)> emitEvent,
    std::shared_ptr<ai::DailyQuotaBook> dailyQuota, std::shared_ptr<const vault::CredentialStore> credentials) {
  ai::GeminiClientHooks hooks;
  hooks.dailyQuota = std::move(dailyQuota);
  // The hook shares ownership of the store and asks it at each call, so it does not work from a
  // list copied here.
  if (credentials) hooks.storedSecrets = [credentials] { return credentials->secrets(); };
  hooks.keyRotated = [emit = std::move(emitEvent)](const ai::KeyRotation& rotation) {
    emit("gemini-key-rotated", ai::keyRotationNotice(rotation));
  };
  return std::make_shared<const ai::GeminiClient>(std::move(http), std::move(baseUrl), std::move(hooks));
}

ai::GeminiRequestOptions requestOptionsFor(const std::shared_ptr<storage::ProjectSaveLoop>& loop) {
  ai::GeminiRequestOptions options = ai::requestOptionsFromSettings(loop->settings());
  options.onKeyRotate = [loop](int nextIndex, const std::string& nextKey, const std::string&) {
    // Edits the settings current at rotation time, not those the options were built from, so other
    // changes made meanwhile survive.
    loop->setSettings([&](const project::AppSettings& current) {
      project::AppSettings next = current;
      next.activeKeyIndex = nextIndex;
      next.geminiApiKey = nextKey;
      return next;
    });
  };
  return options;
}

}  // namespace vellora::host
