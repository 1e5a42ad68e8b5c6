#include "storage/sqlite_project_store.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "storage/json_values.h"
#include "storage/saved_article_cache.h"
#include "storage/snapshot_retention.h"
#include "storage/sqlite_connection.h"
#include "text/user_error.h"

namespace vellora::storage {
namespace {

// How long a call waits for another process's write before telling the user to close it.
constexpr std::chrono::milliseconds kBusyTimeout{2000};
// PRAGMA user_version of this layout; a higher one was written by a newer program.
constexpr std::int64_t kLayoutVersion = 1;
constexpr const char* kLegacySettingsModel = "gemini-3.8-flash-lite";

struct HashOfHash {
  std::size_t operator()(const ArticleHash& h) const {
    std::size_t v;
    std::memcpy(&v, h.data(), sizeof v);
    return v;
  }
};
using HashSet = std::unordered_set<ArticleHash, HashOfHash>;

ArticleHash hashBody(std::string_view body) {
  ArticleHash h;
  crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char*>(body.data()), body.size(),
                     nullptr, 0);
  return h;
}

// The article references of a snapshot row; a blob of the wrong length reads as damaged.
std::optional<std::vector<ArticleHash>> splitRefs(const std::string& blob) {
  if (blob.size() % sizeof(ArticleHash) != 0) return std::nullopt;
  std::vector<ArticleHash> refs(blob.size() / sizeof(ArticleHash));
  if (!refs.empty()) std::memcpy(refs.data(), blob.data(), blob.size());
  return refs;
}

std::string joinRefs(const std::vector<ArticleHash>& refs) {
  std::string blob(refs.size() * sizeof(ArticleHash), '\0');
  if (!refs.empty()) std::memcpy(blob.data(), refs.data(), blob.size());
  return blob;
}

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

// One stored snapshot row with what has been worked out about it. Rows never change except
// through scrubbing, which rewrites `record`; the cache below is keyed on both.
struct Row {
  std::int64_t revision = 0;
  std::string record;
  std::optional<std::vector<ArticleHash>> refs;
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
    const bool trustHint = changed && hintable_;
    hintable_ = false;
    validateProjectData(data);
    try {
      return writeSnapshot(data, expected, kind, trustHint ? &*changed : nullptr);
    } catch (const UserError&) {
      throw;
    } catch (const SqliteError& e) {
      forgetConnectionAfter(e.code());
      throw UserError(sentenceFor(e.code(), kStorageEngineMessage));
    } catch (const std::exception&) {
      throw UserError(kWriteFailedMessage);
    }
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
        const Json record = Json::parse(row->record, nullptr, false);
        const Json* savedAt = member(record, "savedAt");
        raw.savedAt = savedAt && savedAt->is_number() ? *savedAt : Json();
        raw.articles = Json::array();
        for (const auto& ref : row->refs.value_or(std::vector<ArticleHash>{})) {
          body.bindBlob(1, ref.data(), ref.size());
          Json article;
          if (body.step()) {
            article = Json::parse(body.columnText(0), nullptr, false);
            if (article.is_discarded()) article = Json();
          }
          body.reset();
          raw.articles.push_back(std::move(article));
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
        Json record = Json::parse(row->record, nullptr, false);
        const Json* data = member(record, "data");
        if (!data || !member(*data, "settings") || !(*data)["settings"].is_object()) continue;
        record["data"]["settings"] = blankedSettingsJson(record["data"]["settings"]);
        const std::string text = record.dump();
        if (text == row->record) continue;
        update.bindText(1, text).bind(2, row->revision).run();
      }
      tx.commit();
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
    versionIds_.clear();
    lastSaved_.clear();
    knownHighest_ = -1;
  }

  SqliteConnection& connection() {
    if (db_) return *db_;
    forgetCaches();
    auto db = std::make_unique<SqliteConnection>(file_, kBusyTimeout);
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=FULL");
    if (layoutVersion(*db) == 0) {
      SqliteTransaction tx(*db, SqliteTransaction::Mode::Write);
      if (layoutVersion(*db) == 0) {
        db->exec(
            "CREATE TABLE IF NOT EXISTS snapshots("
            "  revision INTEGER PRIMARY KEY,"
            "  record TEXT NOT NULL,"
            "  article_refs BLOB NOT NULL);"
            "CREATE TABLE IF NOT EXISTS article_versions("
            "  hash BLOB PRIMARY KEY,"
            "  body TEXT NOT NULL) WITHOUT ROWID;"
            "PRAGMA user_version=1;");
      }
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

  // Every stored row, ascending revision; cached rows are reused while their record is
  // unchanged.
  std::vector<Row*> currentRows(SqliteConnection& db) {
    auto list = db.prepare("SELECT revision, record FROM snapshots ORDER BY revision");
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
    auto refs = db.prepare("SELECT article_refs FROM snapshots WHERE revision = ?");
    for (auto& [revision, row] : fresh) {
      if (row.evaluated) continue;
      refs.bind(1, revision);
      if (refs.step()) row.refs = splitRefs(refs.columnBlob(0));
      refs.reset();
    }
    rows_ = std::move(fresh);
    std::vector<Row*> out;
    out.reserve(rows_.size());
    for (auto& [revision, row] : rows_) out.push_back(&row);
    return out;
  }

  // Usable: an object with schemaVersion exactly 1, an integer revision, a finite savedAt, valid
  // settings and a valid article list (every referenced version present and intact).
  bool evaluate(SqliteConnection& db, Row& row) {
    if (row.evaluated) return row.usable;
    row.evaluated = true;
    row.usable = false;
    const Json record = Json::parse(row.record, nullptr, false);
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
    if (!settings || !isValidSettingsJson(*settings) || !row.refs) return false;
    std::unordered_set<std::string_view> ids;
    for (const auto& ref : *row.refs) {
      const std::string* id = versionId(db, ref);
      if (!id || !ids.insert(*id).second) return false;
    }
    row.usable = true;
    return true;
  }

  // The id of an intact, valid stored article version, or nullptr.
  const std::string* versionId(SqliteConnection& db, const ArticleHash& hash) {
    if (auto it = versionIds_.find(hash); it != versionIds_.end()) return &it->second;
    const std::optional<Article> article = readVersion(db, hash);
    if (!article) return nullptr;
    return &versionIds_.emplace(hash, article->id).first->second;
  }

  std::optional<Article> readVersion(SqliteConnection& db, const ArticleHash& hash) {
    auto stmt = db.prepare("SELECT body FROM article_versions WHERE hash = ?");
    stmt.bindBlob(1, hash.data(), hash.size());
    if (!stmt.step()) return std::nullopt;
    const std::string body = stmt.columnText(0);
    if (hashBody(body) != hash) return std::nullopt;  // damaged on disk
    const Json j = Json::parse(body, nullptr, false);
    try {
      return j.get<Article>();
    } catch (const UserError&) {
      return std::nullopt;
    }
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
    snap.data.settings = record["data"]["settings"].get<AppSettings>();
    snap.data.articles.reserve(row.refs->size());
    for (const auto& ref : *row.refs) {
      std::optional<Article> article = readVersion(db, ref);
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
  void rememberSaved(const std::vector<Article>& articles, const std::vector<ArticleHash>& refs) {
    std::vector<std::optional<ArticleHash>> hashes;
    hashes.reserve(articles.size());
    for (std::size_t i = 0; i < articles.size(); ++i) {
      const bool same = hashBody(Json(articles[i]).dump()) == refs[i];
      hashes.push_back(same ? std::optional(refs[i]) : std::nullopt);
    }
    lastSaved_.assign(articles, hashes);
  }

  static Json parseLegacy(const std::string& text) {
    try {
      return Json::parse(text);
    } catch (const Json::exception&) {  // a syntax error, or a number too large to read
      throw UserError(kLegacyFormatMessage);
    }
  }

  static ProjectData firstStartData(const ProjectData& defaults, const LegacyStorage& legacy) {
    ProjectData data;
    data.articles = legacy.articles ? articleListFromJson(parseLegacy(*legacy.articles)) : defaults.articles;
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
      settings["geminiModel"] = kDefaultGeminiModel;
    }
    data.settings = settings.get<AppSettings>();
    validateProjectData(data);
    return data;
  }

  // `changed`: non-null only when this connection's previous call was its successful save of the
  // caller's last saved data, so an article outside it at the same place is that save's version.
  SnapshotInfo writeSnapshot(const ProjectData& data, std::int64_t expected, SaveKind kind,
                             const std::unordered_set<std::string>* changed) {
    const double savedAt = now_();
    const std::int64_t revision = expected + 1;
    auto& db = connection();
    SqliteTransaction tx(db, SqliteTransaction::Mode::Write);
    const std::vector<Row*> prior = currentRows(db);
    const std::int64_t highest = prior.empty() ? 0 : prior.back()->revision;
    if (highest != expected) throw UserError(kRevisionConflictMessage);
    // What this connection believes is stored holds only while nobody else has written.
    if (highest != knownHighest_) {
      lastSaved_.clear();
      changed = nullptr;
    }
    const std::vector<ArticleHash>* lastRefs = nullptr;
    if (const auto last = rows_.find(highest); changed && last != rows_.end() && last->second.refs) {
      lastRefs = &*last->second.refs;
    }
    // Judged before anything is written, so the caches only ever reflect committed data.
    std::vector<RetentionEntry> entries;
    for (Row* row : prior) {
      const bool usable = evaluate(db, *row);
      entries.push_back({row->revision, usable, row->savedAt, row->checkpoint});
    }

    std::vector<ArticleHash> refs;
    refs.reserve(data.articles.size());
    std::vector<std::size_t> fresh;  // positions of articles written as new versions
    auto insertVersion = db.prepare("INSERT OR IGNORE INTO article_versions(hash, body) VALUES(?, ?)");
    for (std::size_t i = 0; i < data.articles.size(); ++i) {
      const Article& article = data.articles[i];
      if (lastRefs && i < lastRefs->size() && !changed->contains(article.id)) {
        const auto known = versionIds_.find((*lastRefs)[i]);
        if (known != versionIds_.end() && known->second == article.id) {
          refs.push_back((*lastRefs)[i]);
          continue;
        }
      }
      if (const auto stored = lastSaved_.find(i, article)) {
        refs.push_back(*stored);
        continue;
      }
      const std::string body = Json(article).dump();
      refs.push_back(hashBody(body));
      insertVersion.bindBlob(1, refs.back().data(), refs.back().size()).bindText(2, body).run();
      fresh.push_back(i);
    }

    Json record = Json::object();
    record["schemaVersion"] = kSnapshotSchemaVersion;
    record["revision"] = revision;
    record["savedAt"] = jsonNumber(savedAt);
    record["checkpoint"] = kind == SaveKind::Checkpoint;
    record["data"] = {{"settings", Json(blanked(data.settings))}};
    const std::string recordText = record.dump();
    const std::string refsBlob = joinRefs(refs);
    db.prepare("INSERT INTO snapshots(revision, record, article_refs) VALUES(?, ?, ?)")
        .bind(1, revision)
        .bindText(2, recordText)
        .bindBlob(3, refsBlob.data(), refsBlob.size())
        .run();

    const std::vector<std::int64_t> doomed = revisionsToDelete(std::move(entries));
    const HashSet collected = dropSnapshots(db, prior, doomed, refs);

    try {
      tx.commit();
    } catch (const SqliteError& e) {
      throw UserError(sentenceFor(e.code(), kSaveAbortedMessage));
    }

    for (std::int64_t r : doomed) rows_.erase(r);
    Row& written = rows_[revision];
    written = Row{revision, recordText, std::move(refs), true, true, false, kind == SaveKind::Checkpoint, savedAt};
    for (const auto& h : collected) versionIds_.erase(h);
    for (std::size_t i : fresh) versionIds_[(*written.refs)[i]] = data.articles[i].id;
    lastSaved_.update(data.articles, *written.refs);
    knownHighest_ = revision;
    hintable_ = true;
    return infoOf(written);
  }

  // Deletes the doomed snapshots and every article version that no remaining snapshot (nor the
  // new one, `kept`) refers to. Returns the deleted versions.
  HashSet dropSnapshots(SqliteConnection& db, const std::vector<Row*>& prior,
                        const std::vector<std::int64_t>& doomed, const std::vector<ArticleHash>& kept) {
    HashSet candidates;
    if (doomed.empty()) return candidates;
    const std::unordered_set<std::int64_t> doomedSet(doomed.begin(), doomed.end());
    const HashSet keptSet(kept.begin(), kept.end());
    auto deleteRow = db.prepare("DELETE FROM snapshots WHERE revision = ?");
    for (Row* row : prior) {
      if (!doomedSet.contains(row->revision)) continue;
      deleteRow.bind(1, row->revision).run();
      for (const auto& h : *row->refs) {
        if (!keptSet.contains(h)) candidates.insert(h);
      }
    }
    for (Row* row : prior) {
      if (candidates.empty()) break;
      if (doomedSet.contains(row->revision) || !row->refs) continue;
      for (const auto& h : *row->refs) candidates.erase(h);
    }
    auto deleteVersion = db.prepare("DELETE FROM article_versions WHERE hash = ?");
    for (const auto& h : candidates) deleteVersion.bindBlob(1, h.data(), h.size()).run();
    return candidates;
  }

  std::filesystem::path file_;
  std::function<double()> now_;
  std::unique_ptr<SqliteConnection> db_;
  std::map<std::int64_t, Row> rows_;
  std::unordered_map<ArticleHash, std::string, HashOfHash> versionIds_;
  SavedArticleCache lastSaved_;
  std::int64_t knownHighest_ = -1;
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
