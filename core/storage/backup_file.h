// The backup file: the article library as a JSON document a user keeps and restores later.
// Settings, and so secrets, are never part of it.
//
// parseBackup never throws; its error texts are the sentences to show after
// kImportFailedPrefix. restoreBackup merges: the file's articles whose id is not in the library
// yet come first, in file order, then the whole library unchanged.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/article.h"

namespace vellora::storage {

inline constexpr const char* kImportFailedPrefix = "Không thể nhập dữ liệu: ";
inline constexpr const char* kBackupSyntaxPrefix = "File JSON bị lỗi cú pháp: ";
inline constexpr const char* kBackupFormatMessage =
    "File không đúng định dạng sao lưu của Vellora (Thiếu thuộc tính app hoặc danh sách bài viết).";
inline constexpr const char* kBackupApp = "vellora";

// {"app", "version" (the program's), "exportedAt", "articleCount", "articles"}, indented by two
// spaces.
std::string encodeBackup(const std::vector<project::Article>& articles, double exportedAtMs);
// "vellora-backup-" + the UTC date (YYYY-MM-DD) + ".json".
std::string backupFileName(double exportedAtMs);
// Writes the backup into `downloadsDir` under backupFileName (never replacing a file; a taken
// name gets a suffix). Returns the path; throws UserError(kDownloadFailedMessage).
std::filesystem::path exportBackup(const std::vector<project::Article>& articles,
                                   const std::filesystem::path& downloadsDir, double nowMs);

struct ParsedBackup {
  std::optional<std::vector<project::Article>> articles;  // set on success
  std::string error;                                      // set on failure
};
ParsedBackup parseBackup(std::string_view text);

struct RestoredLibrary {
  std::vector<project::Article> articles;  // the new library
  std::size_t fileArticleCount = 0;        // every article in the file, skipped ones included
};
RestoredLibrary restoreBackup(const std::vector<project::Article>& library,
                              const std::vector<project::Article>& fromFile);

}  // namespace vellora::storage
