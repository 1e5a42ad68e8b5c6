// Keeping secrets out of what the user sees.
//
// redactSecrets replaces every occurrence of a secret, and of its percent-encoded forms, by
// "[ẩn]"; longer forms are replaced first so that a secret containing another one is hidden
// whole. isInsecureCredentialUrl tells whether an address that will carry credentials must be
// refused: it must be https (http only for the loopback hosts) and carry no user name or
// password. Both are pure functions, safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellora::vault {

inline constexpr const char* kRedactionMarker = "[ẩn]";

// Each non-empty secret is hidden as itself and as its URI-component percent-encoding
// (unreserved: letters, digits and - _ . ! ~ * ' ( ); every other byte as %XX), written with
// upper-case and with lower-case hex digits.
// Forms are replaced longest first (length in UTF-16 units; equal lengths in first-seen order).
std::string redactSecrets(std::string_view text, const std::vector<std::string>& secrets);

// Empty: false (callers check emptiness themselves). An address without "://" is read as
// "https://" + address. Refused (true): unparseable, a user name or password present, or a
// scheme other than https except http to "localhost", "127.0.0.1" or "[::1]".
bool isInsecureCredentialUrl(std::string_view address);

inline constexpr const char* kInsecureCredentialUrlMessage =
    "Kết nối chứa thông tin đăng nhập cần dùng HTTPS. HTTP chỉ được phép với localhost để thử nghiệm.";

}  // namespace vellora::vault
