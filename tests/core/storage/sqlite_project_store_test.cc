/*
 * Checks the SQLite project store both through its own calls and through raw SQL and raw bytes on
 * the same file, so that what it reports is compared with what it wrote. A case loads first, which
 * makes revision 1 in an empty file, then hands each save the revision it holds and gets the next
 * one back. The fixture's clock is moved by hand, because the time between saves decides which
 * snapshots retention keeps. Cases that damage stored rows close the store, run raw SQL and open
 * the file again.
 */
#include "storage/sqlite_project_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "core/storage/storage_test_support.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

using testing::article;
using testing::failureOf;
using testing::library;
using testing::rawCount;
using testing::rawExec;

class StoreTest : public ::testing::Test {
 protected:
  std::filesystem::path dbFile() const { return dir_.path() / kProjectDatabaseFileName; }

  // The callback reads clock_ when the store calls it, so moving clock_ after opening changes the
  // time of later saves. It holds a pointer to the fixture, so a store must not outlive the test.
  // Several may be open on the same file at once.
  std::unique_ptr<SqliteProjectStore> openStore() {
    return std::make_unique<SqliteProjectStore>(dbFile(), SqliteProjectStoreOptions{[this] { return clock_; }});
  }

  // The sample article is built from a fixed 1000, so separate calls compare equal and loaded data
  // can be checked against a fresh copy.
  ProjectData defaults() const {
    ProjectData d;
    d.articles = {project::sampleArticle(1000)};
    return d;
  }

  // Counts rows in the file instead of asking the store, so snapshots that history() leaves out as
  // unusable are counted too.
  long long snapshotCount() const { return rawCount(dbFile(), "SELECT count(*) FROM snapshots"); }

  testing::TempDir dir_;
  double clock_ = 1734567890000;
};

TEST_F(StoreTest, FirstStartSavesTheDefaultsAsRevisionOne) {
  auto store = openStore();
  int hookCalls = 0;
  const LoadedProject loaded = store->load(defaults(), {}, [&](const ProjectData& d) {
    ++hookCalls;
    EXPECT_EQ(d, defaults());
  });
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(loaded.revision, 1);
  EXPECT_FALSE(loaded.recovered);
  EXPECT_EQ(loaded.data, defaults());

  // Opened again, the stored snapshot is taken and the hook is not called.
  const LoadedProject again = openStore()->load(library(3), {}, [&](const ProjectData&) { ++hookCalls; });
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(again.revision, 1);
  EXPECT_EQ(again.data, defaults());
}

struct LegacyCase {
  const char* name;
  std::optional<std::string> articles;
  std::optional<std::string> settings;
  const char* message;  // "" when the start succeeds
  // Left empty in the failing cases. The loop calls it only after a successful start, since
  // calling an empty std::function throws.
  std::function<void(const ProjectData&)> check;
};

TEST_F(StoreTest, FirstStartTakesOverTheLegacyLayout) {
  const std::string oneArticle = "[" + Json(article("legacy-1")).dump() + "]";
  const LegacyCase cases[] = {
      {"lone key becomes the pool", std::nullopt, R"({"geminiApiKey":"k1","language":"en"})", "",
       [](const ProjectData& d) {
         EXPECT_EQ(d.settings.geminiApiKeys, std::vector<std::string>{"k1"});
         EXPECT_EQ(d.settings.geminiApiKey, "k1");
         EXPECT_EQ(d.settings.language, "en");
         // No legacy articles were given, so the library comes from the defaults, here the sample
         // article.
         EXPECT_EQ(d.articles.at(0).id, "vellora-onboarding-guide");
       }},
      {"stored pool wins over the lone key", std::nullopt, R"({"geminiApiKey":"k1","geminiApiKeys":["k2","k3"]})", "",
       [](const ProjectData& d) {
         EXPECT_EQ(d.settings.geminiApiKeys, (std::vector<std::string>{"k2", "k3"}));
       }},
      {"retired model renamed", std::nullopt, R"({"geminiModel":"gemini-3.8-flash-lite"})", "",
       [](const ProjectData& d) { EXPECT_EQ(d.settings.geminiModel, "gemini-2.5-pro"); }},
      {"other model kept, unknown members kept", std::nullopt,
       R"({"geminiModel":"gemini-2.5-flash","theme":"dark","customModelId":7})", "",
       [](const ProjectData& d) {
         EXPECT_EQ(d.settings.geminiModel, "gemini-2.5-flash");
         EXPECT_EQ(Json(d.settings)["theme"], "dark");
         EXPECT_EQ(Json(d.settings)["customModelId"], 7);
       }},
      {"legacy articles", oneArticle, std::nullopt, "",
       [](const ProjectData& d) {
         ASSERT_EQ(d.articles.size(), 1u);
         EXPECT_EQ(d.articles[0].id, "legacy-1");
       }},
      {"settings not JSON", std::nullopt, "{geminiApiKey", kLegacyFormatMessage, {}},
      {"articles not JSON", "[{", std::nullopt, kLegacyFormatMessage, {}},
      {"number too large to read", std::nullopt, R"({"activeKeyIndex":1e999})", kLegacyFormatMessage, {}},
      {"settings not an object", std::nullopt, "[1]", kUnreadableDataMessage, {}},
      {"settings of the wrong type", std::nullopt, R"({"autoSave":"yes"})", project::kSettingsInvalidMessage, {}},
      {"unknown language", std::nullopt, R"({"language":"fr"})", project::kSettingsInvalidMessage, {}},
      {"articles an object", "{}", std::nullopt, project::kArticleListInvalidMessage, {}},
      {"broken article", R"([{"id":"x"}])", std::nullopt, project::kArticleBrokenMessage, {}},
  };
  for (const auto& c : cases) {
    // Legacy texts count only while the file holds no project, so each case needs an empty
    // directory of its own.
    testing::TempDir dir;
    SqliteProjectStore store(dir.path() / "db");
    bool hooked = false;
    std::optional<LoadedProject> loaded;
    const std::string failure = failureOf([&] {
      loaded =
          store.load(defaults(), LegacyStorage{c.articles, c.settings}, [&](const ProjectData&) { hooked = true; });
    });
    EXPECT_EQ(failure, c.message) << c.name;
    if (failure.empty()) {
      EXPECT_TRUE(hooked) << c.name;
      EXPECT_EQ(loaded->revision, 1) << c.name;
      c.check(loaded->data);
    } else {
      // A refusal comes before the hook and before revision 1 is stored, so a later start still
      // counts as the first one.
      EXPECT_FALSE(hooked) << c.name;
      EXPECT_EQ(rawCount(dir.path() / "db", "SELECT count(*) FROM snapshots"), 0) << c.name;
    }
  }
}

// A save names the revision it was based on and goes through only if that is still the newest.
// Here 1 gives 2 and 2 gives 3; after that 2 is stale and 7 is ahead, and both are refused.
TEST_F(StoreTest, SavesCheckTheRevisionAndHistoryListsNewestFirst) {
  auto store = openStore();
  auto loaded = store->load(defaults(), {}, {});
  ProjectData data = library(2);
  // Puts revision 2 in a minute of its own. With the clock left alone, saving revision 3 would
  // drop it, as it would be neither the newest, a checkpoint nor the first of its minute, and only
  // two snapshots would remain.
  clock_ += 60000;
  EXPECT_EQ(store->save(data, 1).revision, 2);
  clock_ += 60000;
  const SnapshotInfo cp = store->save(data, 2, SaveKind::Checkpoint);
  EXPECT_EQ(cp.revision, 3);
  EXPECT_TRUE(cp.checkpoint);
  EXPECT_EQ(cp.articleCount, 2u);

  EXPECT_EQ(failureOf([&] { store->save(data, 2); }), kRevisionConflictMessage);
  EXPECT_EQ(failureOf([&] { store->save(data, 7); }), kRevisionConflictMessage);
  EXPECT_EQ(snapshotCount(), 3);

  const auto history = store->history();
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].revision, 3);
  EXPECT_EQ(history[0].savedAt, clock_);
  EXPECT_EQ(history[2].revision, 1);
  EXPECT_EQ(store->snapshot(1).data.articles.at(0).id, "vellora-onboarding-guide");
}

// Each save names the right revision, 1, so the refusal can come only from the data. Refused saves
// leave the newest revision at 1, which lets the cases share one store.
TEST_F(StoreTest, InvalidDataIsRefusedAndNothingIsWritten) {
  auto store = openStore();
  store->load(defaults(), {}, {});
  struct Case {
    const char* name;
    std::function<void(ProjectData&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"duplicate id", [](ProjectData& d) { d.articles.push_back(d.articles[0]); }, project::kArticleBrokenMessage},
      {"bad content type", [](ProjectData& d) { d.articles[0].contentType = "video"; }, project::kArticleBrokenMessage},
      {"bad language", [](ProjectData& d) { d.settings.language = "de"; }, project::kSettingsInvalidMessage},
  };
  for (const auto& c : cases) {
    ProjectData data = library(2);
    c.change(data);
    EXPECT_EQ(failureOf([&] { store->save(data, 1); }), c.message) << c.name;
  }
  EXPECT_EQ(snapshotCount(), 1);
}

TEST_F(StoreTest, SecretsAreBlankedInStoredSnapshotsButKeptInMemory) {
  auto store = openStore();
  const LoadedProject first = store->load(
      defaults(),
      {std::nullopt, R"({"geminiApiKey":"AIzaSecretOne","geminiApiKeys":["AIzaSecretOne","AIzaSecretTwo"]})"}, {});
  EXPECT_EQ(first.data.settings.geminiApiKeys.size(), 2u);
  // The keys are still in first.data here, so the blanking has to happen on the way into the file.
  store->save(first.data, 1);
  const LoadedProject loaded = openStore()->load(defaults(), {}, {});
  EXPECT_EQ(loaded.data.settings.geminiApiKey, "");
  EXPECT_TRUE(loaded.data.settings.geminiApiKeys.empty());
  // Both keys start with this text, so one search of the raw bytes covers them in revision 1 as
  // well as revision 2.
  EXPECT_EQ(testing::databaseBytes(dbFile()).find("AIzaSecret"), std::string::npos);
}

// Retention as a save applies it: thirty minutes of saves, then ten within one minute.
TEST_F(StoreTest, RetentionKeepsTwentyMinuteRepresentativesAndTheNewest) {
  auto store = openStore();
  store->load(defaults(), {}, {});  // revision 1
  std::int64_t revision = 1;
  for (int minute = 1; minute <= 30; ++minute) {
    clock_ += 60000;
    revision = store->save(library(minute % 3 + 1), revision).revision;
  }
  clock_ += 60000;
  revision = store->save(library(1), revision).revision;  // 32
  auto history = store->history();
  // The newest, 32, plus twenty earlier minutes, 31 down to 12. Revisions 1 to 11 have been
  // dropped.
  ASSERT_EQ(history.size(), 21u);
  EXPECT_EQ(history.front().revision, 32);
  EXPECT_EQ(history.back().revision, 12);

  clock_ += 60000;
  const std::int64_t firstOfMinute = revision + 1;
  for (int i = 0; i < 10; ++i) {
    clock_ += 1000;
    revision = store->save(library(i + 1), revision).revision;
  }
  history = store->history();
  // The newest is now 42 and the twenty representatives are 33 down to 14. Revisions 34 to 41 lost
  // to the first save of their minute, and 13 and 12 have aged out.
  ASSERT_EQ(history.size(), 21u);
  EXPECT_EQ(history[0].revision, revision);
  EXPECT_EQ(history[1].revision, firstOfMinute);
  EXPECT_EQ(history[2].revision, 32);

  // Article versions no kept snapshot refers to are gone with their snapshots.
  EXPECT_EQ(rawCount(dbFile(), "SELECT count(*) FROM article_versions"), [&] {
    std::set<std::string> ids;
    for (const auto& h : store->history()) {
      // The set holds whole serialized articles, not ids, so equal content in several snapshots
      // counts once, just as the table stores it once.
      for (const auto& a : store->snapshot(h.revision).data.articles) ids.insert(Json(a).dump());
    }
    return static_cast<long long>(ids.size());
  }());
}

// The clock stands still, so revisions 1 to 8 share one minute. 8 stays as the newest, 3 as the
// checkpoint and 1 as the first of the minute; 2 and 4 to 7 go.
TEST_F(StoreTest, ACheckpointOutlivesLaterSavesOfItsMinute) {
  auto store = openStore();
  store->load(defaults(), {}, {});
  std::int64_t revision = store->save(library(1), 1).revision;
  const std::int64_t checkpoint = store->save(library(2), revision, SaveKind::Checkpoint).revision;
  revision = checkpoint;
  for (int i = 0; i < 5; ++i) revision = store->save(library(3 + i), revision).revision;
  std::vector<std::int64_t> kept;
  for (const auto& h : store->history()) kept.push_back(h.revision);
  EXPECT_EQ(kept, (std::vector<std::int64_t>{revision, checkpoint, 1}));
  EXPECT_EQ(store->snapshot(checkpoint).data, library(2));
}

struct DamageCase {
  const char* name;
  // SQL run on the newest snapshot (revision 3) or what it refers to.
  std::string sql;
};

// Revisions 1, 2 and 3 hold the defaults, v2 and v3. The SQL relies on the layout: two articles
// fit in one chunk, so chunk_refs is just that chunk's hash, and article_refs is a run of
// references of length 32, the second starting at position 33. Swapping the two leaves every row
// present and every length right, so only a comparison with the hash can notice it.
TEST_F(StoreTest, ADamagedNewestSnapshotFallsBackToTheLastUsableOne) {
  const DamageCase cases[] = {
      {"record not JSON", "UPDATE snapshots SET record = '{\"schemaVersion\":1,' WHERE revision = 3"},
      {"record not an object", "UPDATE snapshots SET record = '[]' WHERE revision = 3"},
      {"schema version missing",
       "UPDATE snapshots SET record = json_remove(record, '$.schemaVersion') WHERE revision = 3"},
      {"savedAt not a number", "UPDATE snapshots SET record = json_set(record, '$.savedAt', 'x') WHERE revision = 3"},
      {"settings invalid",
       "UPDATE snapshots SET record = json_set(record, '$.data.settings.language', 'xx') WHERE revision = 3"},
      {"chunk list cut", "UPDATE snapshots SET chunk_refs = substr(chunk_refs, 1, 20) WHERE revision = 3"},
      {"chunk missing",
       "DELETE FROM article_chunks WHERE hash = (SELECT chunk_refs FROM snapshots WHERE revision = 3)"},
      {"chunk altered",
       "UPDATE article_chunks SET article_refs = substr(article_refs, 33, 32) || substr(article_refs, 1, 32) "
       "WHERE hash = (SELECT chunk_refs FROM snapshots WHERE revision = 3)"},
      {"article version missing",
       "DELETE FROM article_versions WHERE hash = (SELECT substr(article_refs, 33, 32) FROM article_chunks "
       "WHERE hash = (SELECT chunk_refs FROM snapshots WHERE revision = 3))"},
      {"article version altered",
       "UPDATE article_versions SET body = replace(body, 'tiếp', 'tiep') WHERE hash = (SELECT "
       "substr(article_refs, 33, 32) FROM article_chunks WHERE hash = (SELECT chunk_refs FROM snapshots "
       "WHERE revision = 3))"},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    const auto file = dir.path() / "db";
    ProjectData v2 = library(2);
    double clock = 1734567890000;
    // Each reading moves the clock on by a minute, so no two revisions share one and revision 2
    // survives the save of 3. Both stores below use it, so time keeps rising after the reopening.
    const SqliteProjectStoreOptions minutes{[&] { return clock += 60000; }};
    {
      SqliteProjectStore store(file, minutes);
      store.load(defaults(), {}, {});
      store.save(v2, 1);
      ProjectData v3 = v2;
      // Only the second article differs from v2, so the version that the SQL deletes or alters
      // belongs to revision 3 alone and revision 2 stays whole.
      v3.articles[1].content = "tiếp theo";
      store.save(v3, 2);
    }
    rawExec(file, c.sql);
    SqliteProjectStore store(file, minutes);
    const LoadedProject loaded = store.load(defaults(), {}, {});
    EXPECT_TRUE(loaded.recovered) << c.name;
    // The data are those of revision 2, but the number is that of the damaged snapshot. A save
    // based on 3 then gives 4, so the number 3 is not used twice.
    EXPECT_EQ(loaded.revision, 3) << c.name;
    EXPECT_EQ(loaded.data, v2) << c.name;
    EXPECT_EQ(store.history().front().revision, 2) << c.name;
    EXPECT_EQ(store.save(loaded.data, loaded.revision).revision, 4) << c.name;
    // The damaged snapshot is never deleted and stays in the recovery data.
    EXPECT_EQ(store.recoveryData().front().revision, 1) << c.name;
    EXPECT_EQ(rawCount(file, "SELECT count(*) FROM snapshots WHERE revision = 3"), 1) << c.name;
  }
}

// A higher version stops the load altogether. In the first case revision 1 is still readable, yet
// the store does not fall back to it as it does for a damaged record.
TEST_F(StoreTest, RefusesDataOfANewerVersion) {
  const char* damages[] = {
      "UPDATE snapshots SET record = json_set(record, '$.schemaVersion', 2) WHERE revision = 2",
      "PRAGMA user_version = 3",
  };
  for (const char* sql : damages) {
    testing::TempDir dir;
    const auto file = dir.path() / "db";
    {
      SqliteProjectStore store(file);
      store.load(defaults(), {}, {});
      store.save(library(1), 1);
    }
    rawExec(file, sql);
    EXPECT_EQ(failureOf([&] { SqliteProjectStore(file).load(defaults(), {}, {}); }), kNewerVersionMessage) << sql;
    EXPECT_EQ(rawCount(file, "SELECT count(*) FROM snapshots"), 2) << sql;
  }
}

TEST_F(StoreTest, NoUsableSnapshotIsUnreadableAndNothingIsReplaced) {
  {
    auto store = openStore();
    store->load(defaults(), {}, {});
  }
  rawExec(dbFile(), "UPDATE snapshots SET record = 'x'");
  auto store = openStore();
  EXPECT_EQ(failureOf([&] { store->load(defaults(), {}, {}); }), kUnreadableDataMessage);
  EXPECT_EQ(failureOf([&] { store->snapshot(1); }), kUnreadableDataMessage);
  EXPECT_TRUE(store->history().empty());
  ASSERT_EQ(store->recoveryData().size(), 1u);
  // The record is just 'x', yet the article comes back, because articles are stored outside the
  // record. The save time was part of the record, so it is null.
  EXPECT_EQ(store->recoveryData()[0].articles.at(0)["id"], "vellora-onboarding-guide");
  EXPECT_TRUE(store->recoveryData()[0].savedAt.is_null());
  EXPECT_EQ(snapshotCount(), 1);
}

TEST_F(StoreTest, AFileThatIsNotADatabaseIsUnreadable) {
  std::ofstream(dbFile()) << std::string(8192, 'x');
  // Opening stands outside failureOf: the constructor must not throw on such a file, and the
  // failure appears only in the calls that use it.
  auto store = openStore();
  EXPECT_EQ(failureOf([&] { store->load(defaults(), {}, {}); }), kUnreadableDataMessage);
  EXPECT_EQ(failureOf([&] { store->recoveryData(); }), kUnreadableDataMessage);
  EXPECT_EQ(testing::readFile(dbFile()), std::string(8192, 'x'));
}

TEST_F(StoreTest, ScrubBlanksSecretsLeftInOlderSnapshots) {
  {
    auto store = openStore();
    store->load(defaults(), {}, {});
    store->save(library(1), 1);
  }
  // As an earlier version might have left them.
  rawExec(dbFile(),
          "UPDATE snapshots SET record = json_set(record, '$.data.settings.geminiApiKey', 'AIzaOld', "
          "'$.data.settings.geminiApiKeys', json('[\"AIzaOld\"]'))");
  auto store = openStore();
  // Confirms first that the key really is in the file; otherwise the search after the scrub would
  // pass without proving anything.
  ASSERT_NE(testing::databaseBytes(dbFile()).find("AIzaOld"), std::string::npos);
  store->scrubSecrets();
  // Not even in free space or the journal.
  EXPECT_EQ(testing::databaseBytes(dbFile()).find("AIzaOld"), std::string::npos);
  // Scrubbing rewrites the snapshots and drops none, so both are still listed.
  EXPECT_EQ(store->history().size(), 2u);
  EXPECT_EQ(store->load(defaults(), {}, {}).data.settings.geminiApiKeys.size(), 0u);
}

TEST_F(StoreTest, AnotherWriterHoldingTheDatabaseGivesTheCloseOtherWindowSentence) {
  auto store = openStore();
  store->load(defaults(), {}, {});
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once instead of waiting for a first write, so the
  // store's save finds the database locked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(failureOf([&] { store->save(library(1), 1); }), kOtherWindowMessage);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Once the other writer is gone the same store saves again.
  EXPECT_EQ(store->save(library(1), 1).revision, 2);
}

TEST_F(StoreTest, UnchangedArticlesAreStoredOnce) {
  auto store = openStore();
  store->load(defaults(), {}, {});
  ProjectData data = library(50);
  // The saves are spaced so that each is the first of its minute. Within one shared minute the
  // middle snapshots would be dropped together with their article versions, and the count would
  // fall short of 56.
  clock_ += 60000;
  std::int64_t revision = store->save(data, 1).revision;
  for (int i = 0; i < 5; ++i) {
    clock_ += 60000;
    data.articles[7].content += "x";
    revision = store->save(data, revision).revision;
  }
  // 1 sample + 50 + 5 edits of one article.
  EXPECT_EQ(rawCount(dbFile(), "SELECT count(*) FROM article_versions"), 56);
  // Neither reordering the library nor restarting the store writes a version again.
  std::reverse(data.articles.begin(), data.articles.end());
  clock_ += 60000;
  revision = store->save(data, revision).revision;
  EXPECT_EQ(rawCount(dbFile(), "SELECT count(*) FROM article_versions"), 56);
  auto reopened = openStore();
  const LoadedProject loaded = reopened->load(defaults(), {}, {});
  // The reversed order comes back too, so the order belongs to the snapshot and not to the article
  // versions.
  EXPECT_EQ(loaded.data, data);
  reopened->save(loaded.data, loaded.revision);
  EXPECT_EQ(rawCount(dbFile(), "SELECT count(*) FROM article_versions"), 56);
}

TEST_F(StoreTest, AVersionRestoreBringsADeletedArticleBack) {
  auto store = openStore();
  store->load(defaults(), {}, {});
  ProjectData data = library(3);
  // Makes this save the first of its minute, so retention still keeps it once the next save has
  // replaced it as the newest.
  clock_ += 60000;
  const std::int64_t before = store->save(data, 1).revision;
  data.articles.erase(data.articles.begin() + 1);
  clock_ += 60000;
  store->save(data, before);
  const ProjectSnapshot old = store->snapshot(before);
  ASSERT_EQ(old.data.articles.size(), 3u);
  EXPECT_EQ(old.data.articles[1].id, "art-1");
}

}  // namespace
}  // namespace vellora::storage
