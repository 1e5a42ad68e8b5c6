// What every command group shares, built once by the application (host/application.cc)
// before the registrars run; command files only use it.
//
// emitEvent, runInBackground and network may be used from any thread. Events reach the page
// (only while the window shows our own page) as onHostEvent(name, handler) in ui/bridge. Work
// given to runInBackground or network answers through its CommandReply or emitEvent, never by
// touching GTK itself.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "downloads_folder.h"
#include "net/http_client.h"
#include "text/json.h"
#include "text/user_error.h"
#include "vault/vault_messages.h"

namespace vellora::ai {
class DailyQuotaBook;
class GeminiClient;
}  // namespace vellora::ai
namespace vellora::publish {
class FeaturedImageCache;
}  // namespace vellora::publish
namespace vellora::vault {
class CredentialStore;
class SecretVault;
}  // namespace vellora::vault

namespace vellora::host {

class NetworkLanes;
class ProjectSession;

struct HostServices {
  std::filesystem::path dataDir;          // $XDG_DATA_HOME/com.vellora.desktop (0700)
  std::filesystem::path downloadsDir;     // XDG Downloads
  std::shared_ptr<net::HttpClient> http;  // net::makeCurlHttpClient()
  std::function<void(const std::string& name, const Json& payload)> emitEvent;  // thread-safe
  // The worker pool that serves editor changes, saves and close. Nothing that goes to the
  // network runs on it.
  std::function<void(std::function<void()>)> runInBackground;
  std::string
      haravanApiBase;  // "https://apis.haravan.com", or VELLORA_HARAVAN_API_BASE in a VELLORA_TEST_ENDPOINTS build
  // The protected vault file in dataDir, and the credential store over it (one VaultLock for
  // both); the store is initialised by the page's start-up.
  std::shared_ptr<vault::SecretVault> vault;
  std::shared_ptr<vault::CredentialStore> credentials;
  // The one Gemini client (host/page_gemini_client.h): its key rotations reach the page.
  std::shared_ptr<const ai::GeminiClient> gemini;
  // Keys resting after their per-day quota (in memory only); the client records every answer
  // in it and its failover skips them. The page sees it as "restingUntil" on a key's row.
  std::shared_ptr<ai::DailyQuotaBook> dailyQuota;
  // The stored project; open once the page's start-up has succeeded (host/project_session.h).
  std::shared_ptr<ProjectSession> project;
  // How a file written to Downloads is shown in the file manager (systemFolderOpeners()).
  FolderOpeners folderOpeners;
  // The featured images fetched to show them, which a Word export carries (may be null).
  std::shared_ptr<publish::FeaturedImageCache> featuredImages;
  // Everything that goes to the network: lanes of its own (host/network_lanes.h). Declared
  // last so that it goes first: its destructor waits for the work still running, which may use
  // every member above.
  std::shared_ptr<NetworkLanes> network;
};

// The credential store, or throws UserError(vault::kVaultNotReadyMessage) when there is none.
inline std::shared_ptr<vault::CredentialStore> requireCredentials(const HostServices& services) {
  if (!services.credentials) throw UserError(vault::kVaultNotReadyMessage);
  return services.credentials;
}

}  // namespace vellora::host
