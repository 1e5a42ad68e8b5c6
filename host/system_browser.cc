/*
 * Checks an address and has GIO launch the browser for it; the caller's callback travels through
 * the C interface as a heap-allocated std::function.
 */
#include "system_browser.h"

#include <gio/gio.h>

#include <memory>
#include <utility>

#include "gl_environment.h"
#include "publish/external_link.h"

namespace vellora::host {
namespace {

using Started = std::function<void(bool)>;

void onLaunched(GObject*, GAsyncResult* result, gpointer data) {
  // Takes back the ownership that openInSystemBrowser released, so the callback is freed after its
  // one call.
  std::unique_ptr<Started> started(static_cast<Started*>(data));
  GError* error = nullptr;
  const bool ok = g_app_info_launch_default_for_uri_finish(result, &error);
  g_clear_error(&error);
  // The function may be empty, for a caller that does not want the outcome.
  if (*started) (*started)(ok);
}

}  // namespace

bool openInSystemBrowser(std::string_view address, std::function<void(bool started)> started) {
  const auto link = publish::externalLink(address);
  if (!link) return false;
  // Created only once the address is accepted, so a refusal never calls `started`.
  auto callback = std::make_unique<Started>(std::move(started));
  GAppLaunchContext* context = launchContextWithoutGlSwitches();
  g_app_info_launch_default_for_uri_async(link->c_str(), context, nullptr, onLaunched, callback.release());
  g_object_unref(context);
  return true;
}

}  // namespace vellora::host
