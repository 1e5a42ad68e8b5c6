// The one HTTP client of every network feature (AI calls, publishing).
//
// send() blocks until the whole reply has arrived or the request's limits end it; callers
// run it off the GUI thread. Redirects are never followed (a 3xx reply comes back as it is),
// certificates are verified against the system's store, an address without a scheme goes out
// as https (the way the HTTPS rule reads it), and there is no retry. Every call is bounded:
// a peer that is silent, drip-feeds its reply or sends without end, and a compressed reply
// that inflates without end, all end the call with a transport error within its limits.
// Thread-safe: each call uses its own handle.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/failure_sentences.h"

namespace vellora::net {

// How long one call may take and how much of a reply it keeps.
struct HttpLimits {
  std::chrono::milliseconds connect{std::chrono::seconds(10)};
  std::chrono::milliseconds total{std::chrono::seconds(60)};  // from the start to the last byte
  std::size_t maxBodyBytes = 4 * 1024 * 1024;                 // counted after decompression
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  // In the order given; sent as given (no header is added except what libcurl needs).
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
  HttpLimits limits;
  // Optional: asked while the call runs (about once a second at least); true ends it at once
  // with kCancelledMessage as its transport error.
  std::function<bool()> cancelled = nullptr;
};

// A header value that can go out as it is: no control character but the tab. CR or LF would
// end the header and start another one of the sender's choosing.
bool isSendableHeaderValue(std::string_view value);

inline constexpr const char* kUnsendableHeaderMessage = "Tiêu đề yêu cầu chứa ký tự điều khiển, không thể gửi.";
inline constexpr const char* kCancelledMessage = "Yêu cầu đã được dừng.";

// The transport errors of a call its limits ended (whole seconds and MB, rounded up).
std::string connectTimedOutMessage(
    std::chrono::milliseconds connect);  // "Không kết nối được tới máy chủ trong 10 giây."
std::string timedOutMessage(std::chrono::milliseconds total);  // "Máy chủ không trả lời trong 15 giây."
std::string bodyTooLargeMessage(std::size_t maxBodyBytes);     // "Phản hồi của máy chủ vượt quá 4 MB."

struct HttpResponse {
  long status = 0;
  std::string statusText;  // the reason phrase; empty over HTTP/2, as fetch() reports it
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Exactly one of response / transportError is set.
struct HttpOutcome {
  std::optional<HttpResponse> response;
  std::string transportError;  // e.g. "Couldn't connect to server"
  // What kind of transport failure it was, when it is one the writer is told about in plain
  // words (no connection, unknown name, time-out, TLS); transportError then goes to details.
  std::optional<text::FailureKind> failureKind = std::nullopt;

  bool ok() const { return response.has_value(); }
};

// A transport failure as a writer reads it: the kind's sentence (Vietnamese) with the
// transport's own text as details, or, for a failure of no such kind, that text itself.
struct TransportFailure {
  std::string sentence;
  std::string details;
};
// REQUIRES: !outcome.ok().
TransportFailure describeTransportFailure(const HttpOutcome& outcome);

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpOutcome send(const HttpRequest& request) = 0;
};

// `request` sent, unless its `cancelled` already says so: then nothing goes out, and the
// outcome is the one a call cancelled on the way ends with.
inline HttpOutcome sendUnlessCancelled(HttpClient& http, const HttpRequest& request) {
  if (request.cancelled && request.cancelled()) return {std::nullopt, kCancelledMessage};
  return http.send(request);
}

// libcurl-backed client used by the programs.
std::shared_ptr<HttpClient> makeCurlHttpClient();

}  // namespace vellora::net
