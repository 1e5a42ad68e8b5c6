/*
 * Shared helpers for talking to publishing services: they sort out failed exchanges, read JSON
 * answers leniently, and check or encode what goes into a request. The parsing helpers build on
 * one another, from decodedBody through parseBody to parseBodyAsObject, and report bad input by an
 * empty result instead of an exception.
 */
#include "publish/publish_http.h"

#include <cmath>

#include "text/utf16.h"
#include "vault/redaction.h"

namespace vellora::publish {

std::optional<net::TransportFailure> connectionProblem(const net::HttpOutcome& outcome) {
  if (!outcome.ok()) return net::describeTransportFailure(outcome);
  // The response is read only after ok() has held. Statuses outside 300 to 399, errors such as 404
  // included, are no connection problem here and are left to the caller.
  const long status = outcome.response->status;
  if (status >= 300 && status <= 399) {
    return net::TransportFailure{
        "Máy chủ trả về chuyển hướng (HTTP " + std::to_string(status) + "); yêu cầu không đi theo chuyển hướng.", {}};
  }
  return std::nullopt;
}

std::optional<std::string> connectionFailure(const net::HttpOutcome& outcome) {
  if (auto problem = connectionProblem(outcome)) return std::move(problem->sentence);
  return std::nullopt;
}

bool isSuccessStatus(long status) { return status >= 200 && status <= 299; }

std::string decodedBody(std::string_view body) {
  std::u16string text = text::toUtf16(body);
  // A leading byte order mark is removed before the text reaches the JSON parser; just one is
  // taken off.
  if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
  return text::toUtf8(text);
}

std::optional<Json> parseBody(std::string_view body) {
  Json parsed = parseJsonOrDiscarded(decodedBody(body));
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

Json parseBodyAsObject(std::string_view body) {
  auto parsed = parseBody(body);
  // Malformed JSON, arrays and bare values all become {}, so callers can look up members without
  // checking the type first.
  if (!parsed || !parsed->is_object()) return Json::object();
  return std::move(*parsed);
}

// The replace handler matters: by default dump throws on a string that is not valid UTF-8. The
// output is compact, on one line.
std::string jsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string displayText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  return jsonText(value);
}

std::optional<std::string> nonEmptyText(const Json& object, const char* name) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::optional<std::int64_t> wholeId(const Json& value) {
  // 2^53 - 1, the top of the range in which a double holds each whole number exactly.
  constexpr std::int64_t kMaxSafe = 9007199254740991LL;
  // Unsigned comes first because is_number_integer is true for unsigned values as well. 12 and
  // 12.0 both give 12; 0, -3, 12.5 and the text "12" give nullopt.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v >= 1 && v <= static_cast<std::uint64_t>(kMaxSafe)) return static_cast<std::int64_t>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v >= 1 && v <= kMaxSafe) return v;
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= 1 && d <= static_cast<double>(kMaxSafe)) {
      return static_cast<std::int64_t>(d);
    }
  }
  return std::nullopt;
}

std::string encodePathSegment(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text. "a/b"
  // becomes "a%2Fb", which keeps the slash from splitting the segment, and "á" becomes "%C3%A1".
  for (const unsigned char c : segment) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

bool anyInsecureAddress(std::initializer_list<std::string_view> addresses) {
  for (const auto address : addresses) {
    if (vault::isInsecureCredentialUrl(address)) return true;
  }
  return false;
}

std::optional<std::string> credentialedAddress(std::string_view address) {
  // An empty address and a refused one look the same to the caller: nullopt.
  if (address.empty() || vault::isInsecureCredentialUrl(address)) return std::nullopt;
  return vault::browserUrl(address);
}

namespace {

// RFC 9110 token characters.
bool isTokenChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::string> invalidHeaderName(const HeaderList& headers) {
  for (const auto& [name, value] : headers) {
    bool bad = name.empty();
    for (const unsigned char c : name) bad = bad || !isTokenChar(c);
    bad = bad || !net::isSendableHeaderValue(value);
    // The name is returned even when the value is what failed, so the value itself is not passed
    // on. It can be an empty string, so callers must test the optional and not the text.
    if (bad) return name;
  }
  return std::nullopt;
}

}  // namespace vellora::publish
