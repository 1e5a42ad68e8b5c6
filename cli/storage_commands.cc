// backup-check: is a backup file's text (on standard input) one that a restore would accept?
// Prints {"ok": true, "articles": [...]} or {"ok": false, "error": "..."}; exits 0 either way,
// so scripts can check backups before restoring them.
#include "cli_command.h"
#include "storage/backup_file.h"
#include "text/json.h"

namespace vellora::cli {
namespace {

int backupCheck(const Invocation& inv) {
  if (!inv.args.empty()) throw UsageError("usage: vellora-cli backup-check < backup.json");
  const storage::ParsedBackup parsed = storage::parseBackup(inv.input);
  Json out = Json::object();
  out["ok"] = parsed.articles.has_value();
  if (parsed.articles) {
    out["articles"] = project::articleListToJson(*parsed.articles);
  } else {
    out["error"] = parsed.error;
  }
  writeOut(out.dump());
  return 0;
}

const CommandRegistration backupCheckCommand{
    "backup-check",
    backupCheck,
    {.summary = "Says whether a restore would accept a backup file, before restoring it.",
     .input = "the backup file's text.",
     .output = R"({"ok": true, "articles": [...]} or {"ok": false, "error": "..."}.)",
     .example = "vellora-cli backup-check < vellora-backup-2026-01-31.json",
     .exitCodes = "0 checked, whatever the verdict; 2 bad usage."}};

}  // namespace
}  // namespace vellora::cli
