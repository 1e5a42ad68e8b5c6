// The real HTTP client with each call's total time-out cut to one second, so that tests of
// slow servers are quick; the limits each caller asked for are kept for the test to check.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "net/http_client.h"

namespace vellora::testing {

class ShortTimeoutHttpClient final : public net::HttpClient {
 public:
  static constexpr std::chrono::milliseconds kTotal{1000};

  net::HttpOutcome send(const net::HttpRequest& request) override {
    asked.push_back(request.limits);
    net::HttpRequest shortened = request;
    shortened.limits.total = kTotal;
    return real_->send(shortened);
  }

  std::vector<net::HttpLimits> asked;

 private:
  std::shared_ptr<net::HttpClient> real_ = net::makeCurlHttpClient();
};

}  // namespace vellora::testing
