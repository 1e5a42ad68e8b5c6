/*
 * Wraps SQLite handles so that failures surface as exceptions and destructors release what was
 * acquired. A connection prepares statements, which are bound, stepped and read column by column,
 * then reset before being bound again. Transactions run through the connection's exec() and roll
 * back on scope exit unless the commit went through.
 */
#include "storage/sqlite_connection.h"

namespace vellora::storage {
namespace {

// Call before any other use of the handle, since sqlite3_errmsg describes its latest call.
[[noreturn]] void raise(sqlite3* db, int code) {
  throw SqliteError(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) raise(db, rc);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) raise(db_, rc);
  return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before
  // step().
  const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) raise(db_, rc);
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const void* data, std::size_t size) {
  // A zero-length blob still binds as a blob, not NULL.
  const int rc = size == 0 ? sqlite3_bind_zeroblob(stmt_, index, 0)
                           : sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) raise(db_, rc);
  return *this;
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  raise(db_, rc);
}

void SqliteStatement::run() {
  while (step()) {
  }
  reset();
}

void SqliteStatement::reset() {
  // The result is ignored because it only repeats a failure that step() has already thrown.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::columnText(int column) const {
  // Fetch the text before its byte count, as the conversion can change the size. NULL becomes an
  // empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string SqliteStatement::columnBlob(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) {
  const int rc =
      sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // A failed open can still leave a handle, and the destructor won't run after this throw. The
    // message is copied first because closing frees it.
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(rc, detail);
  }
  // SqliteError::code() masks these back: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff gives 5, SQLITE_BUSY.
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
}

SqliteConnection::~SqliteConnection() {
  statements_.clear();  // finalized before the close
  sqlite3_close(db_);
}

SqliteStatement& SqliteConnection::cached(const std::string& sql) {
  auto& slot = statements_[sql];
  if (!slot) {
    // If preparing throws, the slot stays empty and the next call tries again.
    slot = std::make_unique<SqliteStatement>(db_, sql);
  } else {
    slot->reset();
  }
  return *slot;
}

void SqliteConnection::exec(std::string_view sql) {
  const std::string text(sql);
  const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) raise(db_, rc);
}

SqliteTransaction::SqliteTransaction(SqliteConnection& db, Mode mode) : db_(db) {
  db_.exec(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction() {
  // Bypasses exec(), which could throw during unwinding.
  if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
  db_.exec("COMMIT");
  // Reached only if COMMIT succeeded; otherwise the destructor still rolls back.
  open_ = false;
}

}  // namespace vellora::storage
