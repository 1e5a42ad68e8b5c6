// What every command group shares, built once in main before the registrars run.
//
// emitEvent and runInBackground may be called from any thread. Events reach the page (only
// while the window shows our own page) as onHostEvent(name, handler) in ui/bridge. Work given
// to runInBackground runs on a worker pool; it answers through its CommandReply or emitEvent,
// never by touching GTK itself.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "net/http_client.h"
#include "text/json.h"

namespace vellora::storage {
class ProjectSaveLoop;
}
namespace vellora::vault {
class CredentialStore;
}

namespace vellora::host {

struct HostServices {
  std::filesystem::path dataDir;                 // $XDG_DATA_HOME/com.vellora.desktop (created 0700 by the vault)
  std::filesystem::path downloadsDir;            // XDG Downloads
  std::shared_ptr<net::HttpClient> http;         // net::makeCurlHttpClient()
  std::function<void(const std::string& name, const Json& payload)> emitEvent;  // thread-safe
  std::function<void(std::function<void()>)> runInBackground;  // a worker thread pool / queue
  std::string geminiBaseUrl;                     // real one, or VELLORA_GEMINI_BASE_URL in a VELLORA_TEST_ENDPOINTS build
  std::string haravanApiBase;                    // "https://apis.haravan.com", or VELLORA_HARAVAN_API_BASE likewise
  // The project in memory (core/storage/project_save_loop.h); null until the page's start-up
  // has succeeded. Assigned on the main thread: read it in a command's run and capture the copy.
  std::shared_ptr<storage::ProjectSaveLoop> project;
  // The credential store over the protected vault in dataDir (core/vault/credential_store.h),
  // created by the vault commands' registrar; not initialised until the page's start-up does it.
  std::shared_ptr<vault::CredentialStore> credentials;
};

}  // namespace vellora::host
