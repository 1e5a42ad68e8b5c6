// Opening an outside address in the user's default browser, for the open_external_url command
// and for a link the user follows out of our page. Only what publish::externalLink accepts
// goes out (a well-formed http or https address with a host, as the URL parser writes it back):
// never a file, a script or another program's scheme. Main thread only.
#pragma once

#include <functional>
#include <string_view>

namespace vellora::host {

// false, and nothing happens, when the address is refused. Otherwise GIO is asked to launch
// the browser without blocking, and `started` is then called on the main thread with whether
// it did.
bool openInSystemBrowser(std::string_view address, std::function<void(bool started)> started);

}  // namespace vellora::host
