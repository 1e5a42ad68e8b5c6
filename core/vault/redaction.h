// Keeping secrets out of what the user sees.
//
// redactSecrets replaces every occurrence of a secret, and of its percent-encoded forms, by
// "[ẩn]"; longer forms are replaced first so that a secret containing another one is hidden
// whole. A secret shorter than kShortestRedactedSecret is left alone: replacing every "b" of a
// text would hide nothing and show which letter the secret is. The publishers refuse such
// secrets where the service would too (WordPress application passwords, Haravan tokens); a
// webhook's own token may be that short, and is then not hidden in what its receiver answers. isInsecureCredentialUrl
// tells whether an address that will carry credentials must be refused: it must be https (http only for the loopback
// hosts) and carry no user name or password; it judges the address as browserUrl reads it, and that string is the one
// sent. All are pure functions, safe from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellora::vault {

inline constexpr const char* kRedactionMarker = "[ẩn]";
// In UTF-16 units, as the secret is stored.
inline constexpr std::size_t kShortestRedactedSecret = 8;

// Each secret of kShortestRedactedSecret units or more is hidden as itself and as its URI-component percent-encoding
// (unreserved: letters, digits and - _ . ! ~ * ' ( ); every other byte as %XX), written with
// upper-case and with lower-case hex digits.
// Forms are replaced longest first (length in UTF-16 units; equal lengths in first-seen order).
std::string redactSecrets(std::string_view text, const std::vector<std::string>& secrets);

// What of an address a receiver may echo without the rest: hook services put their secret in
// the path or the query, and an error such as "Cannot POST /hooks/…" shows the path alone.
// The path with its query (the request's target), the path and the query each as a whole,
// each path segment, each query parameter and each
// of its name and value, raw and percent-decoded, as browserUrl reads the address. Pieces
// shorter than kShortestRedactedSecret come back too; redactSecrets leaves them alone.
// Empty for an address browserUrl refuses.
std::vector<std::string> addressPartSecrets(std::string_view address);

// The address as a browser's address parser reads it, which is also the string to send: read
// as "https://" + address when it has no "://"; surrounding spaces and control characters
// dropped, tabs and line breaks ignored; scheme and host in lower case; for http(s) a
// backslash before the query read as a slash; after the host, spaces, control characters,
// '"', '<', '>', '`' and non-ASCII bytes percent-encoded (%XX). nullopt when it is still no
// address (a NUL, a space in the host, a bad port, no host, ...).
std::optional<std::string> browserUrl(std::string_view address);

// Empty: false (callers check emptiness themselves). Judged on browserUrl(address). Refused
// (true): no address, a user name or password present, or a scheme other than https except
// http to "localhost", "127.0.0.1" or "[::1]".
bool isInsecureCredentialUrl(std::string_view address);

inline constexpr const char* kInsecureCredentialUrlMessage =
    "Kết nối chứa thông tin đăng nhập cần dùng HTTPS. HTTP chỉ được phép với localhost để thử nghiệm.";

}  // namespace vellora::vault
