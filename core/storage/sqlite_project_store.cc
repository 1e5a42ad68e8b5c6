#include "storage/sqlite_project_store.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "project/json_values.h"
#include "storage/saved_article_cache.h"
#include "storage/snapshot_references.h"
#include "storage/snapshot_retention.h"
#include "storage/sqlite_connection.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

// How long a call waits for another process's write before telling the user to close it.
constexpr std::chrono::milliseconds kBusyTimeout{2000};
// PRAGMA user_version of this layout; a higher one was written by a newer program.
// 1: a snapshot listed every article version itself. 2: it lists chunks of them.
constexpr std::int64_t kLayoutVersion = 2;
constexpr const char* kLegacySettingsModel = "gemini-3.8-flash-lite";

using HashSet = std::unordered_set<ContentHash, ContentHashHasher>;

double systemNowMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

bool isIntegral(const Json& j) {
  return j.is_number_integer() ||
         (j.is_number_float() && std::isfinite(j.get<double>()) && std::trunc(j.get<double>()) == j.get<double>());
}

const Json* member(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// The sentence for an engine failure: a busy database and a full disk have their own.
const char* sentenceFor(int code, const char* otherwise) {
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return kOtherWindowMessage;
  if (code == SQLITE_FULL) return kDiskFullMessage;
  return otherwise;
}

// Content-addressed rows: looked up by hash, stored in rowid order so that the large bodies
// stay out of the hash index.
constexpr const char* kCreateChunksTable =
    "CREATE TABLE article_chunks(id INTEGER PRIMARY KEY, hash BLOB NOT NULL UNIQUE, article_refs BLOB NOT NULL)";
constexpr const char* kCreateVersionsTable =
    "CREATE TABLE article_versions(id INTEGER PRIMARY KEY, hash BLOB NOT NULL UNIQUE, body TEXT NOT NULL)";

// Content-addressed rows are written with their key; an existing row under the key is only
// rewritten when its bytes differ (it was damaged), so a save also repairs what it refers to.
constexpr const char* kUpsertVersion =
    "INSERT INTO article_versions(hash, body) VALUES(?, ?) "
    "ON CONFLICT(hash) DO UPDATE SET body = excluded.body WHERE body IS NOT excluded.body";
constexpr const char* kUpsertChunk =
    "INSERT INTO article_chunks(hash, article_refs) VALUES(?, ?) "
    "ON CONFLICT(hash) DO UPDATE SET article_refs = excluded.article_refs "
    "WHERE article_refs IS NOT excluded.article_refs";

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

// A stored chunk as read: the versions it lists, and whether its bytes match its key.
struct Chunk {
  std::vector<ContentHash> versions;
  bool intact = false;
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
    try {
      return writeSnapshot(data, expected, kind, hint);
    } catch (const UserError&) {
      throw;
    } catch (const SqliteError& e) {
      forgetConnectionAfter(e.code());
      throw UserError(sentenceFor(e.code(), kStorageEngineMessage));
    } catch (const std::exception&) {
      throw UserError(kWriteFailedMessage);
    }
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
      auto body = db.prepare("SELECT body FROM article_versions WHERE hash = ?");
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
          const Chunk* chunk = readChunk(db, chunkHash);
          if (!chunk) continue;
          for (const auto& ref : chunk->versions) {
            body.bindBlob(1, ref.data(), ref.size());
            Json article;
            if (body.step()) {
              article = parseJsonOrDiscarded(body.columnText(0));
              if (article.is_discarded()) article = Json();
            }
            body.reset();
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
  // Runs a read or the scrub and turns every failure into its sentence.
  template <class F>
  auto guarded(const char* otherwise, F&& f) -> decltype(f()) {
    try {
      return f();
    } catch (const UserError&) {
      throw;
    } catch (const SqliteError& e) {
      forgetConnectionAfter(e.code());
      throw UserError(sentenceFor(e.code(), otherwise));
    } catch (const std::exception&) {
      throw UserError(otherwise);
    }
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
    chunks_.clear();
    versionIds_.clear();
    lastSaved_.clear();
    forgetCounts();
    knownHighest_ = -1;
    seenDataVersion_.reset();
  }

  void forgetCounts() {
    counts_.clear();
    countsCurrent_ = false;
  }

  SqliteConnection& connection() {
    if (db_) return *db_;
    forgetCaches();
    auto db = std::make_unique<SqliteConnection>(file_, kBusyTimeout);
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=FULL");
    if (layoutVersion(*db) < kLayoutVersion) {
      SqliteTransaction tx(*db, SqliteTransaction::Mode::Write);
      const std::int64_t found = layoutVersion(*db);  // another process may have got there first
      if (found == 0) createLayout(*db);
      if (found == 1) upgradeFromListedVersions(*db);
      tx.commit();
    }
    if (layoutVersion(*db) > kLayoutVersion) throw UserError(kNewerVersionMessage);
    db_ = std::move(db);
    return *db_;
  }

  static std::int64_t layoutVersion(SqliteConnection& db) {
    auto stmt = db.prepare("PRAGMA user_version");
    return stmt.step() ? stmt.columnInt(0) : 0;
  }

  static void createLayout(SqliteConnection& db) {
    db.exec("CREATE TABLE snapshots(revision INTEGER PRIMARY KEY, record TEXT NOT NULL, chunk_refs BLOB NOT NULL)");
    db.exec(kCreateChunksTable);
    db.exec(kCreateVersionsTable);
    db.exec("PRAGMA user_version=2");
  }

  // Layout 1 kept each snapshot's whole list of article versions in its row, and the versions
  // in a table keyed by hash alone. The lists are cut into chunks (a list of the wrong length
  // stays as it is, as damaged as it was) and the versions move to the table of this layout.
  static void upgradeFromListedVersions(SqliteConnection& db) {
    db.exec("ALTER TABLE snapshots RENAME COLUMN article_refs TO chunk_refs");
    db.exec("ALTER TABLE article_versions RENAME TO versions_of_layout_1");
    db.exec(kCreateChunksTable);
    db.exec(kCreateVersionsTable);
    db.exec("INSERT INTO article_versions(hash, body) SELECT hash, body FROM versions_of_layout_1");
    db.exec("DROP TABLE versions_of_layout_1");
    std::vector<std::pair<std::int64_t, std::vector<ContentHash>>> lists;
    auto select = db.prepare("SELECT revision, chunk_refs FROM snapshots");
    while (select.step()) {
      if (auto refs = splitHashes(select.columnBlob(1))) lists.emplace_back(select.columnInt(0), std::move(*refs));
    }
    auto insertChunk = db.prepare(kUpsertChunk);
    auto update = db.prepare("UPDATE snapshots SET chunk_refs = ? WHERE revision = ?");
    for (const auto& [revision, refs] : lists) {
      const std::vector<ContentHash> chunks = chunkHashes(refs);
      for (std::size_t j = 0; j < chunks.size(); ++j) {
        const std::string blob = chunkBytes(refs, j);
        insertChunk.bindBlob(1, chunks[j].data(), chunks[j].size()).bindBlob(2, blob.data(), blob.size()).run();
      }
      const std::string list = joinHashes(chunks);
      update.bindBlob(1, list.data(), list.size()).bind(2, revision).run();
    }
    db.exec("PRAGMA user_version=2");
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
    forgetCounts();
    chunks_.clear();  // the other writer may have deleted or repaired some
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

  // A stored chunk that parses, intact or not; nullptr when it is missing or unreadable.
  const Chunk* readChunk(SqliteConnection& db, const ContentHash& hash) {
    if (const auto it = chunks_.find(hash); it != chunks_.end()) return &it->second;
    auto& stmt = db.cached("SELECT article_refs FROM article_chunks WHERE hash = ?");
    stmt.bindBlob(1, hash.data(), hash.size());
    if (!stmt.step()) return nullptr;
    const std::string blob = stmt.columnBlob(0);
    stmt.reset();
    std::optional<std::vector<ContentHash>> versions = splitHashes(blob);
    if (!versions) return nullptr;
    Chunk chunk{std::move(*versions), hashContent(blob) == hash && !blob.empty()};
    return &chunks_.emplace(hash, std::move(chunk)).first->second;
  }

  // The article versions of a row, in order, when its chunk list and every chunk are intact.
  std::optional<std::vector<ContentHash>> resolveRefs(SqliteConnection& db, const Row& row) {
    if (!row.chunks) return std::nullopt;
    std::vector<ContentHash> refs;
    for (const auto& hash : *row.chunks) {
      const Chunk* chunk = readChunk(db, hash);
      if (!chunk || !chunk->intact) return std::nullopt;
      refs.insert(refs.end(), chunk->versions.begin(), chunk->versions.end());
    }
    return refs;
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
    if (!schema || row.otherSchema || !revision || !isIntegral(*revision) || !savedAt ||
        !savedAt->is_number() || !std::isfinite(savedAt->get<double>()) || !data || !data->is_object()) {
      return false;
    }
    row.savedAt = savedAt->get<double>();
    const Json* settings = member(*data, "settings");
    if (!settings || !project::isValidSettingsJson(*settings)) return false;
    row.refs = resolveRefs(db, row);
    if (!row.refs) return false;
    std::unordered_set<std::string_view> ids;
    for (const auto& ref : *row.refs) {
      const std::string* id = versionId(db, ref);
      if (!id || !ids.insert(*id).second) return false;
    }
    row.usable = true;
    return true;
  }

  // The id of an intact, valid stored article version, or nullptr.
  const std::string* versionId(SqliteConnection& db, const ContentHash& hash) {
    if (auto it = versionIds_.find(hash); it != versionIds_.end()) return &it->second;
    const std::optional<project::Article> article = readVersion(db, hash);
    if (!article) return nullptr;
    return &versionIds_.emplace(hash, article->id).first->second;
  }

  std::optional<project::Article> readVersion(SqliteConnection& db, const ContentHash& hash) {
    auto& stmt = db.cached("SELECT body FROM article_versions WHERE hash = ?");
    stmt.bindBlob(1, hash.data(), hash.size());
    if (!stmt.step()) return std::nullopt;
    const std::string body = stmt.columnText(0);
    stmt.reset();
    if (hashContent(body) != hash) return std::nullopt;  // damaged on disk
    const Json j = parseJsonOrDiscarded(body);
    try {
      return j.get<project::Article>();
    } catch (const UserError&) {
      return std::nullopt;
    }
  }

  // REQUIRES: both rows usable. Article versions are compared by hash, so only the changed
  // ones named are read.
  std::vector<ArticleChange> changesBetween(SqliteConnection& db, const Row& older, const Row& newer,
                                            std::size_t named, std::size_t& count) {
    std::unordered_map<std::string_view, const ContentHash*> olderById;
    for (const auto& ref : *older.refs) olderById.emplace(*versionId(db, ref), &ref);
    std::vector<ArticleChange> changes;
    const auto note = [&](const ContentHash& version, const ContentHash* before, bool removed) {
      if (++count > named) return;
      ArticleChange change{*readVersion(db, version), std::nullopt, removed};
      if (before) change.before = readVersion(db, *before);
      changes.push_back(std::move(change));
    };
    std::unordered_set<std::string_view> present;
    for (const auto& ref : *newer.refs) {
      const std::string& id = *versionId(db, ref);
      present.insert(id);
      const auto found = olderById.find(id);
      if (found == olderById.end()) {
        note(ref, nullptr, false);
      } else if (*found->second != ref) {
        note(ref, found->second, false);
      }
    }
    for (const auto& ref : *older.refs) {
      if (!present.count(*versionId(db, ref))) note(ref, nullptr, true);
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
      std::optional<project::Article> article = readVersion(db, ref);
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
      const bool same = hashContent(Json(articles[i]).dump()) == refs[i];
      hashes.push_back(same ? std::optional(refs[i]) : std::nullopt);
    }
    lastSaved_.assign(articles, hashes);
  }

  static Json parseLegacy(const std::string& text) {
    try {
      return parseJson(text);
    } catch (const Json::exception&) {  // a syntax error, or a number too large to read
      throw UserError(kLegacyFormatMessage);
    }
  }

  static ProjectData firstStartData(const ProjectData& defaults, const LegacyStorage& legacy) {
    ProjectData data;
    data.articles = legacy.articles ? project::articleListFromJson(parseLegacy(*legacy.articles)) : defaults.articles;
    Json stored = Json::object();
    if (legacy.settings) {
      stored = parseLegacy(*legacy.settings);
      if (!stored.is_object()) throw UserError(kUnreadableDataMessage);
    }
    Json settings = defaults.settings;
    for (auto it = stored.begin(); it != stored.end(); ++it) settings[it.key()] = it.value();
    if (!stored.contains("geminiApiKeys")) {
      const Json* key = member(stored, "geminiApiKey");
      const bool hasKey = key && !(key->is_string() && key->get_ref<const std::string&>().empty());
      settings["geminiApiKeys"] = hasKey ? Json::array({*key}) : Json::array();
    }
    if (const Json* model = member(stored, "geminiModel"); model && *model == kLegacySettingsModel) {
      settings["geminiModel"] = project::kDefaultGeminiModel;
    }
    data.settings = settings.get<project::AppSettings>();
    validateProjectData(data);
    return data;
  }

  // What a save writes besides the snapshot row, kept until it is committed.
  struct Pending {
    std::vector<std::size_t> freshVersions;  // positions of articles written as new versions
    std::unordered_map<ContentHash, std::vector<ContentHash>, ContentHashHasher> freshChunks;
  };

  // The version of the article at `position`, written when it is not stored yet.
  ContentHash storeVersion(SqliteStatement& upsert, const project::Article& article, std::size_t position,
                           Pending& pending) {
    if (const auto stored = lastSaved_.find(position, article)) return *stored;
    const std::string body = Json(article).dump();
    const ContentHash hash = hashContent(body);
    upsert.bindBlob(1, hash.data(), hash.size()).bindText(2, body).run();
    pending.freshVersions.push_back(position);
    return hash;
  }

  // `hint`: non-null only when this connection's previous call was its successful save of the
  // caller's last saved data with the same ids in the same order, so an article outside it is
  // that save's version.
  SnapshotInfo writeSnapshot(const ProjectData& data, std::int64_t expected, SaveKind kind,
                             const std::unordered_set<std::string>* hint) {
    const double savedAt = now_();
    const std::int64_t revision = expected + 1;
    auto& db = connection();
    SqliteTransaction tx(db, SqliteTransaction::Mode::Write);
    noticeOtherWriters(db);
    const std::vector<Row*> prior = rowsCurrent_ ? cachedRows() : currentRows(db);
    const std::int64_t highest = prior.empty() ? 0 : prior.back()->revision;
    if (highest != expected) throw UserError(kRevisionConflictMessage);
    // What this connection believes is stored holds only while nobody else has written.
    if (highest != knownHighest_) {
      lastSaved_.clear();
      hint = nullptr;
    }
    // Judged before anything is written, so the caches only ever reflect committed data.
    std::vector<RetentionEntry> entries;
    for (Row* row : prior) {
      const bool usable = evaluate(db, *row);
      entries.push_back({row->revision, usable, row->savedAt, row->checkpoint});
    }
    const Row* last = hint && !prior.empty() ? prior.back() : nullptr;
    if (last && (!last->refs || !last->chunks || last->refs->size() != data.articles.size())) last = nullptr;
    if (!countsCurrent_) {
      counts_.clear();
      for (Row* row : prior) {
        if (row->chunks) counts_.addSnapshot(*row->chunks, storedContents(db));
      }
    }
    countsCurrent_ = false;  // until the commit below, the counts run ahead of the database

    Pending pending;
    auto& upsertVersion = db.cached(kUpsertVersion);
    std::vector<ContentHash> refs;
    std::vector<ContentHash> chunks;
    std::vector<std::size_t> edited;  // with `last`: the only positions that may have changed
    if (last) {
      refs = *last->refs;
      chunks = *last->chunks;
      std::set<std::size_t> touched;  // chunks
      for (const auto& id : *hint) {
        const std::optional<std::size_t> position = lastSaved_.positionOf(id);
        if (!position) continue;  // no longer in the library
        const std::size_t i = *position;
        edited.push_back(i);
        const ContentHash version = storeVersion(upsertVersion, data.articles[i], i, pending);
        if (version != refs[i]) touched.insert(chunkOf(i));
        refs[i] = version;
      }
      for (std::size_t j : touched) chunks[j] = hashContent(chunkBytes(refs, j));
    } else {
      refs.reserve(data.articles.size());
      for (std::size_t i = 0; i < data.articles.size(); ++i) {
        refs.push_back(storeVersion(upsertVersion, data.articles[i], i, pending));
      }
      chunks = chunkHashes(refs);
    }
    auto& upsertChunk = db.cached(kUpsertChunk);
    for (std::size_t j = 0; j < chunks.size(); ++j) {
      if (isStoredIntact(chunks[j]) || pending.freshChunks.contains(chunks[j])) continue;
      const std::string blob = chunkBytes(refs, j);
      upsertChunk.bindBlob(1, chunks[j].data(), chunks[j].size()).bindBlob(2, blob.data(), blob.size()).run();
      pending.freshChunks.emplace(chunks[j], std::vector<ContentHash>(refs.begin() + chunkBegin(j),
                                                                      refs.begin() + chunkEnd(j, refs.size())));
    }

    Json record = Json::object();
    record["schemaVersion"] = kSnapshotSchemaVersion;
    record["revision"] = revision;
    record["savedAt"] = project::jsonNumber(savedAt);
    record["checkpoint"] = kind == SaveKind::Checkpoint;
    record["data"] = {{"settings", Json(project::blanked(data.settings))}};
    const std::string recordText = record.dump();
    const std::string chunkList = joinHashes(chunks);
    db.cached("INSERT INTO snapshots(revision, record, chunk_refs) VALUES(?, ?, ?)")
        .bind(1, revision)
        .bindText(2, recordText)
        .bindBlob(3, chunkList.data(), chunkList.size())
        .run();

    // The new snapshot's references count first, so what it shares with a deleted one stays.
    const auto contents = [&, stored = storedContents(db)](const ContentHash& chunk) {
      const auto fresh = pending.freshChunks.find(chunk);
      return fresh != pending.freshChunks.end() ? &fresh->second : stored(chunk);
    };
    counts_.addSnapshot(chunks, contents);
    const std::vector<std::int64_t> doomed = revisionsToDelete(std::move(entries));
    HashSet releasedChunks;
    HashSet releasedVersions;
    auto& deleteRow = db.cached("DELETE FROM snapshots WHERE revision = ?");
    auto& deleteChunk = db.cached("DELETE FROM article_chunks WHERE hash = ?");
    auto& deleteVersion = db.cached("DELETE FROM article_versions WHERE hash = ?");
    for (std::int64_t r : doomed) {
      deleteRow.bind(1, r).run();
      const ReferenceCounts::Released released = counts_.removeSnapshot(*rows_.at(r).chunks, contents);
      for (const auto& h : released.chunks) {
        deleteChunk.bindBlob(1, h.data(), h.size()).run();
        releasedChunks.insert(h);
      }
      for (const auto& h : released.versions) {
        deleteVersion.bindBlob(1, h.data(), h.size()).run();
        releasedVersions.insert(h);
      }
    }

    try {
      tx.commit();
    } catch (const SqliteError& e) {
      throw UserError(sentenceFor(e.code(), kSaveAbortedMessage));
    }

    countsCurrent_ = true;
    for (std::int64_t r : doomed) rows_.erase(r);
    for (const auto& h : releasedChunks) chunks_.erase(h);
    for (auto& [hash, versions] : pending.freshChunks) chunks_[hash] = Chunk{std::move(versions), true};
    for (const auto& h : releasedVersions) versionIds_.erase(h);
    Row& written = rows_[revision];
    written = Row{revision, recordText, std::move(chunks), std::move(refs), true, true, false,
                  kind == SaveKind::Checkpoint, savedAt};
    for (std::size_t i : pending.freshVersions) versionIds_[(*written.refs)[i]] = data.articles[i].id;
    if (last) {
      lastSaved_.updateAt(edited, data.articles, *written.refs);
    } else {
      lastSaved_.update(data.articles, *written.refs);
    }
    knownHighest_ = revision;
    hintable_ = true;
    return infoOf(written);
  }

  // A chunk some stored snapshot lists, read back intact (or written) by this connection.
  bool isStoredIntact(const ContentHash& chunk) const {
    const auto known = chunks_.find(chunk);
    return known != chunks_.end() && known->second.intact && counts_.uses(chunk) > 0;
  }

  // The contents of chunks as stored, for the reference counts.
  ReferenceCounts::ChunkContents storedContents(SqliteConnection& db) {
    return [this, &db](const ContentHash& chunk) -> const std::vector<ContentHash>* {
      const Chunk* stored = readChunk(db, chunk);
      return stored ? &stored->versions : nullptr;
    };
  }

  std::filesystem::path file_;
  std::function<double()> now_;
  std::unique_ptr<SqliteConnection> db_;
  std::map<std::int64_t, Row> rows_;
  bool rowsCurrent_ = false;  // rows_ is every stored row, as stored
  std::unordered_map<ContentHash, Chunk, ContentHashHasher> chunks_;
  std::unordered_map<ContentHash, std::string, ContentHashHasher> versionIds_;
  ReferenceCounts counts_;
  bool countsCurrent_ = false;  // counts_ describes every stored row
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
