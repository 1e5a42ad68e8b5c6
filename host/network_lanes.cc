#include "network_lanes.h"

#include <utility>
#include <vector>

namespace vellora::host {

NetworkLanes::~NetworkLanes() {
  std::vector<std::deque<Job>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& [name, lane] : lanes_) {
      cancelHeld(lane);
      dropped.push_back(std::exchange(lane.waiting, {}));
    }
  }
  // Let go outside the lock: a dropped command's reply answers that nothing came.
  dropped.clear();
  for (auto& [name, lane] : lanes_) {
    if (lane.thread.joinable()) lane.thread.join();
  }
}

void NetworkLanes::queue(const std::string& lane, Work work) { add(lane, std::move(work), false); }

void NetworkLanes::replace(const std::string& lane, Work work) { add(lane, std::move(work), true); }

void NetworkLanes::cancel(const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto it = lanes_.find(name);
  if (it != lanes_.end()) cancelHeld(it->second);
}

void NetworkLanes::add(const std::string& name, Work work, bool supersede) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  Lane& lane = lanes_[name];
  if (supersede) cancelHeld(lane);
  lane.waiting.push_back({std::move(work), std::make_shared<std::atomic<bool>>(false)});
  if (!lane.busy) {
    lane.busy = true;
    // A thread that left its lane idle takes no lock again: joining it here is short.
    if (lane.thread.joinable()) lane.thread.join();
    lane.thread = std::thread([this, &lane] { drain(lane); });
  }
}

void NetworkLanes::cancelHeld(Lane& lane) {
  if (lane.running) lane.running->store(true);
  for (Job& job : lane.waiting) job.cancelled->store(true);
}

void NetworkLanes::drain(Lane& lane) {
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
      job.work([flag = job.cancelled] { return flag->load(); });
    } catch (...) {
      // The work answers its caller itself; nothing of it may end the lane.
    }
  }
}

}  // namespace vellora::host
