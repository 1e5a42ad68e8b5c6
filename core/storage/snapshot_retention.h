// Which older snapshots a save removes: per minute of `savedAt` the first usable snapshot is
// kept as that minute's representative; together with every checkpoint (usable or not) these
// are the candidates, and the 20 highest candidates stay. Every other usable snapshot goes;
// unusable ones are never removed.
#pragma once

#include <cstdint>
#include <vector>

namespace vellora::storage {

inline constexpr std::size_t kKeptOlderSnapshots = 20;

struct RetentionEntry {
  std::int64_t revision = 0;
  bool usable = false;
  double savedAt = 0;  // looked at only when usable
  bool checkpoint = false;
};

// `stored`: the snapshots present before the new one, in any order. Returns the revisions to
// delete, ascending.
std::vector<std::int64_t> revisionsToDelete(std::vector<RetentionEntry> stored);

}  // namespace vellora::storage
