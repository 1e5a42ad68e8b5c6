/*
 * Runs real threads against a pool and uses promises to order them, checking where jobs run, what
 * a throwing job leaves working, and what destruction waits for.
 */
#include "worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace vellora::host {
namespace {

TEST(WorkerPool, RunsJobsOffTheCallingThreadAndSurvivesAThrowingJob) {
  WorkerPool pool(2);
  pool.post([] { throw std::runtime_error("dropped"); });
  std::promise<std::thread::id> ran;
  pool.post([&] { ran.set_value(std::this_thread::get_id()); });
  EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
}

TEST(WorkerPool, LetsARunningJobFinishWhenItStops) {
  std::atomic<bool> finished{false};
  std::promise<void> started;
  {
    WorkerPool pool(1);
    pool.post([&] {
      started.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      finished = true;
    });
    // Without this wait the pool could be destroyed before the job began.
    started.get_future().wait();
  }
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace vellora::host
