/*
 * Posts 200 jobs to a SerialJobs on a pool of four workers and checks that they run in posting
 * order, without overlapping, and that a job that throws does not stop those after it.
 */
#include "serial_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "worker_pool.h"

namespace vellora::host {
namespace {

TEST(SerialJobs, RunOneAtATimeInTheOrderPostedOnAPoolOfSeveralWorkers) {
  WorkerPool pool(4);
  auto jobs = std::make_shared<SerialJobs>([&pool](std::function<void()> job) { pool.post(std::move(job)); });
  std::vector<int> order;  // touched only by the jobs: the strand must keep them apart
  std::atomic<int> running = 0;
  std::atomic<bool> overlapped = false;
  std::atomic<int> done = 0;
  for (int i = 0; i < 200; ++i) {
    jobs->post([&, i] {
      // Throws before touching any counter, so 199 jobs are counted.
      if (i == 3) throw std::runtime_error("dropped");
      if (running.fetch_add(1) != 0) overlapped = true;
      order.push_back(i);
      running.fetch_sub(1);
      ++done;
    });
  }
  // Waits at most about 5 seconds, so a stuck queue fails the test instead of hanging it.
  for (int wait = 0; done < 199 && wait < 500; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(done, 199);
  EXPECT_FALSE(overlapped);
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]);
}

}  // namespace
}  // namespace vellora::host
