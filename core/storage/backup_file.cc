#include "storage/backup_file.h"

#include <cmath>
#include <ctime>
#include <unordered_set>

#include "project/json_values.h"
#include "storage/download_file.h"
#include "text/user_error.h"
#include "text/utf16.h"
#include "vellora/version.h"

namespace vellora::storage {
namespace {

std::string utcDate(double ms) {
  const std::time_t seconds = static_cast<std::time_t>(std::floor(ms / 1000.0));
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &tm);
  return buffer;
}

// nlohmann prefixes its text with an internal code ("[json.exception.parse_error.101] "), and
// quotes the bytes it last read, which need not be well-formed UTF-8: those become U+FFFD so the
// sentence can travel as JSON.
std::string parserDescription(const std::string& what) {
  const auto end = what.find("] ");
  const std::string text =
      what.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? what.substr(end + 2) : what;
  return text::toUtf8(text::toUtf16(text));
}

}  // namespace

std::string encodeBackup(const std::vector<project::Article>& articles, double exportedAtMs) {
  Json file = Json::object();
  file["app"] = kBackupApp;
  file["version"] = kVersion;
  file["exportedAt"] = project::jsonNumber(exportedAtMs);
  file["articleCount"] = articles.size();
  file["articles"] = project::articleListToJson(articles);
  return file.dump(2);
}

std::string backupFileName(double exportedAtMs) { return "vellora-backup-" + utcDate(exportedAtMs) + ".json"; }

std::filesystem::path exportBackup(const std::vector<project::Article>& articles,
                                   const std::filesystem::path& downloadsDir, double nowMs) {
  return saveNewDownload(downloadsDir, "vellora-backup-" + utcDate(nowMs), ".json", encodeBackup(articles, nowMs));
}

ParsedBackup parseBackup(std::string_view text) {
  // A file read as text loses its byte-order mark; one handed over raw may still carry it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Json file;
  try {
    file = parseJson(text);
  } catch (const JsonTooDeep& e) {
    return {std::nullopt, e.what()};
  } catch (const Json::exception& e) {
    // Also a number too large to read ("1e999"), which nlohmann reports as out of range.
    return {std::nullopt, kBackupSyntaxPrefix + parserDescription(e.what())};
  }
  if (!file.is_object() || !file.contains("app") || file["app"] != kBackupApp || !file.contains("articles") ||
      !file["articles"].is_array()) {
    return {std::nullopt, kBackupFormatMessage};
  }
  try {
    return {project::articleListFromJson(file["articles"]), ""};
  } catch (const UserError& e) {
    return {std::nullopt, e.what()};
  }
}

RestoredLibrary restoreBackup(const std::vector<project::Article>& library,
                              const std::vector<project::Article>& fromFile) {
  std::unordered_set<std::string_view> present;
  for (const auto& a : library) present.insert(a.id);
  RestoredLibrary out;
  out.fileArticleCount = fromFile.size();
  for (const auto& a : fromFile) {
    if (!present.contains(a.id)) out.articles.push_back(a);
  }
  out.articles.insert(out.articles.end(), library.begin(), library.end());
  return out;
}

}  // namespace vellora::storage
