// Writes a new file into the user's Downloads folder without ever replacing one that is
// there: the name is taken with O_EXCL, and a taken name gets " (1)", " (2)", ... before its
// extension. The bytes are flushed to disk before it returns; a failed write leaves no partial
// file behind.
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
