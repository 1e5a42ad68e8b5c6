// Hands work to the GTK main loop from any thread (g_idle_add): the only way a worker
// reaches the window or the page. Jobs run in the order posted.
#pragma once

#include <functional>

namespace vellora::host {

void postToMainThread(std::function<void()> job);

}  // namespace vellora::host
