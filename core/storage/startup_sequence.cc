#include "storage/startup_sequence.h"

#include <utility>

#include "text/user_error.h"

namespace vellora::storage {
namespace {

std::optional<std::string> lookUp(const std::map<std::string, std::string>& storage, const char* key) {
  const auto it = storage.find(key);
  if (it == storage.end()) return std::nullopt;
  return it->second;
}

// "vellora_settings" with its two secrets blanked and every other member kept where it was.
// A text that is JSON but not an object holds no key to blank and is left as it is.
std::optional<std::string> blankedLegacySettings(const std::string& text) {
  const Json parsed = parseJson(text);  // a syntax error stops start-up (legacy wording)
  if (!parsed.is_object()) return std::nullopt;
  return project::blankedSettingsJson(parsed).dump();
}

void layVaultKeysOver(project::AppSettings& settings, const vault::CredentialStore& credentials) {
  const std::optional<Json> gemini = credentials.get("gemini");
  if (!gemini) return;
  // The vault validated the section: geminiApiKey is text and geminiApiKeys a list of texts.
  settings.geminiApiKey = gemini->at("geminiApiKey").get<std::string>();
  settings.geminiApiKeys = gemini->value("geminiApiKeys", std::vector<std::string>{});
}

}  // namespace

StartupResult runStartupSequence(vault::CredentialStore& credentials, ProjectStore& store,
                                 const std::map<std::string, std::string>& legacyStorage, double nowMs) {
  credentials.initialize();

  const ProjectData defaults{{project::sampleArticle(nowMs)}, project::AppSettings{}};
  const LegacyStorage legacy{lookUp(legacyStorage, kLegacyArticlesKey), lookUp(legacyStorage, kLegacySettingsKey)};
  // At first start the key pool reaches the vault before revision 1 (blanked) is written.
  const auto importInto = [&](const project::AppSettings& settings) {
    credentials.importMissing(settings.geminiApiKey, settings.geminiApiKeys, legacyStorage);
  };
  StartupResult result;
  result.loaded = store.load(defaults, legacy, [&](const ProjectData& first) { importInto(first.settings); });
  importInto(result.loaded.data.settings);
  store.scrubSecrets();

  if (legacy.settings) result.localStorage.rewriteSettings = blankedLegacySettings(*legacy.settings);
  result.localStorage.remove = {vault::kLegacyWordpressKey, vault::kLegacyHaravanKey, vault::kLegacyWebhookKey};

  layVaultKeysOver(result.loaded.data.settings, credentials);
  return result;
}

std::string startupFailureSentence(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const UserError& e) {
    const std::string sentence = e.what();
    return sentence.empty() ? kStartupFailedMessage : sentence;
  } catch (const Json::parse_error&) {
    return kLegacyFormatMessage;
  } catch (...) {
    return kStartupFailedMessage;
  }
}

Json recoveryDump(ProjectStore& store, const std::optional<std::string>& legacyArticles) {
  Json dump = Json::object();
  try {
    Json snapshots = Json::array();
    for (const RawSnapshot& raw : store.recoveryData()) {
      snapshots.push_back({{"revision", raw.revision}, {"savedAt", raw.savedAt}, {"articles", raw.articles}});
    }
    dump["snapshots"] = std::move(snapshots);
  } catch (const std::exception&) {
    // An unreadable database leaves `snapshots` out; the legacy text may still save the day.
  }
  dump["legacyArticles"] = legacyArticles ? Json(*legacyArticles) : Json(nullptr);
  return dump;
}

}  // namespace vellora::storage
