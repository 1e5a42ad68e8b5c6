/*
 * Loads the embedded icons one by one and gives GTK those that loaded as a single list.
 */
#include "window_icons.h"

#include <stdexcept>
#include <string>

namespace vellora::host {

PixbufPtr loadWindowIcon(const char* resource) {
  GError* error = nullptr;
  GdkPixbuf* icon = gdk_pixbuf_new_from_resource(resource, &error);
  if (!icon) {
    // The text is copied first because g_clear_error frees the message.
    const std::string why = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error(std::string("window icon ") + resource + ": " + why);
  }
  return PixbufPtr(icon);
}

void setWindowIcons(GtkWindow* window) {
  GList* icons = nullptr;
  for (const char* resource : kWindowIconResources) {
    try {
      // release() moves the reference into the list; GTK takes its own, and g_list_free_full drops
      // these at the end.
      icons = g_list_append(icons, loadWindowIcon(resource).release());
    } catch (const std::runtime_error& e) {
      g_warning("%s", e.what());
    }
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

}  // namespace vellora::host
