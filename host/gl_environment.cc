#include "gl_environment.h"

#include <array>
#include <vector>

namespace vellora::host {
namespace {

struct Switch {
  const char* name;
  const char* value;
};

// GTK's GL probe, WebKit's check for its DMA-BUF renderer, and WebKit's look-up of the render
// device it hands to the web process: without them this process never opens an EGL display
// (about 22 MB of the process tree's PSS and 0.05-0.1 s before the web process starts).
constexpr std::array kSwitches{
    Switch{"GDK_GL", "disable"}, Switch{"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
    Switch{"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null"},  // no device: nothing to probe
};

std::vector<const char*> setHere;  // the names keepGlOutOfThisProcess set

}  // namespace

void keepGlOutOfThisProcess() {
  for (const auto& s : kSwitches) {
    if (g_getenv(s.name) != nullptr) continue;
    g_setenv(s.name, s.value, TRUE);
    setHere.push_back(s.name);
  }
}

GAppLaunchContext* launchContextWithoutGlSwitches() {
  GAppLaunchContext* context = g_app_launch_context_new();
  for (const char* name : setHere) g_app_launch_context_unsetenv(context, name);
  return context;
}

}  // namespace vellora::host
