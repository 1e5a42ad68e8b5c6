// The window's process does without GL (the web view never composites), and says so to GTK and
// WebKit through their environment switches. Programs it starts, such as the user's browser
// for an outside link, must not inherit those switches.
#pragma once

#include <gio/gio.h>

namespace vellora::host {

// Before gtk_init: turns off GTK's GL probe and WebKit's two EGL set-ups in this process,
// each of which would load Mesa and LLVM. A switch the user already set is left as it is.
void keepGlOutOfThisProcess();

// A launch context (the caller unrefs it) whose programs get the environment without the
// switches keepGlOutOfThisProcess set.
GAppLaunchContext* launchContextWithoutGlSwitches();

}  // namespace vellora::host
