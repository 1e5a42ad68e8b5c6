/*
 * Builds a GTK window around one WebKit view and turns their signals into decisions: close now or
 * ask the page, follow a navigation or refuse it. The constructor wires everything before open()
 * loads the start page, so the marker script and the policy handler already cover the first load.
 * The close button, the view's own close and controls_.destroyWindow all lead to the "destroy"
 * signal once a close goes through, and onDestroyed then clears the shared state and ends the main
 * loop.
 */
#include "main_window.h"

#include <string>

#include "app_config.h"
#include "page_origin.h"
#include "system_browser.h"
#include "window_icons.h"
#include "window_size.h"

namespace vellora::host {
namespace {

// Set before any page script runs: the page's isDesktopHost() and windowLabel() read it.
std::string hostMarkerScript() {
  // Frozen, non-writable and non-configurable, so page code can neither replace the marker nor
  // change its label. The label is pasted in unescaped: it must hold no quote or backslash.
  return std::string("Object.defineProperty(window, '__VELLORA_HOST__', {value: Object.freeze({label: '") +
         kMainWindowLabel + "'}), configurable: false, writable: false});";
}

WebKitSettings* makeSettings() {
  WebKitSettings* settings = webkit_settings_new();
  // Compositing costs about a third of the memory and buys nothing for a form-like page.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  return settings;
}

}  // namespace

MainWindow::MainWindow(WebKitWebContext* context, HostCommandBridge& bridge, WindowControls& controls, bool automation)
    : bridge_(bridge), controls_(controls) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The two nulls are the allow and block lists: without them the script goes into the top frame
  // at whatever address it loads.
  WebKitUserScript* marker = webkit_user_script_new(hostMarkerScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, marker);
  webkit_user_script_unref(marker);

  WebKitSettings* settings = makeSettings();
  // The context, content manager and automation flag are construct-only properties, so they must
  // be passed here and cannot be set later. The view takes its own references to the settings and
  // the manager, hence the unrefs below.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                       "settings", settings, "is-controlled-by-automation", automation, nullptr));
  g_object_unref(settings);
  g_object_unref(content);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), kMainWindowTitle);
  const WindowSize size = initialWindowSize(screenWorkArea());
  gtk_window_set_default_size(GTK_WINDOW(window_), size.width, size.height);
  gtk_widget_set_size_request(GTK_WIDGET(view_), kWindowMinWidth, kWindowMinHeight);
  gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
  gtk_window_set_decorated(GTK_WINDOW(window_), TRUE);
  setWindowIcons(GTK_WINDOW(window_));
  // The container takes over the view's floating reference, so the window owns the view and view_
  // is only borrowed.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  bridge_.attach(view_);
  controls_.destroyWindow = [this] { destroy(); };
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroyed), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view_, "close", G_CALLBACK(onViewClose), this);
}

void MainWindow::open() {
  webkit_web_view_load_uri(view_, kStartPage);
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void MainWindow::destroy() {
  // Emits "destroy", which runs onDestroyed and nulls window_; a second call therefore does
  // nothing.
  if (window_) gtk_widget_destroy(window_);
}

gboolean MainWindow::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<MainWindow*>(self);
  // A page elsewhere cannot answer (it never registered), so the window must not wait for it.
  if (!w->controls_.closeHandlerRegistered || !w->bridge_.pageAllowed()) return FALSE;
  // TRUE below stops GTK's default handling, which would destroy the window; it now stays open
  // until something calls destroy().
  w->bridge_.emitEvent("window-close-requested", Json::object());
  return TRUE;
}

gboolean MainWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: WebKit's own handling
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A new-window request never passes this test, even for our own address, so the page stays in
  // this one view.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && uri && isOwnPageAddress(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  // Only what the user chose to follow leaves for the browser, so a page script cannot open
  // windows on its own; a refused address simply goes nowhere.
  if (uri && webkit_navigation_action_is_user_gesture(action)) openInSystemBrowser(uri, nullptr);
  return TRUE;
}

void MainWindow::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // On commit a new document replaces the one that registered. Keeping the flag would leave the
  // close button waiting for a handler that is gone.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<MainWindow*>(self)->controls_.closeHandlerRegistered = false;
}

void MainWindow::onDestroyed(GtkWidget*, gpointer self) {
  auto* w = static_cast<MainWindow*>(self);
  w->window_ = nullptr;
  w->view_ = nullptr;
  w->controls_.destroyWindow = nullptr;
  w->bridge_.detach();
  gtk_main_quit();
}

// Goes straight to destroy(), which raises no "delete-event", so the page is not asked first.
void MainWindow::onViewClose(WebKitWebView*, gpointer self) { static_cast<MainWindow*>(self)->destroy(); }

}  // namespace vellora::host
