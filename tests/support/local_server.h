// A cpp-httplib server on 127.0.0.1 and a free port, running on its own thread for the
// lifetime of the object. Register handlers on `http` before calling start().
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace vellora::testing {

class LocalServer {
 public:
  LocalServer() = default;
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  ~LocalServer() { stop(); }

  void start() {
    port_ = http.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void stop() {
    if (thread_.joinable()) {
      http.stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  httplib::Server http;

 private:
  int port_ = 0;
  std::thread thread_;
};

}  // namespace vellora::testing

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vellora::testing {

// A port on 127.0.0.1 that nothing listens on: connecting to it is refused at once.
inline int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace vellora::testing
