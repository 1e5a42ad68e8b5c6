// Writes a new file into the user's Downloads folder without ever replacing one that is
// there: a taken name gets " (1)", " (2)", ... before its extension. The file shows under its
// name only whole, its bytes flushed to disk: it is written first as a hidden temporary file
// beside it, which is given the name without replacing anything (or removed on a failure).
#pragma once

#include <filesystem>
#include <string_view>

namespace vellora::storage {

inline constexpr const char* kDownloadFailedMessage =
    "Không thể lưu file vào thư mục Tải xuống. Hãy kiểm tra dung lượng và quyền truy cập.";

// `stem` + `extension` (".json") is the preferred name. Returns the path written; throws
// UserError(kDownloadFailedMessage) when no file could be written.
std::filesystem::path saveNewDownload(const std::filesystem::path& downloadsDir, std::string_view stem,
                                      std::string_view extension, std::string_view bytes);

}  // namespace vellora::storage
