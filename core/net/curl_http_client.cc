/*
 * Sends one HTTP request through libcurl and turns the result into a response or an error text.
 * Each send() sets up its own handle and blocks in curl_easy_perform, while libcurl calls back to
 * fill the response, enforce the body cap and ask about cancellation, so the request and the
 * callback targets must outlive that call. The outcome is then sorted in a fixed order: body
 * overflow, cancellation, time-out, other libcurl errors, success.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <mutex>

#include "net/http_client.h"

namespace vellora::net {

namespace {

// Global set-up must come before the first handle and is not thread-safe in every libcurl build,
// so concurrent first calls to send() share one initialisation.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlEasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlSlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

std::string trimmed(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

// The body as libcurl hands it over, already decompressed: the cap counts what is kept.
struct BodySink {
  std::string* body;
  std::size_t maxBytes;
  bool overflowed = false;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t bytes = size * n;
  // The body never grows past maxBytes, so the subtraction cannot wrap. With a cap of 10 and 8
  // bytes held, a chunk of 2 fits, while a chunk of 3 aborts and none of it is stored.
  if (bytes > sink->maxBytes - sink->body->size()) {
    sink->overflowed = true;
    return 0;  // anything but `bytes` aborts the transfer
  }
  sink->body->append(data, bytes);
  return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancelled = static_cast<const std::function<bool()>*>(user);
  return (*cancelled)() ? 1 : 0;  // non-zero aborts the transfer
}

// The kinds a writer is told about in plain words; anything else keeps libcurl's text.
std::optional<text::FailureKind> failureKindOf(CURLcode rc) {
  // Time-outs and cancellation have no case here because send() handles them before it asks for a
  // kind.
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return text::FailureKind::kNameNotFound;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return text::FailureKind::kNoConnection;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
      return text::FailureKind::kTls;
    default:
      return std::nullopt;
  }
}

// libcurl reads 0 as no limit for the whole transfer and as its own default for connecting, so
// zero or negative durations become 1 ms to keep the call bounded.
long asCurlMillis(std::chrono::milliseconds ms) { return static_cast<long>(std::max<std::int64_t>(1, ms.count())); }

// Header lines of the last reply only: a new status line starts a fresh set.
size_t onHeader(char* data, size_t size, size_t n, void* user) {
  auto* r = static_cast<HttpResponse*>(user);
  std::string line(data, size * n);
  if (line.rfind("HTTP/", 0) == 0) {
    r->headers.clear();
    r->statusText.clear();
    // "HTTP/1.1 404 Not Found": the reason phrase follows the second space.
    const auto sp1 = line.find(' ');
    if (sp1 != std::string::npos) {
      const auto sp2 = line.find(' ', sp1 + 1);
      if (sp2 != std::string::npos) r->statusText = trimmed(line.substr(sp2 + 1));
    }
    return size * n;
  }
  // Splitting at the first colon keeps later colons in the value, and trimming removes the line's
  // CRLF. The blank line that ends the headers has no colon and is skipped.
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    r->headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
  }
  return size * n;
}

class CurlHttpClient final : public HttpClient {
 public:
  HttpOutcome send(const HttpRequest& request) override {
    globalInit();
    std::unique_ptr<CURL, CurlEasyDeleter> curl(curl_easy_init());
    if (!curl) return {std::nullopt, "Không khởi tạo được kết nối mạng."};
    CURL* c = curl.get();

    std::unique_ptr<curl_slist, CurlSlistDeleter> headers;
    for (const auto& [name, value] : request.headers) {
      if (!isSendableHeaderValue(name) || !isSendableHeaderValue(value))
        return {std::nullopt, kUnsendableHeaderMessage};
      // libcurl takes "Name:" with nothing after it as an order to remove that header; "Name;" is
      // its way to send one with an empty value.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));

    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // CUSTOMREQUEST changes only the verb; without NOBODY libcurl would wait for the body that a
    // HEAD reply may announce but never carries.
    if (request.method == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (request.body) {
      // libcurl keeps this pointer without copying, so the body must stay unchanged until the
      // transfer ends. The explicit size lets it contain zero bytes. POSTFIELDS implies POST, but
      // the verb set through CUSTOMREQUEST still goes out.
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body->data());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_DEFAULT_PROTOCOL, "https");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, asCurlMillis(request.limits.connect));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, asCurlMillis(request.limits.total));
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPIDLE, 60L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPINTVL, 30L);
    // Keeps libcurl from using signals for time-outs, which matters when send() runs on several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    BodySink sink{&response.body, request.limits.maxBodyBytes};
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &response);
    if (request.cancelled) {
      curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
      curl_easy_setopt(c, CURLOPT_XFERINFODATA, &request.cancelled);
    }

    const CURLcode rc = curl_easy_perform(c);
    // Tested before rc, since stopping in onBody surfaces as a plain write error whose text would
    // not mention the size limit.
    if (sink.overflowed) return {std::nullopt, bodyTooLargeMessage(request.limits.maxBodyBytes)};
    if (rc == CURLE_ABORTED_BY_CALLBACK) return {std::nullopt, kCancelledMessage};
    if (rc == CURLE_OPERATION_TIMEDOUT) {
      curl_off_t connectedAfter = 0;
      curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectedAfter);
      // Never connected: the server is not reachable, rather than slow.
      if (connectedAfter == 0) {
        return {std::nullopt, connectTimedOutMessage(request.limits.connect), text::FailureKind::kNoConnection};
      }
      return {std::nullopt, timedOutMessage(request.limits.total), text::FailureKind::kTimedOut};
    }
    if (rc != CURLE_OK) {
      // The buffer holds the more specific text; if libcurl left it empty, the general description
      // of the code is used.
      std::string message = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
      return {std::nullopt, trimmed(message), failureKindOf(rc)};
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    return {std::move(response), {}};
  }
};

}  // namespace

namespace {

std::string wholeSeconds(std::chrono::milliseconds ms) {
  // Rounds up: 1500 ms gives "2", 15000 ms gives "15".
  return std::to_string(std::chrono::ceil<std::chrono::seconds>(ms).count());
}

}  // namespace

bool isSendableHeaderValue(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char ch) {
    // As unsigned char, bytes of 0x80 and above pass, so UTF-8 values are accepted; as negative
    // signed chars they would fail the test below.
    const auto c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\t') || c == 0x7F;
  });
}

std::string connectTimedOutMessage(std::chrono::milliseconds connect) {
  return "Không kết nối được tới máy chủ trong " + wholeSeconds(connect) + " giây.";
}

std::string timedOutMessage(std::chrono::milliseconds total) {
  return "Máy chủ không trả lời trong " + wholeSeconds(total) + " giây.";
}

std::string bodyTooLargeMessage(std::size_t maxBodyBytes) {
  // Adding one byte less than a MB before the shift rounds up: 4194304 bytes give 4, 4194305 give
  // 5.
  const std::size_t mb = (maxBodyBytes + (1 << 20) - 1) >> 20;
  return "Phản hồi của máy chủ vượt quá " + std::to_string(mb) + " MB.";
}

TransportFailure describeTransportFailure(const HttpOutcome& outcome) {
  // Without a kind, as after cancellation or an oversized body, the transport text is itself the
  // sentence and the details stay empty.
  if (!outcome.failureKind) return {outcome.transportError, {}};
  return {std::string(text::failureSentence(*outcome.failureKind)), outcome.transportError};
}

std::shared_ptr<HttpClient> makeCurlHttpClient() { return std::make_shared<CurlHttpClient>(); }

}  // namespace vellora::net
