// The start-up sequence: opens the vault and the stored project, moves what earlier versions
// left in the page's local storage into the vault, and says what the page must then do to its
// local storage. Nothing of it runs before the vault is read, and any failure stops it before
// the next step: the page shows the failure and offers to run it all again.
//
// Order: CredentialStore::initialize; ProjectStore::load (at first start from the legacy
// texts, handing the key pool to the vault before revision 1 is written); importMissing with
// the loaded settings; scrubSecrets; then the vault's "gemini" keys laid over the settings.
//
// The caller owns both stores and runs this once per attempt, before any ProjectSaveLoop
// exists. Not thread-safe beyond what the stores are.
#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/project_store.h"
#include "text/json.h"
#include "vault/credential_store.h"

namespace vellora::storage {

inline constexpr const char* kLegacyArticlesKey = "vellora_articles";
inline constexpr const char* kLegacySettingsKey = "vellora_settings";
// A failure that carries no sentence of its own.
inline constexpr const char* kStartupFailedMessage = "Không thể đọc dữ liệu.";
// The recovery dump could not be built or written.
inline constexpr const char* kRecoveryDumpFailedMessage =
    "Không thể truy cập dữ liệu gốc. Hãy kiểm tra quyền lưu trữ rồi bấm Thử lại.";
inline constexpr const char* kRecoveryDumpFileName = "vellora-recovery-data.json";

// What the page does to its local storage once start-up has succeeded. "vellora_articles" is
// never touched: the recovery dump reads it.
struct LocalStorageInstructions {
  std::optional<std::string> rewriteSettings;  // the new text of "vellora_settings"
  std::vector<std::string> remove;             // keys to remove
};

struct StartupResult {
  LoadedProject loaded;  // the settings hold the vault's key pool
  LocalStorageInstructions localStorage;
};

// `legacyStorage`: every legacy key the page found ("vellora_articles", "vellora_settings",
// and the three connection keys) → its text. `nowMs` stamps the sample article of a first
// start. Throws whatever failed; startupFailureSentence words it.
StartupResult runStartupSequence(vault::CredentialStore& credentials, ProjectStore& store,
                                 const std::map<std::string, std::string>& legacyStorage, double nowMs);

// The sentence the start-up gate shows for a failure of runStartupSequence.
std::string startupFailureSentence(std::exception_ptr failure);

// The recovery dump as a JSON object: `snapshots` (each stored snapshot's revision, savedAt
// and articles, usable or not; left out when the database cannot be read) and
// `legacyArticles` (the raw "vellora_articles" text, or null). Never holds settings.
Json recoveryDump(ProjectStore& store, const std::optional<std::string>& legacyArticles);

}  // namespace vellora::storage
