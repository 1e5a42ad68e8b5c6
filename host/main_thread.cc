#include "main_thread.h"

#include <glib.h>

#include <memory>
#include <utility>

namespace vellora::host {

void postToMainThread(std::function<void()> job) {
  // Owned by the idle source from here on; its destroy-notify frees it.
  auto* owned = std::make_unique<std::function<void()>>(std::move(job)).release();
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace vellora::host
