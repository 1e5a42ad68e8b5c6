// Jobs that must run one at a time and in the order posted (a strand), on the background
// workers: a drain job runs on one worker while jobs are queued, so nothing is held up waiting
// and no thread is kept for it. post() is thread-safe. A job that throws is dropped with its
// exception; later jobs still run.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vellora::host {

class SerialJobs : public std::enable_shared_from_this<SerialJobs> {
 public:
  using Runner = std::function<void(std::function<void()>)>;
  explicit SerialJobs(Runner runInBackground) : run_(std::move(runInBackground)) {}

  void post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      if (draining_) return;
      draining_ = true;
    }
    run_([self = shared_from_this()] { self->drain(); });
  }

 private:
  void drain() {
    for (;;) {
      std::function<void()> job;
      {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) {
          draining_ = false;
          return;
        }
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      try {
        job();
      } catch (...) {
        // The job's own reply or event reports what went wrong, if anything should.
      }
    }
  }

  Runner run_;
  std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
  bool draining_ = false;
};

}  // namespace vellora::host
