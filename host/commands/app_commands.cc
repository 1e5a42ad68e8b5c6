// app_info: the program's name and version, as the page shows them and writes them into
// backup files.
#include "app_config.h"
#include "command_table.h"
#include "host_services.h"
#include "vellora/version.h"

namespace vellora::host {

namespace {

void appInfo(const Json&, CommandReply reply) {
  reply.resolve({{"name", kProductName}, {"version", vellora::kVersion}});
}

}  // namespace

void registerAppCommands(CommandTable& table, HostServices&) { table.add("app_info", {{}, appInfo}); }

VELLORA_HOST_COMMANDS(0, registerAppCommands);

}  // namespace vellora::host
