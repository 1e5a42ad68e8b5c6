// The one HTTP client of every network feature (AI calls, publishing).
//
// send() blocks until the whole reply has arrived; callers run it off the GUI thread.
// Redirects are never followed (a 3xx reply comes back as it is), certificates are verified
// against the system's store, and there is no total time-out and no retry: only a connect
// time-out and TCP keep-alive, so a dead peer cannot hang a call before it starts.
// Thread-safe: each call uses its own handle.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vellora::net {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  // In the order given; sent as given (no header is added except what libcurl needs).
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
  // 0: no limit. Otherwise a reply body longer than this ends the call as a transport error
  // (kBodyTooLargeError) as soon as it passes the limit, so a large reply is never held whole.
  std::size_t maxBodyBytes = 0;
};

inline constexpr const char* kBodyTooLargeError = "Phản hồi vượt quá giới hạn dung lượng cho phép.";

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

  bool ok() const { return response.has_value(); }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpOutcome send(const HttpRequest& request) = 0;
};

// libcurl-backed client used by the programs.
std::shared_ptr<HttpClient> makeCurlHttpClient();

}  // namespace vellora::net
