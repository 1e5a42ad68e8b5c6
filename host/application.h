// The program: builds the services and the command table, opens the window, runs the main
// loop until the window is destroyed. run() returns the process's exit status.
//
// The only argument understood is "--automation", which WebKitWebDriver's client passes:
// only then is an automation session allowed, on a context that keeps nothing on disk.
#pragma once

namespace vellora::host {

int runApplication(int argc, char** argv);

}  // namespace vellora::host
