// The one window: a GTK 3 window holding the web view that shows our page.
//
// The window is centred, 1280 × 800 (less on a smaller screen: window_size.h) with a 960 × 640
// minimum on its inner area, resizable, decorated. Its close button closes it at once, unless
// the page has registered for close requests and the window shows our own page: then the page
// gets "window-close-requested" and decides. Destroying the window ends the main loop.
//
// The view stays on our own page: a navigation to any other address goes nowhere, and when
// the user followed a link to an outside http(s) address, that address opens in the system
// browser instead (a script or a redirect opens nothing). Main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host_command_bridge.h"
#include "window_controls.h"

namespace vellora::host {

class MainWindow {
 public:
  // `automation`: the view is built for a WebDriver session (is-controlled-by-automation).
  MainWindow(WebKitWebContext* context, HostCommandBridge& bridge, WindowControls& controls, bool automation);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  WebKitWebView* view() const { return view_; }

  // Loads the start page and shows the window.
  void open();
  void destroy();

 private:
  static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void onViewClose(WebKitWebView*, gpointer self);
  static void onDestroyed(GtkWidget*, gpointer self);

  HostCommandBridge& bridge_;
  WindowControls& controls_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace vellora::host
