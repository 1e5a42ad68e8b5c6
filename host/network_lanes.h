// Where the host's network work runs: a site's reads, publishing, the Gemini calls, the
// featured image. Never on the worker pool that serves editor changes, saves and close: a
// slow, dripping or hostile peer could hold its few workers for minutes.
//
// Work goes into lanes by name (a command's lane is its name). A lane runs one piece of work
// at a time, in the order given, on a thread of its own that lives while the lane has work;
// lanes run side by side, so one slow peer holds up its own lane only. Two ways in:
//   queue(lane, work)    after what the lane holds: work that runs to its end (a publish, an
//                        AI run) unless the lanes end; it may ignore `cancelled`.
//   replace(lane, work)  a read a newer one supersedes: what the lane holds is cancelled first.
// cancel(lane) cancels what the lane holds (its panel closed). Cancelled work still runs, in
// its turn, with `cancelled()` true from then on, so that it answers its caller at once; a
// read passes `cancelled` to its HTTP calls, which then end within about a second
// (net::HttpRequest::cancelled), and looks at it before it sends anything.
// queue, replace and cancel are thread-safe and never block on work.
// The destructor cancels what runs, drops what has not started (as the worker pool does), and
// waits for the lanes' threads.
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

class NetworkLanes {
 public:
  // Asked while the work runs; true once it is cancelled.
  using Cancelled = std::function<bool()>;
  using Work = std::function<void(const Cancelled& cancelled)>;

  NetworkLanes() = default;
  ~NetworkLanes();
  NetworkLanes(const NetworkLanes&) = delete;
  NetworkLanes& operator=(const NetworkLanes&) = delete;

  void queue(const std::string& lane, Work work);
  void replace(const std::string& lane, Work work);
  void cancel(const std::string& lane);

 private:
  struct Job {
    Work work;
    std::shared_ptr<std::atomic<bool>> cancelled;
  };
  struct Lane {
    std::shared_ptr<std::atomic<bool>> running;  // the running work's flag, null when idle
    std::deque<Job> waiting;
    std::thread thread;  // joinable from the lane's first work on
    bool busy = false;   // the thread is taking work
  };

  void add(const std::string& name, Work work, bool supersede);
  static void cancelHeld(Lane& lane);
  void drain(Lane& lane);

  std::mutex mutex_;
  std::map<std::string, Lane> lanes_;
  bool stopping_ = false;
};

}  // namespace vellora::host
