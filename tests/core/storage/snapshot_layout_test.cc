// The store's layout on disk: snapshots list chunks, chunks list article versions. Whatever a
// sequence of saves does to the library, every kept snapshot must still read back as it was
// saved, and nothing no snapshot refers to may stay behind. And a database of the earlier
// layout (each snapshot listing its article versions itself) must open with its history.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "storage/snapshot_references.h"
#include "storage/sqlite_project_store.h"
#include "storage_test_support.h"

namespace vellora::storage {
namespace {

using testing::library;
using testing::TempDir;

// Every row of one column of a query, as bytes.
std::vector<std::string> rawColumn(const std::filesystem::path& db, const std::string& sql) {
  // Goes to the file through its own connection, so the checks see what is stored in the database
  // and nothing the store object remembers. A statement that does not prepare gives an empty
  // vector, and finalizing the null statement it leaves is harmless.
  sqlite3* handle = nullptr;
  sqlite3_open(db.c_str(), &handle);
  sqlite3_stmt* stmt = nullptr;
  std::vector<std::string> out;
  if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // A zero-length blob comes back as a null pointer, hence the "" fallback. The byte count is
      // passed along because hashes may contain zero bytes, which would end a C string early.
      const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
      out.emplace_back(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(handle);
  return out;
}

// Cuts each list into hash-sized pieces. The loop condition drops a tail shorter than one hash,
// and the set folds together a hash that several lists share, so the result can be compared with
// the table's primary keys.
std::set<std::string> pieces(const std::vector<std::string>& blobs) {
  std::set<std::string> out;
  for (const auto& blob : blobs) {
    for (std::size_t at = 0; at + sizeof(ContentHash) <= blob.size(); at += sizeof(ContentHash)) {
      out.insert(blob.substr(at, sizeof(ContentHash)));
    }
  }
  return out;
}

// The chunks stored are exactly those the snapshots list, and the article versions exactly
// those the chunks list.
void expectExactlyWhatSnapshotsReach(const std::filesystem::path& db, const std::string& step) {
  // Comparing sets for equality catches both kinds of error: a stored chunk that no snapshot lists
  // is a leftover, and a listed chunk that is not stored is a loss. The second half does the same
  // one level down, for article versions.
  const std::set<std::string> listedChunks = pieces(rawColumn(db, "SELECT chunk_refs FROM snapshots"));
  const std::vector<std::string> storedChunks = rawColumn(db, "SELECT hash FROM article_chunks");
  EXPECT_EQ(std::set<std::string>(storedChunks.begin(), storedChunks.end()), listedChunks) << step;
  const std::set<std::string> listedVersions = pieces(rawColumn(db, "SELECT article_refs FROM article_chunks"));
  const std::vector<std::string> versionHashes = rawColumn(db, "SELECT hash FROM article_versions");
  EXPECT_EQ(std::set<std::string>(versionHashes.begin(), versionHashes.end()), listedVersions) << step;
}

class SnapshotLayoutTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir_.path() / "db"; }
  // The lambda reads clock_ through `this` at each call, so a test moves the store's time just by
  // changing the field. A store built with it must not outlive the fixture.
  SqliteProjectStoreOptions clock() {
    return {[this] { return clock_; }};
  }

  TempDir dir_;
  double clock_ = 1734567890000;
};

TEST_F(SnapshotLayoutTest, KeptSnapshotsReadBackAndNothingUnreferencedStays) {
  // 70 articles: three chunks, the last one short.
  SqliteProjectStore store(file(), clock());
  ProjectData data = library(70);
  std::int64_t revision = store.load(data, {}, {}).revision;
  // Holds the expected library for every revision ever saved, including those retention later
  // drops. history() decides which entries are compared, and at() throws if it names a revision
  // that was never recorded.
  std::map<std::int64_t, ProjectData> saved{{revision, data}};

  struct Step {
    const char* name;
    std::function<void(ProjectData&)> change;
    std::optional<std::unordered_set<std::string>> hint;  // as the save loop would pass it
    // With 0 the save falls into the same minute as the one before it, so retention may drop the
    // earlier one at once, along with chunks only that one listed.
    double minutes = 0;                                   // the clock moves on before the save
    SaveKind kind = SaveKind::Change;
  };
  // Captures by value because the returned function runs long after this call. The index counts
  // positions at the moment the step runs, not ids: after the reorder, the deletion and the
  // insertion, position 3 holds art-2, which is why the last step's hint names art-2 besides the
  // deleted art-10.
  const auto edit = [](int i, std::string text) {
    return [i, text](ProjectData& d) { d.articles[static_cast<std::size_t>(i)].content = text; };
  };
  const std::vector<Step> steps = {
      {"edit in the first chunk", edit(5, "một"), std::unordered_set<std::string>{"art-5"}},
      {"edit in the short chunk", edit(66, "hai"), std::unordered_set<std::string>{"art-66"}, 1},
      {"edit back to a stored version", edit(5, "nội dung"), std::unordered_set<std::string>{"art-5"}},
      {"two edits in two chunks",
       [](ProjectData& d) {
         d.articles[1].title = "x";
         d.articles[40].title = "y";
       },
       std::unordered_set<std::string>{"art-1", "art-40"}, 1},
      {"nothing changed, checkpoint", [](ProjectData&) {}, std::unordered_set<std::string>{}, 0, SaveKind::Checkpoint},
      {"reorder", [](ProjectData& d) { std::swap(d.articles[0], d.articles[69]); }, std::nullopt, 1},
      {"delete from the middle", [](ProjectData& d) { d.articles.erase(d.articles.begin() + 10); }, std::nullopt},
      {"add in front", [](ProjectData& d) { d.articles.insert(d.articles.begin(), testing::article("new")); },
       std::nullopt, 1},
      {"edit the new article", edit(0, "mới"), std::unordered_set<std::string>{"new"}},
      {"a hint naming an article no longer there", edit(3, "ba"), std::unordered_set<std::string>{"art-2", "art-10"}},
  };
  for (const auto& step : steps) {
    step.change(data);
    clock_ += step.minutes * 60000;
    // Each save has to pass the number the previous one returned. Checking the tables after every
    // step ties a leftover or a lost row to the step that caused it.
    revision = store.save(data, revision, step.kind, step.hint).revision;
    saved[revision] = data;
    expectExactlyWhatSnapshotsReach(file(), step.name);
  }
  // Enough saves, each in a new minute, for retention to drop everything above.
  for (int i = 0; i < 30; ++i) {
    // 7 and 69 share no factor, so the thirty rounds touch thirty different positions, jumping
    // across the list (0, 7, ... 63, then 1, 8, ...) and so changing different chunks. The library
    // has 70 articles here, so the index stays in range.
    const std::string id = data.articles[static_cast<std::size_t>(i * 7 % 69)].id;
    data.articles[static_cast<std::size_t>(i * 7 % 69)].content += "!";
    clock_ += 60000;
    revision = store.save(data, revision, SaveKind::Change, std::unordered_set<std::string>{id}).revision;
    saved[revision] = data;
    expectExactlyWhatSnapshotsReach(file(), "retention " + std::to_string(i));
  }
  for (const auto& info : store.history()) {
    EXPECT_EQ(store.snapshot(info.revision).data, saved.at(info.revision)) << info.revision;
  }

  // Another connection saves, and this one, reloaded, saves on top and drops what it wrote.
  {
    // This second store moves the database one revision ahead while `store` still holds what it
    // knew from its own last save.
    SqliteProjectStore other(file(), clock());
    LoadedProject theirs = other.load(data, {}, {});
    theirs.data.articles[20].content = "của cửa sổ khác";
    clock_ += 60000;
    revision = other.save(theirs.data, theirs.revision).revision;
    saved[revision] = theirs.data;
  }
  // Built on the library from before the other connection's save. `revision - 1` is the last
  // number `store` itself wrote, so the save must be refused even though its hint names the edited
  // article correctly.
  ProjectData stale = data;
  stale.articles[21].content = "cũ";
  EXPECT_EQ(testing::failureOf(
                [&] { store.save(stale, revision - 1, SaveKind::Change, std::unordered_set<std::string>{"art-21"}); }),
            kRevisionConflictMessage);
  const LoadedProject reloaded = store.load(data, {}, {});
  EXPECT_EQ(reloaded.data, saved.at(revision));
  data = reloaded.data;
  // Twenty-five saves in twenty-five new minutes exceed the twenty that retention keeps, so the
  // snapshot written by the other connection is dropped here too, by a store that did not write
  // it.
  for (int i = 0; i < 25; ++i) {
    data.articles[static_cast<std::size_t>(i)].content += "?";
    clock_ += 60000;
    revision = store.save(data, revision).revision;
    saved[revision] = data;
  }
  expectExactlyWhatSnapshotsReach(file(), "after the other connection");
  for (const auto& info : store.history()) {
    EXPECT_EQ(store.snapshot(info.revision).data, saved.at(info.revision)) << info.revision;
  }
}

// The earlier layout, written the way that version of the store wrote it.
class EarlierLayout {
 public:
  explicit EarlierLayout(const std::filesystem::path& db) {
    sqlite3_open(db.c_str(), &handle_);
    exec(
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE snapshots(revision INTEGER PRIMARY KEY, record TEXT NOT "
        "NULL, article_refs BLOB NOT NULL);"
        "CREATE TABLE article_versions(hash BLOB PRIMARY KEY, body TEXT NOT "
        "NULL) WITHOUT ROWID;"
        "PRAGMA user_version=1;");
  }
  ~EarlierLayout() { sqlite3_close(handle_); }

  // `cut`: store the list one byte short, as a damaged row.
  void addSnapshot(std::int64_t revision, const ProjectData& data, double savedAt, bool cut = false) {
    // Each article's JSON text is hashed, and the hash serves both as the key of its version row
    // and as its place in the list, so the order of the list is the order of the library. OR
    // IGNORE lets snapshots share rows: 40 articles, then the same with one edited, make 41 rows.
    std::string refs;
    for (const auto& article : data.articles) {
      const std::string body = Json(article).dump();
      const ContentHash hash = hashContent(body);
      refs.append(reinterpret_cast<const char*>(hash.data()), hash.size());
      run("INSERT OR IGNORE INTO article_versions(hash, body) VALUES(?, ?)",
          std::string(reinterpret_cast<const char*>(hash.data()), hash.size()), body);
    }
    // Leaves a length that is no longer a whole number of hashes. `data` needs at least one
    // article here, since pop_back on an empty string is undefined.
    if (cut) refs.pop_back();
    // The record carries only the settings; the articles are reachable through the list of hashes
    // alone.
    const Json record = {{"schemaVersion", 1},
                         {"revision", revision},
                         {"savedAt", savedAt},
                         {"checkpoint", false},
                         {"data", {{"settings", Json(data.settings)}}}};
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle_, "INSERT INTO snapshots VALUES(?, ?, ?)", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, revision);
    const std::string text = record.dump();
    sqlite3_bind_text(stmt, 2, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 3, refs.data(), static_cast<int>(refs.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
  }

 private:
  // ASSERT_EQ returns from the function it stands in, so these helpers must be void, and a failure
  // here does not stop the caller.
  void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr), SQLITE_OK); }
  void run(const char* sql, const std::string& blob, const std::string& text) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle_, sql, -1, &stmt, nullptr);
    sqlite3_bind_blob(stmt, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
  }
  sqlite3* handle_ = nullptr;
};

TEST_F(SnapshotLayoutTest, ADatabaseOfTheEarlierLayoutOpensWithItsHistory) {
  const ProjectData first = library(40);
  ProjectData second = first;
  second.articles[35].content = "sửa";
  {
    EarlierLayout earlier(file());
    earlier.addSnapshot(1, first, clock_);
    earlier.addSnapshot(2, second, clock_ + 60000);
    earlier.addSnapshot(3, second, clock_ + 120000, /*cut=*/true);
  }
  clock_ += 180000;
  {
    SqliteProjectStore store(file(), clock());
    // library(1) is offered as the defaults, so a store that overlooked the old rows would return
    // one article instead of forty.
    const LoadedProject loaded = store.load(library(1), {}, {});
    // Revision 3 is the newest but its list is cut, so the data comes from revision 2 while the
    // revision reported stays 3. The next save therefore becomes 4 and does not collide with the
    // damaged row.
    EXPECT_TRUE(loaded.recovered);
    EXPECT_EQ(loaded.revision, 3);
    EXPECT_EQ(loaded.data, second);
    std::vector<std::int64_t> revisions;
    for (const auto& info : store.history()) revisions.push_back(info.revision);
    // history() lists only the readable snapshots, newest first, whereas recoveryData() below
    // includes the damaged one and runs oldest first, which puts revision 3 at index 2.
    EXPECT_EQ(revisions, (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(store.snapshot(1).data, first);
    const auto raw = store.recoveryData();
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0].articles.size(), 40u);
    EXPECT_TRUE(raw[2].articles.empty()) << "the damaged list stays unreadable";
    EXPECT_EQ(store.save(loaded.data, loaded.revision).revision, 4);
  }
  // The earlier layout was marked 1, so 2 shows that opening the database converted it. The
  // damaged row must have survived both the conversion and the save.
  EXPECT_EQ(testing::rawCount(file(), "PRAGMA user_version"), 2);
  EXPECT_EQ(testing::rawCount(file(), "SELECT count(*) FROM snapshots WHERE revision = 3"), 1);
  SqliteProjectStore reopened(file(), clock());
  const LoadedProject again = reopened.load(library(1), {}, {});
  // Revision 4 is now the newest and is readable, so this load needs no fallback.
  EXPECT_FALSE(again.recovered);
  EXPECT_EQ(again.data, second);
  EXPECT_EQ(reopened.snapshot(1).data, first);
}

}  // namespace
}  // namespace vellora::storage
