// Network reads the page starts and may abandon, such as a WordPress site's categories and
// tags for the publish panel. They never run on the worker pool that serves editor changes,
// saves and close: a slow, dripping or hostile site could hold its few workers for minutes.
//
// Reads go into lanes by name. A lane runs one read at a time, on a thread of its own that
// lives while the lane has work. Starting a read cancels the one running in its lane and
// those still waiting there (the newer one supersedes them); cancel(lane) cancels them all
// (their panel closed). A cancelled read still runs, in its turn, with `cancelled()` true from
// then on, so that it answers its caller at once; its HTTP calls end within about a second
// (net::HttpRequest::cancelled). A read must look at `cancelled()` before it sends anything. start and cancel are thread-safe and never block on a read.
// The destructor cancels every read and waits for the lanes' threads.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vellora::host {

class NetworkReads {
 public:
  // Asked while the read runs; true once the read is cancelled.
  using Cancelled = std::function<bool()>;
  using Read = std::function<void(const Cancelled& cancelled)>;

  NetworkReads() = default;
  ~NetworkReads();
  NetworkReads(const NetworkReads&) = delete;
  NetworkReads& operator=(const NetworkReads&) = delete;

  void start(const std::string& lane, Read read);
  void cancel(const std::string& lane);

 private:
  struct Job {
    Read read;
    std::shared_ptr<std::atomic<bool>> cancelled;
  };
  struct Lane {
    std::shared_ptr<std::atomic<bool>> running;  // the running read's flag, null when idle
    std::deque<Job> waiting;                     // all but the last one cancelled
    std::thread thread;                          // joinable from the lane's first read on
    bool busy = false;                           // the thread is taking jobs
  };

  void drain(Lane& lane);

  std::mutex mutex_;
  std::map<std::string, Lane> lanes_;
  bool stopping_ = false;
};

}  // namespace vellora::host
