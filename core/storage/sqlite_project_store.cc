#include "storage/sqlite_project_store.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "project/json_values.h"
#include "storage/chunk_store.h"
#include "storage/legacy_first_start.h"
#include "storage/saved_article_cache.h"
#include "storage/snapshot_references.h"
#include "storage/snapshot_retention.h"
#include "storage/snapshot_schema.h"
#include "storage/sqlite_connection.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

using project::member;

// How long a call waits for another process's write before telling the user to close it.
constexpr std::chrono::milliseconds kBusyTimeout{2000};

double systemNowMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

bool isIntegral(const Json& j) {
  return j.is_number_integer() ||
         (j.is_number_float() && std::isfinite(j.get<double>()) && std::trunc(j.get<double>()) == j.get<double>());
}

// The sentence for an engine failure: a busy database and a full disk have their own.
const char* sentenceFor(int code, const char* otherwise) {
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return kOtherWindowMessage;
  if (code == SQLITE_FULL) return kDiskFullMessage;
  return otherwise;
}

// One stored snapshot row with what has been worked out about it. Rows never change except
// through scrubbing, which rewrites `record`; the cache below is keyed on both.
struct Row {
  std::int64_t revision = 0;
  std::string record;
  std::optional<std::vector<ContentHash>> chunks;  // nullopt: the chunk list is damaged
  std::optional<std::vector<ContentHash>> refs;    // its article versions, once every chunk read intact
  bool evaluated = false;
  bool usable = false;
  bool otherSchema = false;  // carries a schemaVersion that is not 1
  bool checkpoint = false;
  double savedAt = 0;
};

}  // namespace

class SqliteProjectStore::Impl {
 public:
  Impl(std::filesystem::path file, SqliteProjectStoreOptions options)
      : file_(std::move(file)), now_(options.now ? std::move(options.now) : systemNowMs) {
    if (sodium_init() < 0) throw UserError(kUnreadableDataMessage);
  }

  LoadedProject load(const ProjectData& defaults, const LegacyStorage& legacy, const BeforeFirstSave& hook) {
    hintable_ = false;  // the caller's changes now count from what is loaded, maybe an older snapshot
    std::optional<LoadedProject> stored = guarded(kUnreadableDataMessage, [&] { return loadStored(); });
    if (stored) return std::move(*stored);
    ProjectData first = firstStartData(defaults, legacy);
    if (hook) hook(first);
    const SnapshotInfo info = save(first, 0, SaveKind::Change, std::nullopt);
    return LoadedProject{std::move(first), info.revision, false};
  }

  SnapshotInfo save(const ProjectData& data, std::int64_t expected, SaveKind kind, const ChangedArticles& changed) {
    // Whatever happens below, only a successful save makes the next hint trustworthy.
    const std::unordered_set<std::string>* hint = changed && hintable_ ? &*changed : nullptr;
    hintable_ = false;
    // With the hint, the library has the ids of this store's last save in the same order, and
    // only the named articles may differ from what that save checked. Comparing every id would
    // cost as much as the rest of the save; the size and the named articles are checked.
    if (hint && hintFits(*hint, data.articles)) {
      project::validateSettings(data.settings);
      for (const auto& id : *hint) {
        if (const auto position = lastSaved_.positionOf(id)) project::validateArticle(data.articles[*position]);
      }
    } else {
      hint = nullptr;
      validateProjectData(data);
    }
    return guarded(kStorageEngineMessage, kWriteFailedMessage,
                   [&] { return writeSnapshot(data, expected, kind, hint); });
  }

  bool hintFits(const std::unordered_set<std::string>& hint, const std::vector<project::Article>& articles) const {
    if (lastSaved_.size() != articles.size()) return false;
    return std::all_of(hint.begin(), hint.end(), [&](const std::string& id) {
      const auto position = lastSaved_.positionOf(id);
      return !position || articles[*position].id == id;
    });
  }

  std::vector<SnapshotInfo> history() {
    return guarded(kUnreadableDataMessage, [&] {
      auto& db = connection();
      SqliteTransaction tx(db, SqliteTransaction::Mode::Read);
      std::vector<SnapshotInfo> out;
      for (Row* row : currentRows(db)) {
        if (evaluate(db, *row)) out.push_back(infoOf(*row));
      }
      std::reverse(out.begin(), out.end());
      return out;
    });
  }

  std::vector<HistoryEntry> historyWithChanges(std::size_t namedChanges) {
    return guarded(kUnreadableDataMessage, [&] {
      auto& db = connection();
      SqliteTransaction tx(db, SqliteTransaction::Mode::Read);
      std::vector<HistoryEntry> out;
      const Row* older = nullptr;
      for (Row* row : currentRows(db)) {
        if (!evaluate(db, *row)) continue;
        HistoryEntry entry{infoOf(*row), std::nullopt, 0};
        if (older) entry.changes = changesBetween(db, *older, *row, namedChanges, entry.changedCount);
        out.push_back(std::move(entry));
        older = row;
      }
      std::reverse(out.begin(), out.end());
      return out;
    });
  }

  ProjectSnapshot snapshot(std::int64_t revision) {
    return guarded(kUnreadableDataMessage, [&] {
      auto& db = connection();
      SqliteTransaction tx(db, SqliteTransaction::Mode::Read);
      for (Row* row : currentRows(db)) {
        if (row->revision == revision && evaluate(db, *row)) return snapshotOf(db, *row);
      }
      throw UserError(kUnreadableDataMessage);
    });
  }

  std::vector<RawSnapshot> recoveryData() {
    return guarded(kUnreadableDataMessage, [&] {
      auto& db = connection();
      SqliteTransaction tx(db, SqliteTransaction::Mode::Read);
      std::vector<RawSnapshot> out;
      for (Row* row : currentRows(db)) {
        RawSnapshot raw;
        raw.revision = row->revision;
        const Json record = parseJsonOrDiscarded(row->record);
        const Json* savedAt = member(record, "savedAt");
        raw.savedAt = savedAt && savedAt->is_number() ? *savedAt : Json();
        raw.articles = Json::array();
        // Whatever can still be read, damaged or not: the dump is the last resort.
        for (const auto& chunkHash : row->chunks.value_or(std::vector<ContentHash>{})) {
          const ChunkStore::Chunk* chunk = chunkStore_.readChunk(db, chunkHash);
          if (!chunk) continue;
          for (const auto& ref : chunk->versions) {
            Json article;
            if (const auto text = chunkStore_.readVersionText(db, ref)) {
              article = parseJsonOrDiscarded(*text);
              if (article.is_discarded()) article = Json();
            }
            raw.articles.push_back(std::move(article));
          }
        }
        out.push_back(std::move(raw));
      }
      return out;
    });
  }

  void scrubSecrets() {
    guarded(kScrubFailedMessage, [&] {
      auto& db = connection();
      // The old text must not linger in freed space or in the journal either.
      db.exec("PRAGMA secure_delete=ON");
      struct SecureDeleteOff {
        SqliteConnection& db;
        ~SecureDeleteOff() { sqlite3_exec(db.handle(), "PRAGMA secure_delete=OFF", nullptr, nullptr, nullptr); }
      } restore{db};
      SqliteTransaction tx(db, SqliteTransaction::Mode::Write);
      auto update = db.prepare("UPDATE snapshots SET record = ? WHERE revision = ?");
      for (Row* row : currentRows(db)) {
        Json record = parseJsonOrDiscarded(row->record);
        const Json* data = member(record, "data");
        if (!data || !member(*data, "settings") || !(*data)["settings"].is_object()) continue;
        record["data"]["settings"] = project::blankedSettingsJson(record["data"]["settings"]);
        const std::string text = record.dump();
        if (text == row->record) continue;
        update.bindText(1, text).bind(2, row->revision).run();
      }
      tx.commit();
      rowsCurrent_ = false;  // the cached records are the ones before the scrub
      // Best effort: a reader in another process can hold old frames until a later checkpoint.
      sqlite3_exec(db.handle(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
      return 0;
    });
  }

 private:
  // Runs a read, a save or the scrub and turns every failure into its sentence: a busy or full
  // database into its own, any other failure of SQLite into `sqliteFailed`, the rest into
  // `otherwise`.
  template <class F>
  auto guarded(const char* sqliteFailed, const char* otherwise, F&& f) -> decltype(f()) {
    try {
      return f();
    } catch (const UserError&) {
      throw;
    } catch (const SqliteError& e) {
      forgetConnectionAfter(e.code());
      throw UserError(sentenceFor(e.code(), sqliteFailed));
    } catch (const std::exception&) {
      throw UserError(otherwise);
    }
  }
  template <class F>
  auto guarded(const char* otherwise, F&& f) -> decltype(f()) {
    return guarded(otherwise, otherwise, std::forward<F>(f));
  }

  // A busy database or a full disk leaves the connection sound; anything else may mean it is
  // broken (file replaced, I/O error), so the next call opens afresh.
  void forgetConnectionAfter(int code) {
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_FULL) return;
    db_.reset();
    forgetCaches();
  }

  void forgetCaches() {
    hintable_ = false;
    rows_.clear();
    rowsCurrent_ = false;
    chunkStore_.forget();
    lastSaved_.clear();
    knownHighest_ = -1;
    seenDataVersion_.reset();
  }

  SqliteConnection& connection() {
    if (db_) return *db_;
    forgetCaches();
    db_ = openSnapshotDatabase(file_, kBusyTimeout);
    return *db_;
  }

  // Inside a transaction: whether another connection has committed since this one last looked.
  // What this connection remembers about the stored rows holds only while nobody else writes.
  void noticeOtherWriters(SqliteConnection& db) {
    auto& stmt = db.cached("PRAGMA data_version");
    const std::int64_t version = stmt.step() ? stmt.columnInt(0) : -1;
    stmt.reset();
    if (seenDataVersion_ == version) return;
    seenDataVersion_ = version;
    rowsCurrent_ = false;
    chunkStore_.otherWriterCommitted();
  }

  // Every stored row, ascending revision; cached rows are reused while their record is
  // unchanged.
  std::vector<Row*> currentRows(SqliteConnection& db) {
    noticeOtherWriters(db);
    auto& list = db.cached("SELECT revision, record FROM snapshots ORDER BY revision");
    std::map<std::int64_t, Row> fresh;
    while (list.step()) {
      const std::int64_t revision = list.columnInt(0);
      std::string record = list.columnText(1);
      auto cached = rows_.find(revision);
      if (cached != rows_.end() && cached->second.record == record) {
        fresh.emplace(revision, std::move(cached->second));
        continue;
      }
      Row row;
      row.revision = revision;
      row.record = std::move(record);
      fresh.emplace(revision, std::move(row));
    }
    auto& chunkList = db.cached("SELECT chunk_refs FROM snapshots WHERE revision = ?");
    for (auto& [revision, row] : fresh) {
      if (row.evaluated) continue;
      chunkList.bind(1, revision);
      if (chunkList.step()) row.chunks = splitHashes(chunkList.columnBlob(0));
      chunkList.reset();
    }
    rows_ = std::move(fresh);
    rowsCurrent_ = true;
    return cachedRows();
  }

  std::vector<Row*> cachedRows() {
    std::vector<Row*> out;
    out.reserve(rows_.size());
    for (auto& [revision, row] : rows_) out.push_back(&row);
    return out;
  }

  // Usable: an object with schemaVersion exactly 1, an integer revision, a finite savedAt, valid
  // settings and a valid article list (every referenced chunk and version present and intact).
  bool evaluate(SqliteConnection& db, Row& row) {
    if (row.evaluated) return row.usable;
    row.evaluated = true;
    row.usable = false;
    const Json record = parseJsonOrDiscarded(row.record);
    if (!record.is_object()) return false;
    const Json* schema = member(record, "schemaVersion");
    row.otherSchema = schema && !(schema->is_number() && schema->get<double>() == kSnapshotSchemaVersion);
    const Json* checkpoint = member(record, "checkpoint");
    row.checkpoint = checkpoint && checkpoint->is_boolean() && checkpoint->get<bool>();
    const Json* revision = member(record, "revision");
    const Json* savedAt = member(record, "savedAt");
    const Json* data = member(record, "data");
    if (!schema || row.otherSchema || !revision || !isIntegral(*revision) || !savedAt || !savedAt->is_number() ||
        !std::isfinite(savedAt->get<double>()) || !data || !data->is_object()) {
      return false;
    }
    row.savedAt = savedAt->get<double>();
    const Json* settings = member(*data, "settings");
    if (!settings || !project::isValidSettingsJson(*settings)) return false;
    if (row.chunks) row.refs = chunkStore_.versionsOf(db, *row.chunks);
    if (!row.refs) return false;
    std::unordered_set<std::string_view> ids;
    for (const auto& ref : *row.refs) {
      const std::string* id = chunkStore_.versionId(db, ref);
      if (!id || !ids.insert(*id).second) return false;
    }
    row.usable = true;
    return true;
  }

  // REQUIRES: both rows usable. Article versions are compared by hash, so only the changed
  // ones named are read.
  std::vector<ArticleChange> changesBetween(SqliteConnection& db, const Row& older, const Row& newer, std::size_t named,
                                            std::size_t& count) {
    std::unordered_map<std::string_view, const ContentHash*> olderById;
    for (const auto& ref : *older.refs) olderById.emplace(*chunkStore_.versionId(db, ref), &ref);
    std::vector<ArticleChange> changes;
    const auto note = [&](const ContentHash& version, const ContentHash* before, bool removed) {
      if (++count > named) return;
      ArticleChange change{*chunkStore_.readVersion(db, version), std::nullopt, removed};
      if (before) change.before = chunkStore_.readVersion(db, *before);
      changes.push_back(std::move(change));
    };
    std::unordered_set<std::string_view> present;
    for (const auto& ref : *newer.refs) {
      const std::string& id = *chunkStore_.versionId(db, ref);
      present.insert(id);
      const auto found = olderById.find(id);
      if (found == olderById.end()) {
        note(ref, nullptr, false);
      } else if (*found->second != ref) {
        note(ref, found->second, false);
      }
    }
    for (const auto& ref : *older.refs) {
      if (!present.count(*chunkStore_.versionId(db, ref))) note(ref, nullptr, true);
    }
    return changes;
  }

  static SnapshotInfo infoOf(const Row& row) {
    return SnapshotInfo{row.revision, row.savedAt, row.checkpoint, row.refs ? row.refs->size() : 0};
  }

  ProjectSnapshot snapshotOf(SqliteConnection& db, const Row& row) {
    ProjectSnapshot snap;
    snap.revision = row.revision;
    snap.savedAt = row.savedAt;
    snap.checkpoint = row.checkpoint;
    const Json record = Json::parse(row.record);
    snap.data.settings = record["data"]["settings"].get<project::AppSettings>();
    snap.data.articles.reserve(row.refs->size());
    for (const auto& ref : *row.refs) {
      std::optional<project::Article> article = chunkStore_.readVersion(db, ref);
      if (!article) throw UserError(kUnreadableDataMessage);
      snap.data.articles.push_back(std::move(*article));
    }
    return snap;
  }

  std::optional<LoadedProject> loadStored() {
    auto& db = connection();
    SqliteTransaction tx(db, SqliteTransaction::Mode::Read);
    const std::vector<Row*> rows = currentRows(db);
    if (rows.empty()) return std::nullopt;
    Row& newest = *rows.back();
    evaluate(db, newest);
    if (newest.otherSchema) throw UserError(kNewerVersionMessage);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      if (!evaluate(db, **it)) continue;
      ProjectSnapshot snap = snapshotOf(db, **it);
      rememberSaved(snap.data.articles, *(*it)->refs);
      knownHighest_ = newest.revision;
      return LoadedProject{std::move(snap.data), newest.revision, *it != &newest};
    }
    throw UserError(kUnreadableDataMessage);
  }

  // Articles whose JSON as this program writes it is already stored under the given hash, so
  // the next save need not write them again.
  void rememberSaved(const std::vector<project::Article>& articles, const std::vector<ContentHash>& refs) {
    std::vector<std::optional<ContentHash>> hashes;
    hashes.reserve(articles.size());
    for (std::size_t i = 0; i < articles.size(); ++i) {
      const bool same = hashContent(writeJson(Json(articles[i]))) == refs[i];
      hashes.push_back(same ? std::optional(refs[i]) : std::nullopt);
    }
    lastSaved_.assign(articles, hashes);
  }

  // What a save starts from, judged inside its transaction before anything is written, so that
  // the caches only ever reflect committed data.
  struct Prior {
    std::vector<RetentionEntry> retention;                          // every stored snapshot
    std::vector<const std::vector<ContentHash>*> storedChunkLists;  // for the reference counts
    // With a hint that still holds: the newest snapshot, which the save edits, and the hint.
    const Row* last = nullptr;
    const std::unordered_set<std::string>* changed = nullptr;
  };

  // What the save wrote, until it is committed.
  struct Written {
    std::int64_t revision = 0;
    std::string record;
    double savedAt = 0;
    bool checkpoint = false;
    std::vector<ContentHash> refs;  // each article's version, in library order
    std::vector<ContentHash> chunks;
    // Editing `last`: the only positions that may have changed.
    std::optional<std::vector<std::size_t>> edited;
  };

  // `hint`: non-null only when this connection's previous call was its successful save of the
  // caller's last saved data with the same ids in the same order, so an article outside it is
  // that save's version.
  SnapshotInfo writeSnapshot(const ProjectData& data, std::int64_t expected, SaveKind kind,
                             const std::unordered_set<std::string>* hint) {
    const double savedAt = now_();
    auto& db = connection();
    SqliteTransaction tx(db, SqliteTransaction::Mode::Write);
    Prior prior = checkRevision(db, expected, hint, data.articles.size());
    Written written = write(db, data, prior, expected + 1, kind, savedAt);
    const std::vector<std::int64_t> retired = retireOldRevisions(db, std::move(prior.retention));
    try {
      tx.commit();
    } catch (const SqliteError& e) {
      throw UserError(sentenceFor(e.code(), kSaveAbortedMessage));
    }
    return recordCommitted(data, std::move(written), retired);
  }

  // The newest stored revision must be the one the caller expects. What this connection
  // believes is stored holds only while nobody else has written.
  Prior checkRevision(SqliteConnection& db, std::int64_t expected, const std::unordered_set<std::string>* hint,
                      std::size_t articleCount) {
    noticeOtherWriters(db);
    const std::vector<Row*> rows = rowsCurrent_ ? cachedRows() : currentRows(db);
    const std::int64_t highest = rows.empty() ? 0 : rows.back()->revision;
    if (highest != expected) throw UserError(kRevisionConflictMessage);
    if (highest != knownHighest_) {
      lastSaved_.clear();
      hint = nullptr;
    }
    Prior prior;
    for (Row* row : rows) {
      const bool usable = evaluate(db, *row);
      prior.retention.push_back({row->revision, usable, row->savedAt, row->checkpoint});
      if (row->chunks) prior.storedChunkLists.push_back(&*row->chunks);
    }
    const Row* last = hint && !rows.empty() ? rows.back() : nullptr;
    if (last && last->refs && last->chunks && last->refs->size() == articleCount) {
      prior.last = last;
      prior.changed = hint;
    }
    return prior;
  }

  // Stores the article versions and chunks not stored yet and the snapshot row, and counts the
  // new snapshot's references.
  Written write(SqliteConnection& db, const ProjectData& data, const Prior& prior, std::int64_t revision, SaveKind kind,
                double savedAt) {
    chunkStore_.beginWrite(db, prior.storedChunkLists);
    Written out;
    out.revision = revision;
    out.savedAt = savedAt;
    out.checkpoint = kind == SaveKind::Checkpoint;
    if (prior.last) {
      out.refs = *prior.last->refs;
      out.chunks = *prior.last->chunks;
      out.edited.emplace();
      std::set<std::size_t> touched;  // chunks
      for (const auto& id : *prior.changed) {
        const std::optional<std::size_t> position = lastSaved_.positionOf(id);
        if (!position) continue;  // no longer in the library
        const std::size_t i = *position;
        out.edited->push_back(i);
        const ContentHash version = storeVersion(db, data.articles[i], i);
        if (version != out.refs[i]) touched.insert(chunkOf(i));
        out.refs[i] = version;
      }
      for (std::size_t j : touched) out.chunks[j] = hashContent(chunkBytes(out.refs, j));
    } else {
      out.refs.reserve(data.articles.size());
      for (std::size_t i = 0; i < data.articles.size(); ++i) out.refs.push_back(storeVersion(db, data.articles[i], i));
      out.chunks = chunkHashes(out.refs);
    }
    chunkStore_.writeChunks(db, out.refs, out.chunks);

    Json record = Json::object();
    record["schemaVersion"] = kSnapshotSchemaVersion;
    record["revision"] = out.revision;
    record["savedAt"] = project::jsonNumber(out.savedAt);
    record["checkpoint"] = out.checkpoint;
    record["data"] = {{"settings", Json(project::blanked(data.settings))}};
    out.record = record.dump();
    const std::string chunkList = joinHashes(out.chunks);
    db.cached("INSERT INTO snapshots(revision, record, chunk_refs) VALUES(?, ?, ?)")
        .bind(1, out.revision)
        .bindText(2, out.record)
        .bindBlob(3, chunkList.data(), chunkList.size())
        .run();
    // Counted before any removal, so what the new snapshot shares with a deleted one stays.
    chunkStore_.addSnapshot(db, out.chunks);
    return out;
  }

  // The version of the article at `position`: the one last saved there when it is unchanged,
  // else written now.
  ContentHash storeVersion(SqliteConnection& db, const project::Article& article, std::size_t position) {
    if (const auto stored = lastSaved_.find(position, article)) return *stored;
    return chunkStore_.writeVersion(db, article);
  }

  // Deletes the snapshots retention lets go, with what only they reached; returns their
  // revisions.
  std::vector<std::int64_t> retireOldRevisions(SqliteConnection& db, std::vector<RetentionEntry> stored) {
    std::vector<std::int64_t> retired = revisionsToDelete(std::move(stored));
    auto& deleteRow = db.cached("DELETE FROM snapshots WHERE revision = ?");
    for (std::int64_t r : retired) {
      deleteRow.bind(1, r).run();
      chunkStore_.removeSnapshot(db, *rows_.at(r).chunks);
    }
    return retired;
  }

  // After the commit: the caches take in what the save stored and removed, and the next
  // save's hint may be trusted.
  SnapshotInfo recordCommitted(const ProjectData& data, Written written, const std::vector<std::int64_t>& retired) {
    chunkStore_.committed();
    for (std::int64_t r : retired) rows_.erase(r);
    Row& row = rows_[written.revision];
    row = Row{written.revision,
              std::move(written.record),
              std::move(written.chunks),
              std::move(written.refs),
              true,
              true,
              false,
              written.checkpoint,
              written.savedAt};
    if (written.edited) {
      lastSaved_.updateAt(*written.edited, data.articles, *row.refs);
    } else {
      lastSaved_.update(data.articles, *row.refs);
    }
    knownHighest_ = row.revision;
    hintable_ = true;
    return infoOf(row);
  }

  std::filesystem::path file_;
  std::function<double()> now_;
  std::unique_ptr<SqliteConnection> db_;
  std::map<std::int64_t, Row> rows_;
  bool rowsCurrent_ = false;  // rows_ is every stored row, as stored
  ChunkStore chunkStore_;
  SavedArticleCache lastSaved_;
  std::int64_t knownHighest_ = -1;
  std::optional<std::int64_t> seenDataVersion_;
  bool hintable_ = false;  // the last call was a successful save
};

SqliteProjectStore::SqliteProjectStore(std::filesystem::path databaseFile, SqliteProjectStoreOptions options)
    : impl_(std::make_unique<Impl>(std::move(databaseFile), std::move(options))) {}

SqliteProjectStore::~SqliteProjectStore() = default;

LoadedProject SqliteProjectStore::load(const ProjectData& defaults, const LegacyStorage& legacy,
                                       const BeforeFirstSave& beforeFirstSave) {
  std::lock_guard lock(mutex_);
  return impl_->load(defaults, legacy, beforeFirstSave);
}

SnapshotInfo SqliteProjectStore::save(const ProjectData& data, std::int64_t expectedRevision, SaveKind kind,
                                      const ChangedArticles& changed) {
  std::lock_guard lock(mutex_);
  return impl_->save(data, expectedRevision, kind, changed);
}

std::vector<HistoryEntry> SqliteProjectStore::historyWithChanges(std::size_t namedChanges) {
  std::lock_guard lock(mutex_);
  return impl_->historyWithChanges(namedChanges);
}

std::vector<SnapshotInfo> SqliteProjectStore::history() {
  std::lock_guard lock(mutex_);
  return impl_->history();
}

ProjectSnapshot SqliteProjectStore::snapshot(std::int64_t revision) {
  std::lock_guard lock(mutex_);
  return impl_->snapshot(revision);
}

std::vector<RawSnapshot> SqliteProjectStore::recoveryData() {
  std::lock_guard lock(mutex_);
  return impl_->recoveryData();
}

void SqliteProjectStore::scrubSecrets() {
  std::lock_guard lock(mutex_);
  impl_->scrubSecrets();
}

}  // namespace vellora::storage
