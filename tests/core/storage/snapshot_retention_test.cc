/*
 * Checks which stored revisions the retention rule gives up, using a table of small histories and
 * the exact list of revisions expected back. Helpers build the entries from a revision and a
 * minute, so a case spells out little more than what matters to it.
 */
#include "storage/snapshot_retention.h"

#include <gtest/gtest.h>

#include <string>

namespace vellora::storage {
namespace {

constexpr double kMinute = 60000;

// The extra 1 puts the save just inside its minute: minute 5 gives 300001.
RetentionEntry saved(std::int64_t revision, double minute, bool checkpoint = false) {
  return {revision, true, minute * kMinute + 1, checkpoint};
}
RetentionEntry damaged(std::int64_t revision, bool checkpoint = false) { return {revision, false, 0, checkpoint}; }

std::vector<RetentionEntry> oneSavePerMinute(int count) {
  std::vector<RetentionEntry> out;
  for (int r = 1; r <= count; ++r) out.push_back(saved(r, r));
  return out;
}

std::vector<std::int64_t> range(std::int64_t from, std::int64_t to) {
  std::vector<std::int64_t> out;
  for (auto r = from; r <= to; ++r) out.push_back(r);
  return out;
}

TEST(RevisionsToDelete, KeepsTheTwentyNewestRepresentativesAndCheckpoints) {
  struct Case {
    const char* name;
    std::vector<RetentionEntry> stored;
    std::vector<std::int64_t> deleted;
  };
  // In the boundary case 359999 still falls in minute 5, so revision 2 goes, while 360000 opens
  // minute 6.
  const Case cases[] = {
      {"nothing stored", {}, {}},
      {"twenty minutes", oneSavePerMinute(20), {}},
      {"thirty minutes", oneSavePerMinute(30), range(1, 10)},
      {"same minute keeps its first", {saved(1, 5), saved(2, 5), saved(3, 5)}, {2, 3}},
      {"minute boundary by integer part",
       {saved(1, 5), {2, true, 6 * kMinute - 1, false}, {3, true, 6 * kMinute, false}},
       {2}},
      {"checkpoint inside a minute is kept", {saved(1, 5), saved(2, 5, true), saved(3, 5)}, {3}},
      {"unusable ones are never deleted, and do not represent their minute",
       {damaged(1), saved(2, 5), saved(3, 5)},
       {3}},
      {"an unusable checkpoint takes a place among the twenty",
       [] {
         // Revision 21 takes one of the twenty places, which leaves nineteen for 2 to 20 and
         // pushes out 1.
         auto v = oneSavePerMinute(20);
         v.push_back(damaged(21, true));
         return v;
       }(),
       {1}},
      {"order of input does not matter", {saved(3, 5), saved(1, 5), saved(2, 5)}, {2, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(revisionsToDelete(c.stored), c.deleted) << c.name;
}

}  // namespace
}  // namespace vellora::storage
