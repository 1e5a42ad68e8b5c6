// Which addresses the program hands to the system browser: the link of a publish result comes
// from a server's reply, so only a well-formed http or https address with a host is opened,
// never a file, a script or a custom scheme. Pure; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellora::publish {

inline constexpr const char* kExternalLinkRefusedMessage =
    "Chỉ mở được địa chỉ web bắt đầu bằng http:// hoặc https://.";

// The address as the URL parser writes it back, or nullopt when it is not an http(s) address
// with a host (or holds a line break or other control character).
std::optional<std::string> externalLink(std::string_view address);

}  // namespace vellora::publish
