// The sentences the vault and the credential store show the user, exactly as shown.
#pragma once

namespace vellora::vault {

// The vault file (read_secret_vault / write_secret_vault).
inline constexpr const char* kVaultConflictMessage = "Cấu hình bảo mật đã thay đổi ở cửa sổ khác. Hãy mở lại ứng dụng.";
inline constexpr const char* kVaultTooLargeMessage = "Cấu hình bảo mật quá lớn.";
inline constexpr const char* kVaultUnavailableMessage =
    "Không thể mở hoặc lưu kho bảo mật. Hãy kiểm tra tài khoản và quyền truy cập dữ liệu ứng dụng.";

// The credential store.
inline constexpr const char* kInvalidSectionMessage = "Cấu hình bảo mật không hợp lệ. Chưa thay đổi dữ liệu gốc.";
inline constexpr const char* kUnreadableVaultMessage = "Không thể đọc kho bảo mật.";
inline constexpr const char* kMalformedVaultMessage = "Kho bảo mật không đúng định dạng.";
inline constexpr const char* kVaultNotReadyMessage = "Kho bảo mật chưa sẵn sàng.";
inline constexpr const char* kSaveFailedMessage =
    "Chưa thể lưu vào kho bảo mật hoặc cấu hình đã đổi ở cửa sổ khác. Thông tin cũ được giữ nguyên; "
    "hãy thử lại hoặc mở lại ứng dụng.";
inline constexpr const char* kLegacyUnparseableMessage =
    "Cấu hình kết nối cũ không đúng định dạng. Chưa xóa dữ liệu gốc.";
inline constexpr const char* kLegacyInvalidMessage = "Cấu hình kết nối cũ không hợp lệ. Chưa xóa dữ liệu gốc.";

// The in-memory backend's refusal of a stale revision (the store replaces it by its own sentence).
inline constexpr const char* kMemoryConflictMessage = "Conflict";

}  // namespace vellora::vault
