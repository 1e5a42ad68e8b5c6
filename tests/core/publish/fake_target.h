// A publishing target for tests: a server on 127.0.0.1 that answers every request with the
// reply set by the test and remembers what it received, and an HttpClient that records each
// request (headers in the order sent) before handing it to the real libcurl client.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/http_client.h"
#include "support/local_server.h"

namespace vellora::publish::testing {

struct Reply {
  Reply(int status = 200, std::string body = "", std::string contentType = "application/json",
        std::vector<std::pair<std::string, std::string>> headers = {})
      : status(status), body(std::move(body)), contentType(std::move(contentType)), headers(std::move(headers)) {}
  int status;
  std::string body;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct Received {
  std::string method;
  std::string path;
  std::string body;
  std::string target;  // the request line's target, before any decoding
};

class FakeTarget {
 public:
  FakeTarget() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      received_.push_back({req.method, req.path, req.body, req.target});
      if (!requiredAuthorization_.empty() && req.get_header_value("Authorization") != requiredAuthorization_) {
        res.status = 401;
        res.set_content(R"({"code":"rest_not_logged_in","message":"Sai thông tin đăng nhập."})", "application/json");
        return;
      }
      res.status = reply_.status;
      for (const auto& [name, value] : reply_.headers) res.set_header(name, value);
      if (!reply_.body.empty()) res.set_content(reply_.body, reply_.contentType);
    };
    server_.http.Get(".*", handler);
    server_.http.Post(".*", handler);
    server_.http.Put(".*", handler);
    server_.http.Options(".*", handler);
    server_.start();
  }

  void answer(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }
  // Answers 401 to a request whose Authorization header is not exactly this.
  void requireAuthorization(std::string value) {
    std::lock_guard lock(mutex_);
    requiredAuthorization_ = std::move(value);
  }
  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // "http://127.0.0.1:PORT" + path
  std::string url(const std::string& path = "") const { return server_.url(path); }
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(server_.port()); }

 private:
  mutable std::mutex mutex_;
  Reply reply_;
  std::string requiredAuthorization_;
  std::vector<Received> received_;
  vellora::testing::LocalServer server_;  // last: stopped before what its handler uses goes away
};

class RecordingHttpClient final : public net::HttpClient {
 public:
  net::HttpOutcome send(const net::HttpRequest& request) override {
    sent.push_back(request);
    return real_->send(request);
  }
  std::vector<net::HttpRequest> sent;

 private:
  std::shared_ptr<net::HttpClient> real_ = net::makeCurlHttpClient();
};

inline std::string refusedUrl() { return "http://127.0.0.1:" + std::to_string(vellora::testing::closedPort()); }

}  // namespace vellora::publish::testing
