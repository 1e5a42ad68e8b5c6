// Reading replies the way every publishing target does: what counts as a connection failure,
// how a body is decoded and parsed, and the checks made before anything is sent.
// Pure functions, safe from any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/http_client.h"
#include "text/json.h"

namespace vellora::publish {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Bounds of the two kinds of call: a publish may take a minute, a connection test a few
// seconds; a reply is a small JSON record, a few MB at most.
inline constexpr net::HttpLimits kPublishLimits{std::chrono::seconds(10), std::chrono::seconds(60), 4 << 20};
inline constexpr net::HttpLimits kConnectionTestLimits{std::chrono::seconds(10), std::chrono::seconds(15), 4 << 20};

// When no usable reply came back: the transport failure in plain words (its own text as
// details), or a sentence for a redirect reply (3xx), which is never followed. nullopt when a
// reply arrived.
std::optional<net::TransportFailure> connectionProblem(const net::HttpOutcome& outcome);
// The same, the sentence alone.
std::optional<std::string> connectionFailure(const net::HttpOutcome& outcome);

bool isSuccessStatus(long status);

// The body as text: ill-formed UTF-8 replaced by U+FFFD and a leading byte-order mark
// dropped, as a browser's decoder reads it.
std::string decodedBody(std::string_view body);

// The body as JSON, or nullopt when it is not JSON.
std::optional<Json> parseBody(std::string_view body);
// The body when it is a JSON object, otherwise an empty object (an unreadable body reads as {}).
Json parseBodyAsObject(std::string_view body);

// The sentence used after a prefix when a success reply is not JSON.
inline constexpr const char* kUnreadableReplyText = "Phản hồi của máy chủ không phải JSON hợp lệ.";

// The sentence used after a prefix when a Haravan shop's reply holds no list of blogs.
inline constexpr const char* kNoBlogListText = "Phản hồi của máy chủ không có danh sách blog (blogs).";

// Compact JSON text; ill-formed UTF-8 in a text becomes U+FFFD instead of failing.
std::string jsonText(const Json& value);

// A value as it reads inside a message: a text as itself, anything else as compact JSON.
std::string displayText(const Json& value);

// A non-empty text member, or nullopt.
std::optional<std::string> nonEmptyText(const Json& object, const char* name);

// A positive whole number a JavaScript number holds exactly (1 to 2^53 − 1), as site ids are;
// nullopt for anything else.
std::optional<std::int64_t> wholeId(const Json& value);

// A text made safe as one path segment: every byte but letters, digits and - . _ ~ as %XX.
std::string encodePathSegment(std::string_view segment);

// The HTTPS rule for credentialed addresses, applied to each address given; true when any
// of them is refused.
bool anyInsecureAddress(std::initializer_list<std::string_view> addresses);

// The address to send a credentialed request to: the string the HTTPS rule judged
// (vault::browserUrl), or nullopt when the rule refuses it.
std::optional<std::string> credentialedAddress(std::string_view address);

// The first header that cannot be sent as it is (a name that is not an HTTP token, a value
// that is not net::isSendableHeaderValue), or nullopt. Sending such a header would split the request.
std::optional<std::string> invalidHeaderName(const HeaderList& headers);

}  // namespace vellora::publish
