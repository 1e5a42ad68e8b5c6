// Shared fixtures for the storage tests: a temporary folder, libraries of a given size, and
// raw access to the database file for damaging it the way a crash or another program might.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "storage/project_data.h"
#include "text/user_error.h"

namespace vellora::storage::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellora-storage-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The sentence a call fails with, or "" when it succeeds.
inline std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const UserError& e) {
    return e.what();
  }
  return "";
}

inline project::Article article(const std::string& id, const std::string& content = "nội dung") {
  project::Article a;
  a.id = id;
  a.title = "Bài " + id;
  a.content = content;
  a.focusKeyword = "từ khóa";
  a.createdAt = 1734567890000;
  a.updatedAt = 1734567890000;
  return a;
}

inline ProjectData library(int count) {
  ProjectData data;
  for (int i = 0; i < count; ++i) data.articles.push_back(article("art-" + std::to_string(i)));
  return data;
}

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every byte of the database and its side files.
inline std::string databaseBytes(const std::filesystem::path& db) {
  std::string all;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const auto file = std::filesystem::path(db.string() + suffix);
    if (std::filesystem::exists(file)) all += readFile(file);
  }
  return all;
}

// Runs SQL on the database outside the store (to damage or inspect it).
inline void rawExec(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  if (sqlite3_open(db.c_str(), &handle) != SQLITE_OK) throw std::runtime_error("open");
  char* error = nullptr;
  const int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(handle);
  if (rc != SQLITE_OK) throw std::runtime_error("sql: " + message);
}

inline long long rawCount(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  sqlite3_open(db.c_str(), &handle);
  sqlite3_stmt* stmt = nullptr;
  long long value = -1;
  if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    value = sqlite3_column_int64(stmt, 0);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(handle);
  return value;
}

}  // namespace vellora::storage::testing
