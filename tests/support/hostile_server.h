// A server on 127.0.0.1 that misbehaves the way a hostile or broken peer does, one way per
// instance, for as long as it lives: every connection gets the same treatment.
//
//   kSilent     accepts, reads the request, never answers
//   kDripFeed   sends a reply head, then one body byte every 200 ms
//   kGzipBomb   a gzip reply whose body inflates without end (spaces, ~1000:1)
//   kEndless    a reply with no length that sends body bytes as fast as it can, without end
//
// Plain sockets rather than an HTTP library, so that nothing in between buffers or gives up.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellora::testing {

class HostileServer {
 public:
  enum class Mode { kSilent, kDripFeed, kGzipBomb, kEndless };

  explicit HostileServer(Mode mode) : mode_(mode) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listener_, 16);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  HostileServer(const HostileServer&) = delete;
  HostileServer& operator=(const HostileServer&) = delete;
  ~HostileServer() {
    stopping_ = true;
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (auto& t : connections_) t.join();
    ::close(listener_);
  }

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }
  // Connections accepted so far, and those being served now. A connection the client closes
  // ends once the server next writes to it (a drip-feed: within 200 ms).
  int connectionsAccepted() const { return accepted_; }
  int openConnections() const { return open_; }

 private:
  bool readable(int fd, int ms) const {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  void acceptLoop() {
    while (!stopping_) {
      if (!readable(listener_, 50)) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      ++accepted_;
      ++open_;
      connections_.emplace_back([this, fd] {
        serve(fd);
        ::close(fd);
        --open_;
      });
    }
  }

  // Reads until the end of the request head (and a little of any body: enough for our calls).
  void readRequest(int fd) const {
    std::string seen;
    char buffer[4096];
    while (!stopping_ && seen.find("\r\n\r\n") == std::string::npos) {
      if (!readable(fd, 50)) continue;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
  }

  bool sendAll(int fd, const std::string& data) const {
    std::size_t sent = 0;
    while (sent < data.size()) {
      if (stopping_) return false;
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  void serve(int fd) const {
    readRequest(fd);
    switch (mode_) {
      case Mode::kSilent:
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return;
      case Mode::kDripFeed:
        if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000000\r\n\r\n"))
          return;
        while (!stopping_ && sendAll(fd, " ")) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return;
      case Mode::kEndless: {
        if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[")) return;
        const std::string chunk(64 * 1024, ' ');
        while (sendAll(fd, chunk)) {
        }
        return;
      }
      case Mode::kGzipBomb:
        sendGzipBomb(fd);
        return;
    }
  }

  void sendGzipBomb(int fd) const {
    if (!sendAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
                 "Connection: close\r\n\r\n")) {
      return;
    }
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);  // +16: a gzip wrapper
    std::string filler(1 << 20, ' ');
    std::string out(64 * 1024, '\0');
    bool open = true;
    while (open) {
      z.next_in = reinterpret_cast<Bytef*>(filler.data());
      z.avail_in = static_cast<uInt>(filler.size());
      while (open && z.avail_in > 0) {
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_NO_FLUSH);
        const std::size_t have = out.size() - z.avail_out;
        if (have > 0) open = sendAll(fd, out.substr(0, have));
      }
      // Flush now and then so the client has something to inflate.
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, Z_SYNC_FLUSH);
      const std::size_t have = out.size() - z.avail_out;
      if (open && have > 0) open = sendAll(fd, out.substr(0, have));
    }
    deflateEnd(&z);
  }

  const Mode mode_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> open_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};

}  // namespace vellora::testing
