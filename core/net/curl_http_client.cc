#include <curl/curl.h>

#include <cctype>
#include <cstddef>
#include <mutex>

#include "net/http_client.h"

namespace vellora::net {

namespace {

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

struct BodySink {
  std::string* body;
  std::size_t limit;  // 0: none
  bool overflowed = false;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  if (sink->limit != 0 && sink->body->size() + size * n > sink->limit) {
    sink->overflowed = true;
    return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
  }
  sink->body->append(data, size * n);
  return size * n;
}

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
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));

    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (request.body) {
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body->data());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPIDLE, 60L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPINTVL, 30L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    BodySink sink{&response.body, request.maxBodyBytes};
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // A declared length over the limit is refused before the body is read.
    if (request.maxBodyBytes != 0) {
      curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    }
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &response);

    const CURLcode rc = curl_easy_perform(c);
    if (sink.overflowed || rc == CURLE_FILESIZE_EXCEEDED) return {std::nullopt, kBodyTooLargeError};
    if (rc != CURLE_OK) {
      std::string message = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
      return {std::nullopt, trimmed(message)};
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    return {std::move(response), {}};
  }
};

}  // namespace

std::shared_ptr<HttpClient> makeCurlHttpClient() { return std::make_shared<CurlHttpClient>(); }

}  // namespace vellora::net
