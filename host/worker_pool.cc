/*
 * Runs jobs from one shared queue on a fixed number of threads. post() adds a job under the mutex
 * and wakes one worker, which takes the front job and runs it with the mutex released. Shutdown
 * sets stopping_, wakes every worker and joins them.
 */
#include "worker_pool.h"

#include <utility>

namespace vellora::host {

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    // Declared inside the loop so that a finished job and what it captured are destroyed before
    // the next wait.
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      // The condition is tested before sleeping too, so a job posted while no worker was waiting
      // is not missed.
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (...) {
      // The job's own reply (if any) answers for it; see CommandReply.
    }
  }
}

}  // namespace vellora::host
