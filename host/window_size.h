// The window's first inner size: the configured 1280 × 800 where the screen has room for it;
// on a smaller screen (a laptop's 1366 × 768, 1280 × 720) as much of the screen's work area as
// is left once the window manager's title bar and borders are set aside; never below the
// 960 × 640 minimum.
#pragma once

#include <gtk/gtk.h>

namespace vellora::host {

struct WindowSize {
  int width;
  int height;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Room kept for the title bar and the borders the window manager adds around the inner size.
inline constexpr int kWindowFrameWidth = 16;
inline constexpr int kWindowFrameHeight = 48;

// `workArea`: the screen's area free of panels and docks; empty when it is not known, which
// gives the configured size.
WindowSize initialWindowSize(const GdkRectangle& workArea);

// The work area of the screen the window opens on (the primary monitor, else the first); empty
// without a display. Main thread only.
GdkRectangle screenWorkArea();

}  // namespace vellora::host
