#include "gl_environment.h"

#include <gtest/gtest.h>

namespace vellora::host {
namespace {

// The switches hold for this process only: a program it launches (the user's browser, which
// may well be built on the same web engine) starts with the environment the user gave us.
TEST(GlEnvironment, SwitchesGlOffHereLeavesTheUsersOwnAndKeepsThemFromLaunchedPrograms) {
  g_setenv("GDK_GL", "always", TRUE);  // the user's own choice
  g_unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
  g_unsetenv("WEBKIT_WEB_RENDER_DEVICE_FILE");

  keepGlOutOfThisProcess();
  EXPECT_STREQ(g_getenv("GDK_GL"), "always");
  EXPECT_STREQ(g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");
  EXPECT_STREQ(g_getenv("WEBKIT_WEB_RENDER_DEVICE_FILE"), "/dev/null");

  GAppLaunchContext* context = launchContextWithoutGlSwitches();
  gchar** launched = g_app_launch_context_get_environment(context);
  EXPECT_STREQ(g_environ_getenv(launched, "GDK_GL"), "always");
  EXPECT_EQ(g_environ_getenv(launched, "WEBKIT_DISABLE_DMABUF_RENDERER"), nullptr);
  EXPECT_EQ(g_environ_getenv(launched, "WEBKIT_WEB_RENDER_DEVICE_FILE"), nullptr);
  g_strfreev(launched);
  g_object_unref(context);

  for (const char* name : {"GDK_GL", "WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_WEB_RENDER_DEVICE_FILE"}) {
    g_unsetenv(name);
  }
}

}  // namespace
}  // namespace vellora::host
