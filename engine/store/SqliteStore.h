#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's saved values in one SQLite file (table kv, WAL journal).
// Every write is its own transaction, so it is on disk when SetInt returns
// and survives the game being killed.
//
// Opening never fails and never throws on file trouble:
// - missing folders are created;
// - a file that is not a database, fails PRAGMA integrity_check, or has a kv
//   table of another shape is renamed to <name>.damaged-YYYYMMDD-HHMMSS
//   (with its -wal/-shm), a warning names both paths, and a new empty
//   database takes its place;
// - if no database can be opened at all, an error is logged and values are
//   kept in memory for the session: persistent() is then false.
// A write SQLite rejects (disk full...) is logged with the key and kept in
// memory, so the session still reads back what it wrote.
class SqliteStore final : public KeyValueStore {
 public:
  explicit SqliteStore(std::filesystem::path file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool persistent() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

 private:
  enum class Opened { Ok, Damaged, Failed };

  std::optional<int> Find(std::string_view key) const override;
  void Store(std::string_view key, int value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

  Opened OpenFile(std::string& problem);
  void Close();
  // Runs one prepared write; on failure logs what did not reach the file.
  bool Write(sqlite3_stmt* statement, std::optional<std::string_view> key, std::optional<int> value,
             const char* action);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;

  // Changes the file did not take; nullopt marks a deleted key.
  std::map<std::string, std::optional<int>, std::less<>> overlay_;
  // A DeleteAll the file did not take: what the file holds is stale.
  bool fileStale_ = false;
};

// The first free name "<file>.damaged-YYYYMMDD-HHMMSS[-N]" for the time
// given, free meaning no file of that name or its -wal/-shm exists.
std::filesystem::path DamagedFileName(const std::filesystem::path& file, const std::tm& when);

}  // namespace engine
