#include "network_reads.h"

#include <utility>

namespace vellora::host {

NetworkReads::~NetworkReads() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& [name, lane] : lanes_) {
      if (lane.running) lane.running->store(true);
      for (Job& job : lane.waiting) job.cancelled->store(true);
    }
  }
  // The lanes answer what they hold, cancelled, and end.
  for (auto& [name, lane] : lanes_) {
    if (lane.thread.joinable()) lane.thread.join();
  }
}

void NetworkReads::start(const std::string& name, Read read) {
  Job job{std::move(read), std::make_shared<std::atomic<bool>>(false)};
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      Lane& lane = lanes_[name];
      if (lane.running) lane.running->store(true);
      for (Job& older : lane.waiting) older.cancelled->store(true);
      lane.waiting.push_back(std::move(job));
      if (!lane.busy) {
        lane.busy = true;
        // A thread that left its lane idle takes no lock again: joining it here is short.
        if (lane.thread.joinable()) lane.thread.join();
        lane.thread = std::thread([this, &lane] { drain(lane); });
      }
      return;
    }
  }
  job.cancelled->store(true);
  job.read([] { return true; });
}

void NetworkReads::cancel(const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto it = lanes_.find(name);
  if (it == lanes_.end()) return;
  if (it->second.running) it->second.running->store(true);
  for (Job& job : it->second.waiting) job.cancelled->store(true);
}

void NetworkReads::drain(Lane& lane) {
  for (;;) {
    Job job;
    {
      std::lock_guard lock(mutex_);
      if (lane.waiting.empty()) {
        lane.running = nullptr;
        lane.busy = false;
        return;
      }
      job = std::move(lane.waiting.front());
      lane.waiting.pop_front();
      lane.running = job.cancelled;
    }
    try {
      job.read([flag = job.cancelled] { return flag->load(); });
    } catch (...) {
      // The read answers its caller itself; nothing of it may end the lane.
    }
  }
}

}  // namespace vellora::host
