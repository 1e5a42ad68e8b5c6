/*
 * Picks the window's first size from a monitor's work area; a missing display or monitor leaves
 * the area empty, which selects the configured size.
 */
#include "window_size.h"

#include <algorithm>

#include "app_config.h"

namespace vellora::host {

WindowSize initialWindowSize(const GdkRectangle& workArea) {
  if (workArea.width <= 0 || workArea.height <= 0) return {kWindowWidth, kWindowHeight};
  // A 1366 × 768 area gives 1280 × 720, and 800 × 600 is raised to 960 × 640.
  return {std::clamp(workArea.width - kWindowFrameWidth, kWindowMinWidth, kWindowWidth),
          std::clamp(workArea.height - kWindowFrameHeight, kWindowMinHeight, kWindowHeight)};
}

GdkRectangle screenWorkArea() {
  GdkRectangle area{0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return area;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

}  // namespace vellora::host
