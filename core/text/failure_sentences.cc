/*
 * Finds the sentence for a failure kind, and swaps Vietnamese sentences for English ones inside
 * finished messages. Both functions walk one constant table: failureSentence picks a row by kind,
 * while inLanguage looks for each row's Vietnamese text in the message. That search compares
 * bytes, so a sentence is translated only if the message carries the table's wording unchanged.
 */
#include "text/failure_sentences.h"

#include <array>

namespace vellora::text {
namespace {

// One table row; both texts are string literals, so a view of them stays valid for the whole run.
struct Sentence {
  FailureKind kind;
  const char* vi;
  const char* en;
};

// The count must equal the number of rows: a row short would leave null pointers, from which
// inLanguage would build a string_view. No Vietnamese text may be empty, since find would match it
// at every position and the replacing loop would not end.
constexpr std::array<Sentence, 12> kSentences{{
    {FailureKind::kKeyRefused, "Gemini không chấp nhận API Key này. Hãy kiểm tra key trong Cài đặt.",
     "Gemini did not accept this API key. Check the key in Settings."},
    {FailureKind::kQuota, "API Key đã hết hạn ngạch. Hãy chờ rồi thử lại, hoặc thêm key khác trong Cài đặt.",
     "The API key has run out of quota. Wait and try again, or add another key in Settings."},
    {FailureKind::kModelNotFound,
     "Mô hình đã chọn không dùng được với API Key này. Hãy chọn mô hình khác trong Cài đặt.",
     "The chosen model is not available with this API key. Choose another model in Settings."},
    {FailureKind::kRefused, "Máy chủ từ chối yêu cầu. Xem Chi tiết để biết lý do.",
     "The server refused the request. See Details for the reason."},
    {FailureKind::kServerBusy, "Máy chủ đang bận hoặc gặp sự cố. Hãy thử lại sau ít phút.",
     "The server is busy or having trouble. Try again in a few minutes."},
    {FailureKind::kNoConnection, "Không kết nối được tới máy chủ. Hãy kiểm tra kết nối mạng và địa chỉ.",
     "Could not connect to the server. Check your network connection and the address."},
    {FailureKind::kNameNotFound, "Không tìm thấy tên máy chủ. Hãy kiểm tra địa chỉ và kết nối mạng.",
     "The server's name was not found. Check the address and your network connection."},
    {FailureKind::kTimedOut, "Máy chủ không trả lời kịp. Hãy thử lại sau.",
     "The server did not answer in time. Try again later."},
    {FailureKind::kTls,
     "Không tạo được kết nối bảo mật (HTTPS) với máy chủ. Hãy kiểm tra địa chỉ và chứng chỉ của trang.",
     "Could not make a secure (HTTPS) connection to the server. Check the address and the site's certificate."},
    {FailureKind::kWordPressUnauthorized,
     "WordPress không chấp nhận tên đăng nhập hoặc mật khẩu ứng dụng. Hãy kiểm tra lại hai trường này.",
     "WordPress did not accept the user name or the application password. Check both fields."},
    {FailureKind::kWordPressForbidden,
     "Tài khoản WordPress này không có quyền làm việc đó. Hãy dùng tài khoản có quyền đăng bài.",
     "This WordPress account is not allowed to do that. Use an account that can publish posts."},
    {FailureKind::kWordPressNotFound, "Không tìm thấy REST API của WordPress ở địa chỉ này. Hãy kiểm tra URL website.",
     "WordPress's REST API was not found at this address. Check the website URL."},
}};

}  // namespace

// The tag is compared whole, so "vi-VN" or an empty tag selects English.
std::string_view failureSentence(FailureKind kind, std::string_view language) {
  for (const Sentence& s : kSentences) {
    if (s.kind == kind) return language == "vi" ? s.vi : s.en;
  }
  // Reached only for a kind that has no row.
  return {};
}

std::string inLanguage(std::string message, std::string_view language) {
  if (language == "vi") return message;
  for (const Sentence& s : kSentences) {
    const std::string_view vi = s.vi;
    for (auto at = message.find(vi); at != std::string::npos; at = message.find(vi, at)) {
      message.replace(at, vi.size(), s.en);
      // Resumes behind the inserted English, so the replacement itself is not searched and a
      // repeated sentence is replaced each time.
      at += std::string_view(s.en).size();
    }
  }
  return message;
}

}  // namespace vellora::text
