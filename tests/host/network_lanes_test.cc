// Network work in lanes of its own: a lane runs one piece at a time, in order, off the
// caller's thread; a newer read supersedes what its lane holds, queued work is never cancelled
// by what comes after it, and cancel and the destructor end what runs.
#include "network_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellora::host {
namespace {

using namespace std::chrono_literals;

// What the reads of a test saw, each waiting until it is cancelled (as a dripping site's read
// would run on and on).
struct Seen {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> ended;  // "name:cancelled" or "name:done"
  int running = 0;
  int mostAtOnce = 0;
  std::thread::id thread;

  NetworkLanes::Work blocking(const std::string& name) {
    return [this, name](const NetworkLanes::Cancelled& cancelled) {
      start();
      while (!cancelled()) std::this_thread::sleep_for(5ms);
      end(name + ":cancelled");
    };
  }
  // Runs until `released`, whether cancelled or not (as a publish does).
  NetworkLanes::Work gated(const std::string& name, const std::atomic<bool>& released) {
    return [this, name, &released](const NetworkLanes::Cancelled& cancelled) {
      start();
      while (!released) std::this_thread::sleep_for(5ms);
      end(name + (cancelled() ? ":cancelled" : ":done"));
    };
  }
  NetworkLanes::Work quick(const std::string& name) {
    return [this, name](const NetworkLanes::Cancelled& cancelled) {
      start();
      end(name + (cancelled() ? ":cancelled" : ":done"));
    };
  }
  // Called first by each piece of work: it runs now, on the lane's thread.
  void start() {
    std::lock_guard lock(mutex);
    mostAtOnce = std::max(mostAtOnce, ++running);
    thread = std::this_thread::get_id();
  }
  void end(const std::string& what) {
    std::lock_guard lock(mutex);
    --running;
    ended.push_back(what);
    changed.notify_all();
  }
  // Waits (generously) for `count` reads to have ended; their order.
  std::vector<std::string> endedOnce(std::size_t count) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, 10s, [&] { return ended.size() >= count; });
    return ended;
  }
};

TEST(NetworkLanes, ANewerReadSupersedesTheOlderOnesOfItsLaneOnly) {
  Seen seen;
  Seen other;
  std::atomic<bool> released = false;
  NetworkLanes lanes;
  // a holds its lane until c is in, so that b can only be cancelled while it waits.
  lanes.replace("terms", seen.gated("a", released));
  lanes.replace("terms", seen.quick("b"));  // waits behind a: cancelled by c before it runs
  lanes.replace("other", other.quick("x"));
  lanes.replace("terms", seen.blocking("c"));
  released = true;
  EXPECT_EQ(seen.endedOnce(2), (std::vector<std::string>{"a:cancelled", "b:cancelled"}));
  EXPECT_EQ(other.endedOnce(1), (std::vector<std::string>{"x:done"}));
  lanes.cancel("terms");  // its panel closed
  EXPECT_EQ(seen.endedOnce(3).back(), "c:cancelled");
  std::lock_guard lock(seen.mutex);
  EXPECT_EQ(seen.mostAtOnce, 1) << "one read of a lane at a time";
  EXPECT_NE(seen.thread, std::this_thread::get_id());
}

TEST(NetworkLanes, QueuedWorkRunsInOrderToItsEndWhileOtherLanesGoOn) {
  Seen seen;
  Seen other;
  std::atomic<bool> released = false;
  NetworkLanes lanes;
  lanes.queue("publish", seen.gated("a", released));
  lanes.queue("publish", seen.quick("b"));
  lanes.queue("publish", seen.quick("c"));
  // A slow peer holds up its own lane only.
  lanes.queue("outline", other.quick("x"));
  EXPECT_EQ(other.endedOnce(1), (std::vector<std::string>{"x:done"}));
  released = true;
  EXPECT_EQ(seen.endedOnce(3), (std::vector<std::string>{"a:done", "b:done", "c:done"}));
  std::lock_guard lock(seen.mutex);
  EXPECT_EQ(seen.mostAtOnce, 1) << "one piece of a lane at a time";
}

TEST(NetworkLanes, TheDestructorCancelsWhatRunsDropsWhatWaitsAndWaitsForTheRunning) {
  Seen seen;
  {
    NetworkLanes lanes;
    lanes.replace("terms", seen.blocking("a"));
    lanes.replace("other", seen.blocking("b"));
    lanes.queue("other", seen.quick("late"));
    std::this_thread::sleep_for(50ms);
  }
  std::lock_guard lock(seen.mutex);
  std::vector<std::string> ended = seen.ended;
  std::sort(ended.begin(), ended.end());
  EXPECT_EQ(ended, (std::vector<std::string>{"a:cancelled", "b:cancelled"})) << "the waiting one never ran";
  EXPECT_EQ(seen.running, 0);
}

}  // namespace
}  // namespace vellora::host
