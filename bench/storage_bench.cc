// Cost of one keystroke's durable save on a large library, side by side:
//  - SqliteProjectStore (article versions kept once, snapshots refer to them in chunks), both
//    comparing every article and told which article changed (as the save loop tells it);
//  - the plain full-copy layout (every snapshot holds the whole library as one JSON record,
//    same SQLite durability, same revision check and retention);
//  - the same keystroke as the program makes it: ProjectSaveLoop::updateArticle, then waiting
//    until its save (vault section, then snapshot) is on disk;
//  - one fsync of a small write in the same folder, the floor any durable save pays, and the
//    smallest durable SQLite transaction, the floor of any save through SQLite, and the same
//    transaction replacing one whole article, the floor of a store that keeps versions whole;
// And the database size after 1,000 saves, against the size of the library's JSON.
//
// Run from a Release build: bench_storage --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "bench_library.h"
#include "storage/project_save_loop.h"
#include "storage/snapshot_retention.h"
#include "storage/sqlite_project_store.h"
#include "vault/credential_store.h"
#include "vault/memory_vault_backend.h"

namespace {

using namespace vellora;
using namespace vellora::storage;
using vellora::project::Article;

using bench::bigLibrary;
using bench::kArticles;
using bench::TempDir;

const ProjectData& library() {
  static const ProjectData data = bigLibrary();
  return data;
}

std::size_t libraryJsonBytes() { return Json(library()).dump().size(); }

std::uintmax_t sizeOnDisk(const std::filesystem::path& db) {
  std::uintmax_t total = 0;
  for (const char* suffix : {"", "-wal"}) {
    const std::filesystem::path f(db.string() + suffix);
    if (std::filesystem::exists(f)) total += std::filesystem::file_size(f);
  }
  return total;
}

// The layout the store would have without content addressing: one full JSON copy per
// snapshot. Usability and the retention facts are kept in columns so that retention does not
// re-read the copies (generous to this layout).
class FullCopyStore {
 public:
  explicit FullCopyStore(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open");
    sqlite3_busy_timeout(db_, 2000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec(
        "CREATE TABLE IF NOT EXISTS snapshots(revision INTEGER PRIMARY KEY, saved_at REAL, checkpoint INTEGER, "
        "record TEXT)");
  }
  ~FullCopyStore() { sqlite3_close(db_); }

  std::int64_t save(const ProjectData& data, std::int64_t expected, double savedAt) {
    validateProjectData(data);
    Json record = {{"schemaVersion", 1}, {"revision", expected + 1}, {"savedAt", savedAt}, {"checkpoint", false}};
    ProjectData copy = data;
    copy.settings = blanked(copy.settings);
    record["data"] = copy;
    const std::string text = record.dump();
    exec("BEGIN IMMEDIATE");
    std::vector<RetentionEntry> prior;
    sqlite3_stmt* list = prepare("SELECT revision, saved_at, checkpoint FROM snapshots ORDER BY revision");
    while (sqlite3_step(list) == SQLITE_ROW) {
      prior.push_back(
          {sqlite3_column_int64(list, 0), true, sqlite3_column_double(list, 1), sqlite3_column_int(list, 2) != 0});
    }
    sqlite3_finalize(list);
    const std::int64_t highest = prior.empty() ? 0 : prior.back().revision;
    if (highest != expected) {
      exec("ROLLBACK");
      throw std::runtime_error("conflict");
    }
    sqlite3_stmt* insert = prepare("INSERT INTO snapshots VALUES(?, ?, 0, ?)");
    sqlite3_bind_int64(insert, 1, expected + 1);
    sqlite3_bind_double(insert, 2, savedAt);
    sqlite3_bind_text64(insert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    for (std::int64_t r : revisionsToDelete(prior)) {
      exec("DELETE FROM snapshots WHERE revision = " + std::to_string(r));
    }
    exec("COMMIT");
    return expected + 1;
  }

 private:
  void exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    return stmt;
  }
  sqlite3* db_ = nullptr;
};

double nowMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// One keystroke: one character more in one article, then the save. Returns the article's id.
const std::string& type(ProjectData& data, std::size_t& which) {
  Article& article = data.articles[which % data.articles.size()];
  article.content += "a";
  ++which;
  return article.id;
}

void BM_KeystrokeSave_ContentAddressed(benchmark::State& state) {
  TempDir dir;
  SqliteProjectStore store(dir.path() / kProjectDatabaseFileName);
  ProjectData data = library();
  std::int64_t revision = store.load(data, {}, {}).revision;
  std::size_t which = 0;
  for (auto _ : state) {
    type(data, which);
    revision = store.save(data, revision).revision;
  }
  state.counters["library_MB"] = static_cast<double>(libraryJsonBytes()) / 1e6;
}
BENCHMARK(BM_KeystrokeSave_ContentAddressed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// By library size (the first N articles of the library): the cost should not depend on it.
void BM_KeystrokeSave_ContentAddressedHinted(benchmark::State& state) {
  TempDir dir;
  SqliteProjectStore store(dir.path() / kProjectDatabaseFileName);
  ProjectData data = library();
  data.articles.resize(static_cast<std::size_t>(state.range(0)));
  std::int64_t revision = store.load(data, {}, {}).revision;
  revision = store.save(data, revision).revision;  // the hint is trusted only after a save
  std::size_t which = 0;
  for (auto _ : state) {
    const std::string& id = type(data, which);
    revision = store.save(data, revision, SaveKind::Change, std::unordered_set<std::string>{id}).revision;
  }
}
BENCHMARK(BM_KeystrokeSave_ContentAddressedHinted)
    ->Arg(10)
    ->Arg(kArticles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

void BM_KeystrokeSave_ThroughSaveLoop(benchmark::State& state) {
  TempDir dir;
  auto store = std::make_shared<SqliteProjectStore>(dir.path() / kProjectDatabaseFileName);
  auto vault = std::make_shared<vault::CredentialStore>(std::make_shared<vault::MemoryVaultBackend>());
  vault->initialize();
  const LoadedProject loaded = store->load(library(), {}, {});
  ProjectSaveLoop::Writers writers{
      [vault](const Json& section) { vault->save("gemini", section).get(); },
      [store](const ProjectData& data, std::uint64_t expected, bool checkpoint, const ChangedArticles& changed) {
        return static_cast<std::uint64_t>(store
                                              ->save(data, static_cast<std::int64_t>(expected),
                                                     checkpoint ? SaveKind::Checkpoint : SaveKind::Change, changed)
                                              .revision);
      }};
  ProjectSaveLoop loop(loaded.data, static_cast<std::uint64_t>(loaded.revision), writers);
  loop.retry().get();
  std::size_t which = 0;
  for (auto _ : state) {
    const Article& article = loaded.data.articles[which++ % loaded.data.articles.size()];
    loop.updateArticle(article.id, {{"content", article.content + std::to_string(which)}});
    loop.retry().get();  // settles once the save the edit queued is on disk
  }
}
BENCHMARK(BM_KeystrokeSave_ThroughSaveLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_KeystrokeSave_FullCopy(benchmark::State& state) {
  TempDir dir;
  FullCopyStore store(dir.path() / "full-copy.sqlite3");
  ProjectData data = library();
  std::int64_t revision = store.save(data, 0, nowMs());
  std::size_t which = 0;
  for (auto _ : state) {
    type(data, which);
    revision = store.save(data, revision, nowMs());
  }
}
BENCHMARK(BM_KeystrokeSave_FullCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_OneFsync(benchmark::State& state) {
  TempDir dir;
  const int fd = ::open((dir.path() / "probe").c_str(), O_RDWR | O_CREAT, 0600);
  const std::string block(4096, 'x');
  for (auto _ : state) {
    if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
    }
  }
  ::close(fd);
}
BENCHMARK(BM_OneFsync)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// One durable SQLite transaction replacing one row with `value`, with the store's settings (WAL,
// synchronous=FULL, BEGIN IMMEDIATE); the value changes by one character each time.
void durableCommits(benchmark::State& state, std::string value) {
  TempDir dir;
  sqlite3* db = nullptr;
  if (sqlite3_open((dir.path() / "floor.sqlite3").c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
  const auto exec = [&](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError(sql);
  };
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=FULL");
  exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
  sqlite3_stmt* replace = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES(1, ?)", -1, &replace, nullptr);
  std::size_t n = 0;
  for (auto _ : state) {
    value.back() = static_cast<char>('a' + n++ % 26);
    exec("BEGIN IMMEDIATE");
    sqlite3_bind_text64(replace, 1, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (sqlite3_step(replace) != SQLITE_DONE) state.SkipWithError("replace");
    sqlite3_reset(replace);
    exec("COMMIT");
  }
  sqlite3_finalize(replace);
  sqlite3_close(db);
}

// The least a durable SQLite save can cost here: one small row.
void BM_SmallestDurableSqliteCommit(benchmark::State& state) { durableCommits(state, "one keystroke"); }
BENCHMARK(BM_SmallestDurableSqliteCommit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The least a store that keeps each article version whole can pay for a keystroke: the row
// holding the changed article's JSON (about 12 KB here) replaced durably.
void BM_DurableSqliteCommitOfOneArticle(benchmark::State& state) {
  durableCommits(state, Json(library().articles.front()).dump());
}
BENCHMARK(BM_DurableSqliteCommitOfOneArticle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// 1,000 saves, each in a new minute so that retention keeps its full twenty older snapshots
// (the most a library can cost), each changing a different article.
void BM_DatabaseSizeAfter1000Saves(benchmark::State& state) {
  for (auto _ : state) {
    TempDir dir;
    double clock = 1734567890000;
    const auto file = dir.path() / kProjectDatabaseFileName;
    SqliteProjectStore store(file, SqliteProjectStoreOptions{[&] { return clock += 60000; }});
    ProjectData data = library();
    std::int64_t revision = store.load(data, {}, {}).revision;
    std::size_t which = 0;
    for (int i = 0; i < 1000; ++i) {
      type(data, which);
      revision = store.save(data, revision).revision;
    }
    const double bytes = static_cast<double>(sizeOnDisk(file));
    state.counters["db_MB"] = bytes / 1e6;
    state.counters["library_MB"] = static_cast<double>(libraryJsonBytes()) / 1e6;
    state.counters["db_over_library"] = bytes / static_cast<double>(libraryJsonBytes());
  }
}
BENCHMARK(BM_DatabaseSizeAfter1000Saves)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The full-copy layout's size once retention is full (21 minutes of saves).
void BM_DatabaseSizeFullCopyAfter30Saves(benchmark::State& state) {
  for (auto _ : state) {
    TempDir dir;
    double clock = 1734567890000;
    const auto file = dir.path() / "full-copy.sqlite3";
    FullCopyStore store(file);
    ProjectData data = library();
    std::int64_t revision = 0;
    std::size_t which = 0;
    for (int i = 0; i < 30; ++i) {
      type(data, which);
      revision = store.save(data, revision, clock += 60000);
    }
    const double bytes = static_cast<double>(sizeOnDisk(file));
    state.counters["db_MB"] = bytes / 1e6;
    state.counters["db_over_library"] = bytes / static_cast<double>(libraryJsonBytes());
  }
}
BENCHMARK(BM_DatabaseSizeFullCopyAfter30Saves)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
