/*
 * Starts the desktop program, runs the GTK main loop and returns the process exit code. Setup runs
 * from arguments and display through the web context, command table, bridge, worker pool and
 * services to the page scheme and the window. Services are shared by pointer, while the event and
 * background callbacks hold plain references to the bridge and the pool. Those references dictate
 * the order in which things are declared and torn down.
 */
#include "application.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "ai/daily_quota.h"
#include "ai/gemini_client.h"
#include "app_config.h"
#include "command_table.h"
#include "file_chooser.h"
#include "gl_environment.h"
#include "host_command_bridge.h"
#include "host_services.h"
#include "main_thread.h"
#include "main_window.h"
#include "network_lanes.h"
#include "page_files.h"
#include "page_gemini_client.h"
#include "page_scheme.h"
#include "page_view/settings_view.h"
#include "project_session.h"
#include "publish/featured_image_cache.h"
#include "publish/haravan_publisher.h"
#include "text/user_error.h"
#include "vault/credential_store.h"
#include "vault/host_vault_backend.h"
#include "vault/secret_service_key_store.h"
#include "vault/secret_vault.h"
#include "vault/vault_files.h"
#include "vellora/version.h"
#include "window_controls.h"
#include "worker_pool.h"

namespace vellora::host {
namespace {

struct Options {
  bool automation = false;
};

std::optional<Options> parseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    // The whole argument must match, so "--automation=1" is rejected like any other unknown one.
    if (std::string_view(argv[i]) == "--automation") {
      options.automation = true;
    } else {
      std::fprintf(stderr, "vellora: unknown argument: %s\n", argv[i]);
      return std::nullopt;
    }
  }
  return options;
}

#ifdef VELLORA_TEST_ENDPOINTS
// An unset variable and an empty one both give the real address.
std::string endpoint(const char* variable, const char* real) {
  const char* value = std::getenv(variable);
  return value && *value ? value : real;
}
#else
std::string endpoint(const char*, const char* real) { return real; }
#endif

std::filesystem::path downloadsFolder() {
  // GLib returns null when the user has no download folder configured; the fallback is then
  // "Downloads" under the home folder.
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return downloads ? downloads : std::filesystem::path(g_get_home_dir()) / "Downloads";
}

// Every service the command groups share, each built once here.
HostServices buildServices(HostCommandBridge& bridge, WorkerPool& pool) {
  HostServices services;
  services.dataDir = std::filesystem::path(g_get_user_data_dir()) / kAppIdentifier;
  services.downloadsDir = downloadsFolder();
  services.http = net::makeCurlHttpClient();
  services.emitEvent = [&bridge](const std::string& name, const Json& payload) {
    // Posting lets a worker thread emit an event while the bridge runs on the main thread. Name
    // and payload are copied because the caller's references may be gone by then; the bridge is
    // not copied and must outlive the posted call.
    postToMainThread([&bridge, name, payload] { bridge.emitEvent(name, payload); });
  };
  services.runInBackground = [&pool](std::function<void()> job) { pool.post(std::move(job)); };
  services.network = std::make_shared<NetworkLanes>();
  services.haravanApiBase = endpoint("VELLORA_HARAVAN_API_BASE", publish::kHaravanPublicApiBase);

  // The web view keeps its own data under the same folder and would create it with default
  // permissions; made here first, the folder is the user's alone. A failure surfaces with the
  // first vault command.
  try {
    vault::ensureUserFolder(services.dataDir);
  } catch (const UserError&) {
  }
  services.vault =
      std::make_shared<vault::SecretVault>(services.dataDir, std::make_shared<vault::SecretServiceKeyStore>());
  // Wraps the same SecretVault object as services.vault, so both routes share its mutex.
  services.credentials =
      std::make_shared<vault::CredentialStore>(std::make_shared<vault::HostVaultBackend>(services.vault));
  // The quota book and the credentials must exist before the client and the project session below,
  // which would otherwise be handed null pointers.
  services.dailyQuota = std::make_shared<ai::DailyQuotaBook>();
  services.gemini = makePageGeminiClient(services.http, endpoint("VELLORA_GEMINI_BASE_URL", ai::kGeminiApiBase),
                                         services.emitEvent, services.dailyQuota, services.credentials);
  services.project = std::make_shared<ProjectSession>(services.dataDir, services.credentials,
                                                      page_view::restLookup(services.dailyQuota));
  services.featuredImages = std::make_shared<publish::FeaturedImageCache>();
  services.folderOpeners = systemFolderOpeners();
  return services;
}

WebKitWebContext* makeContext(bool automation) {
  WebKitWebContext* context = nullptr;
  if (automation) {
    // An ephemeral context keeps its website data in memory, so an automated run neither reads nor
    // changes the user's stored web data.
    context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_automation_allowed(context, TRUE);
  } else {
    const auto data = std::filesystem::path(g_get_user_data_dir()) / kAppIdentifier / "webview";
    const auto cache = std::filesystem::path(g_get_user_cache_dir()) / kAppIdentifier;
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                        "base-cache-directory", cache.c_str(), nullptr);
    context = webkit_web_context_new_with_website_data_manager(manager);
    // The context holds its own reference to the manager, so this only gives up ours.
    g_object_unref(manager);
  }
  // WebKit does not allow this setting to change once a web process has started, so it is made
  // here, before any view exists.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

// WebDriver's session gets our name and version and drives our own window.
void acceptAutomation(WebKitWebContext* context, MainWindow& window) {
  // Two signals are chained: the context announces a session, and that session then asks for a
  // view. The window travels as a raw pointer through both, so it must stay alive as long as
  // either signal can fire.
  g_signal_connect(context, "automation-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer w) {
                     WebKitApplicationInfo* info = webkit_application_info_new();
                     webkit_application_info_set_name(info, kProductName);
                     webkit_application_info_set_version(info, vellora::kVersionMajor, vellora::kVersionMinor,
                                                         vellora::kVersionMicro);
                     webkit_automation_session_set_application_info(session, info);
                     webkit_application_info_unref(info);
                     g_signal_connect(session, "create-web-view",
                                      G_CALLBACK(+[](WebKitAutomationSession*, gpointer w) -> WebKitWebView* {
                                        // Hands back the view already on screen instead of a new
                                        // one, so repeated requests get the same view.
                                        return static_cast<MainWindow*>(w)->view();
                                      }),
                                      w);
                   }),
                   &window);
}

}  // namespace

int runApplication(int argc, char** argv) {
  const auto options = parseArguments(argc, argv);
  // Exit code 2 means a bad argument; 1, below, means no display.
  if (!options) return 2;
  g_set_prgname(kProductName);
  keepGlOutOfThisProcess();
  // The checking form returns FALSE without a display, where gtk_init() would end the process
  // itself.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "vellora: cannot open the display\n");
    return 1;
  }

  static const PageFiles pageFiles(embeddedPageFiles());
  WebKitWebContext* context = makeContext(options->automation);

  // Locals are destroyed in reverse order, so the table and the bridge, declared first, outlive
  // the services and the window that are handed them.
  CommandTable table;
  HostCommandBridge bridge(table, kMainWindowLabel);
  WindowControls controls;

  // hardware_concurrency() may return 0 when the count is unknown, which becomes 2 threads; 4
  // stays 4 and 16 becomes 8. The pool sits in a unique_ptr so that it can be ended explicitly
  // after the main loop.
  auto pool = std::make_unique<WorkerPool>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));

  HostServices services = buildServices(bridge, *pool);
  PageScheme scheme(pageFiles, services.http, services.featuredImages, *services.network);
  scheme.registerWith(context);
  // Commands are registered before the window opens, so the page finds the table filled from its
  // first call.
  runCommandRegistrars(table, services);
  addWindowCommands(table, controls);

  MainWindow window(context, bridge, controls, options->automation);
  openFileChoosersIn(window.view(), services.downloadsDir);
  if (options->automation) acceptAutomation(context, window);
  window.open();
  gtk_main();

  services.network.reset();  // cancels the reads still running and waits for the lanes' threads
  // The bridge is still alive here, so a job that emits an event while the pool ends has a valid
  // target. From this point services.runInBackground must not be called, as it refers to the pool.
  pool.reset();
  g_object_unref(context);
  return 0;
}

}  // namespace vellora::host
