// The window's icons: 128 × 128 and its double-resolution form, drawn by
// scripts/make-icons.py and compiled into the program as resources (host/icons).
#pragma once

#include <gtk/gtk.h>

#include <memory>

namespace vellora::host {

inline constexpr const char* kWindowIconResources[] = {
    "/com/vellora/desktop/icons/vellora-128.png",
    "/com/vellora/desktop/icons/vellora-256.png",
};

struct PixbufUnref {
  void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// One icon from the program's resources; throws std::runtime_error naming it when it does not load.
PixbufPtr loadWindowIcon(const char* resource);

// Gives the window every icon; one that does not load is left out with a warning (the window
// still opens).
void setWindowIcons(GtkWindow* window);

}  // namespace vellora::host
