/*
 * Picks one fixed pair of sentences by storage mode, and for "protected" also by where the key is
 * kept, then returns the half that fits the language. The texts are constants and the result is a
 * fresh string, so calls share no changing state.
 */
#include "vault/storage_mode_note.h"

namespace vellora::vault {
namespace {

// Both pointers must be set: storageModeNote() builds a std::string from either one, which a null
// pointer would make undefined.
struct Note {
  const char* vi;
  const char* en;
};

// On this platform "protected" means sealed under a key that only this user account can reach
// (its keyring, or a file only it can read), so the note names the user account rather than
// a particular operating system's.
constexpr Note kProtected{
    "API key và mật khẩu kết nối được mã hóa bằng tài khoản người dùng của bạn. Bản sao lưu bài viết không chứa thông "
    "tin này.",
    "API keys and connection passwords are encrypted for your user account and excluded from article backups."};
constexpr Note kProtectedInKeyring{
    "API key và mật khẩu kết nối được mã hóa; khóa để mở chúng nằm trong kho khóa (keyring) của tài khoản người dùng. "
    "Bản sao lưu bài viết không chứa thông tin này.",
    "API keys and connection passwords are encrypted; the key that opens them is in your user account's keyring. "
    "They are excluded from article backups."};
constexpr Note kProtectedInKeyFile{
    "API key và mật khẩu kết nối được mã hóa; khóa để mở chúng nằm trong tệp khóa riêng của Vellora "
    "(credentials.key), chỉ tài khoản của bạn đọc được. Bản sao lưu bài viết không chứa thông tin này.",
    "API keys and connection passwords are encrypted; the key that opens them is in Vellora's own key file "
    "(credentials.key), readable by your account alone. They are excluded from article backups."};
constexpr Note kKeychain{
    "API key và mật khẩu kết nối được lưu trong Keychain của tài khoản macOS. Bản sao lưu bài viết không chứa thông "
    "tin này.",
    "API keys and connection passwords are stored in your macOS Keychain and excluded from article backups."};
constexpr Note kSession{
    "Chế độ xem trước: API key và mật khẩu chỉ được giữ trong phiên đang mở. Bạn cần nhập lại khi mở phiên mới.",
    "Preview mode: credentials are kept only for this session. Enter them again in a new session."};

// An empty place falls through to the general note. The returned reference stays valid because the
// notes have static storage.
const Note& protectedNote(std::optional<KeyLocation> keyPlace) {
  if (keyPlace == KeyLocation::kKeyring) return kProtectedInKeyring;
  if (keyPlace == KeyLocation::kKeyFile) return kProtectedInKeyFile;
  return kProtected;
}

}  // namespace

std::string storageModeNote(std::string_view mode, std::string_view language, std::optional<KeyLocation> keyPlace) {
  // keyPlace counts only for "protected": "keychain" with kKeyFile still gives kKeychain, and an
  // empty mode gives kSession. The language must match exactly too, so "vi-VN" yields English.
  const Note& note = mode == "protected" ? protectedNote(keyPlace) : mode == "keychain" ? kKeychain : kSession;
  return language == "vi" ? note.vi : note.en;
}

}  // namespace vellora::vault
