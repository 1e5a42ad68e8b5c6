// A plain harness beside bench_storage, with no benchmark library between the clock and the
// store. In rounds of 200 turns, each turn times one keystroke save of the store as the program
// makes it (one character more in one article, the save told which article changed), one
// smallest durable SQLite commit and one durable replacement of a row holding one article, in
// the same folder, in an order that turns; it prints each round's medians and the save's ratio to the smallest commit.
//
// Run from a Release build: durable_save_harness [rounds]   (VELLORA_BENCH_DIR picks the disk)
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_library.h"
#include "storage/sqlite_project_store.h"
#include "text/json.h"

namespace {

using namespace vellora;
using Clock = std::chrono::steady_clock;

constexpr int kPerRound = 200;
constexpr int kWarmUpTurns = 1200;  // past the first checkpoint of each WAL

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The medians of the three, timed in turn, one call of each at a time; the order turns from one
// turn to the next, since an fsync costs more right after another file's.
template <typename... F>
std::vector<double> interleavedMediansMs(int turns, F&&... each) {
  constexpr std::size_t n = sizeof...(each);
  const std::array<std::function<void(int)>, n> calls{std::function<void(int)>(each)...};
  std::vector<std::vector<double>> times(n);
  for (int i = 0; i < turns; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t k = (static_cast<std::size_t>(i) + j) % n;
      const auto start = Clock::now();
      calls[k](i);
      times[k].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  std::vector<double> medians;
  for (auto& t : times) medians.push_back(median(std::move(t)));
  return medians;
}

class RowReplacer {
 public:
  explicit RowReplacer(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open");
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO t VALUES(1, ?)", -1, &replace_, nullptr) != SQLITE_OK) {
      throw std::runtime_error("prepare");
    }
  }
  ~RowReplacer() {
    sqlite3_finalize(replace_);
    sqlite3_close(db_);
  }
  RowReplacer(const RowReplacer&) = delete;
  RowReplacer& operator=(const RowReplacer&) = delete;

  void commit(const std::string& value) {
    exec("BEGIN IMMEDIATE");
    sqlite3_bind_text64(replace_, 1, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (sqlite3_step(replace_) != SQLITE_DONE) throw std::runtime_error("replace");
    sqlite3_reset(replace_);
    exec("COMMIT");
  }

 private:
  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* replace_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  bench::TempDir dir;
  storage::ProjectData data = bench::bigLibrary();
  storage::SqliteProjectStore store(dir.path() / storage::kProjectDatabaseFileName);
  std::int64_t revision = store.load(data, {}, {}).revision;
  revision = store.save(data, revision).revision;  // the hint is trusted only after a save
  RowReplacer smallest(dir.path() / "smallest.sqlite3");
  RowReplacer article(dir.path() / "article.sqlite3");
  std::string articleJson = Json(data.articles.front()).dump();
  std::size_t which = 0;

  std::printf("%-6s %12s %16s %18s %10s\n", "round", "save (ms)", "smallest (ms)", "one article (ms)", "ratio");
  std::vector<double> ratios;
  for (int r = 0; r <= rounds; ++r) {
    // Round 0 is not shown: until SQLite first checkpoints a WAL, every commit makes the file
    // longer, and such a commit's fdatasync costs more than one that overwrites it.
    const std::vector<double> ms = interleavedMediansMs(
        r == 0 ? kWarmUpTurns : kPerRound,
        [&](int) {
          project::Article& a = data.articles[which++ % data.articles.size()];
          a.content += "a";
          revision =
              store.save(data, revision, storage::SaveKind::Change, std::unordered_set<std::string>{a.id}).revision;
        },
        [&](int i) { smallest.commit("one keystroke " + std::to_string(i % 2)); },
        [&](int i) {
          articleJson.back() = static_cast<char>('a' + i % 26);
          article.commit(articleJson);
        });
    if (r == 0) continue;
    const double save = ms[0], floor = ms[1], whole = ms[2];
    ratios.push_back(save / floor);
    std::printf("%-6d %12.3f %16.3f %18.3f %9.2fx\n", r, save, floor, whole, save / floor);
  }
  std::printf("median ratio, save / smallest commit: %.2fx\n", median(ratios));
}
