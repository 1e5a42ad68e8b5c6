// A thin RAII layer over the SQLite C API for the snapshot store (internal). Every failing call
// throws SqliteError with the engine's primary result code, so callers can tell a busy
// database, a full disk and other engine errors apart.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vellora::storage {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& detail) : std::runtime_error(detail), code_(code) {}
  int code() const { return code_ & 0xff; }  // primary result code (SQLITE_BUSY, SQLITE_FULL, ...)

 private:
  int code_;
};

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters are numbered from 1.
  SqliteStatement& bind(int index, std::int64_t value);
  SqliteStatement& bindText(int index, std::string_view text);
  SqliteStatement& bindBlob(int index, const void* data, std::size_t size);
  // True while a row is available; false once the statement is done.
  bool step();
  // Runs to completion (for statements without rows).
  void run();
  void reset();

  std::int64_t columnInt(int column) const;
  std::string columnText(int column) const;
  std::string columnBlob(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection {
 public:
  // Opens (creating when missing) the database file read-write.
  SqliteConnection(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void exec(std::string_view sql);
  SqliteStatement prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  // The same statement, prepared once per connection, reset and unbound: for the statements
  // every save runs. A caller that stops stepping before the end resets it.
  SqliteStatement& cached(const std::string& sql);
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements_;
};

// Rolls back unless committed. begin() takes the write lock at once for IMMEDIATE.
class SqliteTransaction {
 public:
  enum class Mode { Read, Write };
  SqliteTransaction(SqliteConnection& db, Mode mode);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void commit();

 private:
  SqliteConnection& db_;
  bool open_ = true;
};

}  // namespace vellora::storage
