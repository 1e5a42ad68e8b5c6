// HostCommandBridge: the page's command channel and the host's events to the page.
//
// Every call on the channel "vellora" is a JSON text {"name": ..., "args": {...}} and gets
// exactly one reply (a JSON value, or an error sentence the page's promise rejects with).
// The page check is made when the call arrives, before its text is read: the window's label
// is "main" and its current address is on our own scheme and host. Events go to the page only
// while it shows our own page. (The window never leaves our page, see main_window.h; the
// checks hold should it ever do so.)
// Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "command_table.h"

namespace vellora::host {

class HostCommandBridge {
 public:
  HostCommandBridge(const CommandTable& table, std::string windowLabel);
  HostCommandBridge(const HostCommandBridge&) = delete;
  HostCommandBridge& operator=(const HostCommandBridge&) = delete;

  // Connects the channel of the view's own content manager. REQUIRES: called once.
  void attach(WebKitWebView* view);

  // The view is gone: every later call and event finds no page.
  void detach() { view_ = nullptr; }

  bool pageAllowed() const;

  void emitEvent(const std::string& name, const Json& payload);

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  void handle(JSCValue* message, WebKitScriptMessageReply* reply);

  const CommandTable& table_;
  const std::string windowLabel_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace vellora::host
