/*
 * Binds three page commands to the window's shared state: two switch the close registration on and
 * off, and the third answers and then destroys the window.
 */
#include "window_controls.h"

#include "main_thread.h"

namespace vellora::host {

void addWindowCommands(CommandTable& table, WindowControls& controls) {
  // The commands hold `controls` by reference, so it must outlive the table. The flag changes
  // before the reply, so a page that has its answer is already registered.
  table.add("register_close_handler", {{}, [&controls](const Json&, CommandReply reply) {
                                         controls.closeHandlerRegistered = true;
                                         reply.resolve(nullptr);
                                       }});
  table.add("unregister_close_handler", {{}, [&controls](const Json&, CommandReply reply) {
                                           controls.closeHandlerRegistered = false;
                                           reply.resolve(nullptr);
                                         }});
  table.add("destroy_window", {{}, [&controls](const Json&, CommandReply reply) {
                                 reply.resolve(nullptr);
                                 // After the reply, which is queued on the main loop before this.
                                 postToMainThread([&controls] {
                                   // Looked up when the task runs, not when the command arrives;
                                   // while it is unset, the command only replies.
                                   if (controls.destroyWindow) controls.destroyWindow();
                                 });
                               }});
}

}  // namespace vellora::host
