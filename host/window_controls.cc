/*
 * Answers the page's window commands by acting on one shared WindowControls: two set or clear the
 * close flag, the third replies and then destroys the window from the main loop. Handlers keep the
 * address of `controls`, so it must outlive the table and a posted destroy.
 */
#include "window_controls.h"

#include "main_thread.h"

namespace vellora::host {

namespace {

void registerCloseHandler(WindowControls* controls, const Json&, CommandReply reply) {
  controls->closeHandlerRegistered = true;
  reply.resolve(nullptr);
}

void unregisterCloseHandler(WindowControls* controls, const Json&, CommandReply reply) {
  controls->closeHandlerRegistered = false;
  reply.resolve(nullptr);
}

void destroyWindow(WindowControls* controls, const Json&, CommandReply reply) {
  reply.resolve(nullptr);
  // After the reply, which is queued on the main loop before this.
  postToMainThread([controls] {
    // Looked up when the posted call runs; unset, the command only replies.
    if (controls->destroyWindow) controls->destroyWindow();
  });
}

}  // namespace

void addWindowCommands(CommandTable& table, WindowControls& controls) {
  table.add("register_close_handler", {{}, handledBy(&controls, registerCloseHandler)});
  table.add("unregister_close_handler", {{}, handledBy(&controls, unregisterCloseHandler)});
  table.add("destroy_window", {{}, handledBy(&controls, destroyWindow)});
}

}  // namespace vellora::host
