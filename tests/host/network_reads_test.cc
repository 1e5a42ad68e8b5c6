// Network reads in lanes of their own: a newer read supersedes the older ones of its lane, a
// lane runs one at a time off the caller's thread, and cancel and the destructor end them.
#include "network_reads.h"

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

  NetworkReads::Read blocking(const std::string& name) {
    return [this, name](const NetworkReads::Cancelled& cancelled) {
      {
        std::lock_guard lock(mutex);
        mostAtOnce = std::max(mostAtOnce, ++running);
        thread = std::this_thread::get_id();
      }
      while (!cancelled()) std::this_thread::sleep_for(5ms);
      end(name + ":cancelled");
    };
  }
  NetworkReads::Read quick(const std::string& name) {
    return [this, name](const NetworkReads::Cancelled& cancelled) {
      {
        std::lock_guard lock(mutex);
        mostAtOnce = std::max(mostAtOnce, ++running);
      }
      end(name + (cancelled() ? ":cancelled" : ":done"));
    };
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

TEST(NetworkReads, ANewerReadSupersedesTheOlderOnesOfItsLaneOnly) {
  Seen seen;
  Seen other;
  NetworkReads reads;
  reads.start("terms", seen.blocking("a"));
  reads.start("terms", seen.quick("b"));  // waits behind a: cancelled by c before it runs
  reads.start("other", other.quick("x"));
  reads.start("terms", seen.blocking("c"));
  EXPECT_EQ(seen.endedOnce(2), (std::vector<std::string>{"a:cancelled", "b:cancelled"}));
  EXPECT_EQ(other.endedOnce(1), (std::vector<std::string>{"x:done"}));
  reads.cancel("terms");  // its panel closed
  EXPECT_EQ(seen.endedOnce(3).back(), "c:cancelled");
  std::lock_guard lock(seen.mutex);
  EXPECT_EQ(seen.mostAtOnce, 1) << "one read of a lane at a time";
  EXPECT_NE(seen.thread, std::this_thread::get_id());
}

TEST(NetworkReads, TheDestructorCancelsWhatRunsAndWaitsForIt) {
  Seen seen;
  {
    NetworkReads reads;
    reads.start("terms", seen.blocking("a"));
    reads.start("other", seen.blocking("b"));
    std::this_thread::sleep_for(50ms);
  }
  std::lock_guard lock(seen.mutex);
  EXPECT_EQ(seen.ended.size(), 2u);
  EXPECT_EQ(seen.running, 0);
}

}  // namespace
}  // namespace vellora::host
