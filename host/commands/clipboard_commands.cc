// clipboard_write_text {text} → null: the text on the system clipboard, as GTK keeps it for
// the other programs (set on the main thread, where commands run).
#include <gtk/gtk.h>

#include <string>

#include "command_args.h"
#include "command_table.h"
#include "host_services.h"

namespace vellora::host {
namespace {

void writeClipboardText(const Json& args, CommandReply reply) {
  const std::string& text = args["text"].get_ref<const std::string&>();
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.data(), static_cast<gint>(text.size()));
  reply.resolve(nullptr);
}

}  // namespace

void registerClipboardCommands(CommandTable& table, HostServices&) {
  table.add("clipboard_write_text", {requireText("text"), writeClipboardText});
}

VELLORA_HOST_COMMANDS(70, registerClipboardCommands);

}  // namespace vellora::host
