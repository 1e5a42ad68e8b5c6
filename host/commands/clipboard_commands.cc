// clipboard_write_text {text} → null: the text on the system clipboard, as GTK keeps it for
// the other programs (set on the main thread, where commands run).
#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "command_table.h"
#include "host_services.h"

namespace vellora::host {

void registerClipboardCommands(CommandTable& table, HostServices&) {
  table.add("clipboard_write_text",
            {[](const Json& args) -> std::optional<std::string> {
               if (!args.is_object() || !args.contains("text") || !args["text"].is_string()) {
                 return "`text` must be text";
               }
               return std::nullopt;
             },
             [](const Json& args, CommandReply reply) {
               const std::string& text = args["text"].get_ref<const std::string&>();
               gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.data(),
                                      static_cast<gint>(text.size()));
               reply.resolve(nullptr);
             }});
}

VELLORA_HOST_COMMANDS(70, registerClipboardCommands);

}  // namespace vellora::host
