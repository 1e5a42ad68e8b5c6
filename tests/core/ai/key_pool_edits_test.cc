/*
 * Exercises the edits made to a list of API keys that has one active position. keyPoolOf() builds
 * the KeyPoolEdit from the stored single key, list and index, and the edit functions then change
 * that value in place. Refusals come in two forms: a false return for input that asks for nothing
 * usable, and a UserError for a single key that is a duplicate or too short. The active position
 * is a plain index, so the deletion cases check that it still fits the list afterwards.
 */
#include "ai/key_pool_edits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/user_error.h"

namespace vellora::ai {
namespace {

using ::testing::ElementsAre;

TEST(KeyPoolEdits, ThePoolShownIsTheListElseTheSingleKey) {
  EXPECT_THAT(keyPoolOf("solo", {"a", "b"}, 1).keys, ElementsAre("a", "b"));
  EXPECT_THAT(keyPoolOf("solo", {}, 0).keys, ElementsAre("solo"));
  // With no key at all the pool is empty, whatever index was stored. The next line shows that a
  // negative index becomes 0.
  EXPECT_TRUE(keyPoolOf("", {}, 3).keys.empty());
  EXPECT_EQ(keyPoolOf("", {"a"}, -2).activeIndex, 0u);
}

TEST(KeyPoolEdits, TheKeyInUseIsTheActiveEntryElseTheFirst) {
  EXPECT_EQ(activeKeyOf({{"a", "b"}, 1}), "b");
  // Position 5 lies outside a list of two, so the lookup falls back to the first key instead of
  // failing.
  EXPECT_EQ(activeKeyOf({{"a", "b"}, 5}), "a");
  EXPECT_EQ(activeKeyOf({{}, 0}), "");
}

TEST(KeyPoolEdits, AddingTrimsAndRefusesAKeyAlreadyListedOrTooShort) {
  KeyPoolEdit pool{{"a"}, 0};
  EXPECT_TRUE(addKey(pool, "  AIzaNewKey \t"));
  EXPECT_THAT(pool.keys, ElementsAre("a", "AIzaNewKey"));
  EXPECT_FALSE(addKey(pool, "   "));
  // Both inputs are judged after trimming: the first equals the key added above, and the second is
  // left with seven characters, which is below the minimum.
  for (const auto& [typed, refusal] :
       {std::pair{" AIzaNewKey ", kDuplicateKeyMessage}, std::pair{" AIzaNew ", kShortKeyMessage}}) {
    try {
      addKey(pool, typed);
      ADD_FAILURE() << typed;
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), refusal);
    }
  }
  EXPECT_THAT(pool.keys, ElementsAre("a", "AIzaNewKey"));
  EXPECT_EQ(pool.activeIndex, 0u);
}

TEST(KeyPoolEdits, ABulkPasteAppendsEachNewKeyOnceAndNoLineTooShortForOne) {
  KeyPoolEdit pool{{"old-key-1"}, 0};
  // The blank lines at both ends are not counted, which leaves four. The first is already listed
  // once its spaces and carriage return are trimmed, the third repeats the second, and "short" is
  // too short, so one key is added and nothing throws.
  const BulkAddResult result = addKeys(pool, "\n  old-key-1 \r\nnew-key-2\nnew-key-2  \nshort\n");
  EXPECT_EQ(result.lines, 4u);
  EXPECT_EQ(result.added, 1u);
  EXPECT_THAT(pool.keys, ElementsAre("old-key-1", "new-key-2"));

  const BulkAddResult blank = addKeys(pool, " \n\t\n");
  EXPECT_EQ(blank.lines, 0u);
  EXPECT_EQ(pool.keys.size(), 2u);
}

TEST(KeyPoolEdits, DeletingKeepsTheActivePositionInsideTheList) {
  struct Case {
    const char* name;
    KeyPoolEdit pool;
    std::size_t deleted;
    std::vector<std::string> keys;
    std::size_t activeAfter;
  };
  // The position is kept, not the key: deleting "a" while position 1 is active leaves 1, which
  // named "b" and now names "c". The index moves down only when it would fall off the end, as from
  // 2 to 1 in the first case.
  const Case cases[] = {
      {"the_active_last_key_of_three_makes_the_second_active", {{"a", "b", "c"}, 2}, 2, {"a", "b"}, 1},
      {"the_first_key_while_the_second_is_active_keeps_position_two", {{"a", "b", "c"}, 1}, 0, {"b", "c"}, 1},
      {"the_only_key_leaves_position_zero", {{"a"}, 0}, 0, {}, 0},
      {"a_position_past_the_end_changes_nothing", {{"a", "b", "c"}, 1}, 7, {"a", "b", "c"}, 1},
  };
  for (const auto& c : cases) {
    KeyPoolEdit pool = c.pool;
    deleteKey(pool, c.deleted);
    EXPECT_EQ(pool.keys, c.keys) << c.name;
    EXPECT_EQ(pool.activeIndex, c.activeAfter) << c.name;
  }
}

TEST(KeyPoolEdits, SettingTheActiveKeyTakesOnlyAListedPosition) {
  KeyPoolEdit pool{{"a", "b"}, 0};
  EXPECT_TRUE(setActiveKey(pool, 1));
  EXPECT_EQ(pool.activeIndex, 1u);
  // The list has two entries, so 2 is the first position past the end. The refusal leaves the
  // earlier choice in place.
  EXPECT_FALSE(setActiveKey(pool, 2));
  EXPECT_EQ(pool.activeIndex, 1u);
}

}  // namespace
}  // namespace vellora::ai
