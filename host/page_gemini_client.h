// The Gemini client the page's commands share the settings of: its key rotations reach the
// page as "gemini-key-rotated" with positions and reason only, never a key.
#pragma once

#include <memory>

#include "ai/gemini_client.h"
#include "host_services.h"

namespace vellora::host {

inline std::shared_ptr<const ai::GeminiClient> makePageGeminiClient(HostServices& services) {
  ai::GeminiClientHooks hooks;
  HostServices* const svc = &services;
  hooks.keyRotated = [svc](const ai::KeyRotation& rotation) {
    svc->emitEvent("gemini-key-rotated", ai::keyRotationNotice(rotation));
  };
  return std::make_shared<const ai::GeminiClient>(services.http, services.geminiBaseUrl, std::move(hooks));
}

}  // namespace vellora::host
