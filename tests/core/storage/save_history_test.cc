// The history dialog's rows: which articles changed in each stored version, and their words.
#include "storage/save_history.h"

#include <gtest/gtest.h>

#include "core/storage/storage_test_support.h"
#include "storage/sqlite_project_store.h"

namespace vellora::storage {
namespace {

using testing::article;

TEST(SaveHistory, EachVersionNamesTheArticlesThatChangedWithTheirWordCounts) {
  testing::TempDir dir;
  // A minute apart, so that retention keeps every version.
  double now = 1.7e12;
  // Each clock reading moves on by 60000, so no two versions share a minute and retention, which
  // keeps the first of a minute, has none to thin out.
  SqliteProjectStore store(dir.path() / "p.sqlite3", {[&now] { return now += 60000; }});
  ProjectData data;
  data.articles = {article("a", "một hai ba bốn"), article("b", "năm sáu")};
  const LoadedProject loaded = store.load(data, {}, {});
  std::int64_t revision = loaded.revision;
  // Each save must name the revision it builds on, so the newest one is carried forward.
  const auto save = [&](const ProjectData& next) { revision = store.save(next, revision).revision; };

  data.articles[0].content = "## Bản viết lại\n\n**một** hai";  // the audit's count: markup is no word
  save(data);
  data.articles.push_back(article("c", "bảy"));
  save(data);
  // Drops b and c in one save, so a single version must list two removals, with the word counts
  // they last had.
  data.articles = {data.articles[0]};
  save(data);
  revision = store.save(data, revision, SaveKind::Checkpoint).revision;  // nothing changed

  const Json rows = saveHistoryRows(store);
  ASSERT_EQ(rows.size(), 5u);
  // Newest first. The checkpoint changed nothing and gives an empty list; the oldest version has
  // no predecessor to compare with and gives null. The rewrite of a counts Bản, viết, lại, một,
  // hai: 5 words after 4.
  const Json changes = Json::array({
      Json::array(),
      Json::array({{{"id", "b"}, {"title", "Bài b"}, {"words", 2}, {"previousWords", nullptr}, {"removed", true}},
                   {{"id", "c"}, {"title", "Bài c"}, {"words", 1}, {"previousWords", nullptr}, {"removed", true}}}),
      Json::array({{{"id", "c"}, {"title", "Bài c"}, {"words", 1}, {"previousWords", nullptr}, {"removed", false}}}),
      Json::array({{{"id", "a"}, {"title", "Bài a"}, {"words", 5}, {"previousWords", 4}, {"removed", false}}}),
      nullptr,
  });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].dump());
    EXPECT_EQ(rows[i]["revision"], revision - static_cast<std::int64_t>(i));
    EXPECT_EQ(rows[i]["changes"], changes[i]);
    EXPECT_EQ(rows[i]["changedCount"], changes[i].is_null() ? 0 : changes[i].size());
  }
}

TEST(SaveHistory, NamesAFewChangesAndCountsTheRest) {
  testing::TempDir dir;
  SqliteProjectStore store(dir.path() / "p.sqlite3");
  const LoadedProject loaded = store.load(testing::library(8), {}, {});
  ProjectData data = loaded.data;
  for (auto& a : data.articles) a.content += " thêm";
  store.save(data, loaded.revision);

  const Json newest = saveHistoryRows(store).at(0);
  EXPECT_EQ(newest["changedCount"], 8);
  // The list of names is capped, while changedCount still reports all 8 articles.
  ASSERT_EQ(newest["changes"].size(), kNamedChangesPerVersion);
  EXPECT_EQ(newest["changes"][0]["id"], data.articles[0].id);
}

}  // namespace
}  // namespace vellora::storage
