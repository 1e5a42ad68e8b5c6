// The window facilities the page reaches through commands: registering for close requests
// and destroying the window. While the page is registered, the close button asks the page
// instead of closing; a new document in the view starts unregistered again (its handlers are
// gone with the old one).
#pragma once

#include <functional>

#include "command_table.h"

namespace vellora::host {

struct WindowControls {
  bool closeHandlerRegistered = false;
  std::function<void()> destroyWindow;  // set by the window; destroying it ends the program
};

// register_close_handler, unregister_close_handler, destroy_window.
void addWindowCommands(CommandTable& table, WindowControls& controls);

}  // namespace vellora::host
