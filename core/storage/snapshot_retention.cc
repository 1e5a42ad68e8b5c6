/*
 * Gathers candidates in one ascending pass, then walks down from the highest to fill the keep set.
 */
#include "storage/snapshot_retention.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vellora::storage {

std::vector<std::int64_t> revisionsToDelete(std::vector<RetentionEntry> stored) {
  std::sort(stored.begin(), stored.end(),
            [](const RetentionEntry& a, const RetentionEntry& b) { return a.revision < b.revision; });
  std::set<std::int64_t> candidates;
  std::set<double> minutesSeen;
  for (const auto& e : stored) {
    if (e.checkpoint) candidates.insert(e.revision);
    if (!e.usable) continue;
    // Milliseconds become whole minutes: 119999 gives 1, 120000 gives 2. Ascending order makes the
    // lowest usable revision win its minute.
    if (minutesSeen.insert(std::trunc(e.savedAt / 60000.0)).second) candidates.insert(e.revision);
  }
  std::set<std::int64_t> keep;
  // An unusable checkpoint also takes up one of the places.
  for (auto it = candidates.rbegin(); it != candidates.rend() && keep.size() < kKeptOlderSnapshots; ++it) {
    keep.insert(*it);
  }
  std::vector<std::int64_t> doomed;
  for (const auto& e : stored) {
    if (e.usable && !keep.contains(e.revision)) doomed.push_back(e.revision);
  }
  return doomed;
}

}  // namespace vellora::storage
