#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's saved values in one SQLite file (table kv, WAL journal).
// Every write is its own transaction, so it is on disk when SetInt returns
// and survives the game being killed. AddInt is one upsert in that
// transaction, so two games on one folder never lose each other's sums.
//
// Opening never fails and never throws on file trouble:
// - missing folders are created;
// - a file that is not a database, fails PRAGMA integrity_check, or has a kv
//   table of another shape is renamed to <name>.damaged-YYYYMMDD-HHMMSS
//   (with its -wal/-shm), a warning names both paths, and a new empty
//   database takes its place;
// - a file that cannot be written (read-only folder or file) is read as it
//   is, a warning says so once, and changes are kept in memory for the
//   session: persistent() is then false and the file is left untouched;
// - if no database can be opened at all, an error is logged and values are
//   kept in memory for the session: persistent() is then false.
//
// A write never stalls a frame for long: when another program holds the
// file's lock, the change is kept and written after a later frame, or at
// close, where the store waits longer. A write SQLite rejects (disk full...)
// is logged with the key and kept too, and written once the file takes it.
// The log file is kept to a few hundred KB and emptied at each scene load.
class SqliteStore final : public KeyValueStore {
 public:
  explicit SqliteStore(std::filesystem::path file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool persistent() const { return db_ != nullptr && !readOnly_; }
  bool readOnly() const { return db_ != nullptr && readOnly_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  enum class Opened { Ok, Damaged, NotWritable, Failed };
  enum class Access { ReadWrite, ReadOnly, Immutable };

  // An AddInt (`raises` false) or a RaiseInt waiting for the file.
  struct Step {
    bool raises = false;
    int64_t amount = 0;
  };
  // A change the file has not taken yet. `replaces`: the key's value becomes
  // `value` (nullopt: deleted); otherwise `steps` go onto what the file holds,
  // one by one so each saturates or compares as it would have.
  struct Change {
    bool replaces = false;
    std::optional<int> value;
    std::vector<Step> steps;
  };

  std::optional<int> Find(std::string_view key) const override;
  void Store(std::string_view key, int value) override;
  void Add(std::string_view key, int64_t delta) override;
  void Raise(std::string_view key, int value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;
  void AfterFrame() override;
  void AfterSceneLoad() override;

  Opened OpenFile(Access access, std::string& problem);
  Opened OpenReadOnly(std::string& problem);
  void Close();
  std::optional<int> FileValue(std::string_view key) const;
  // Writes every pending change in one transaction, waiting at most `waitMs`
  // for another program's lock. False leaves them pending.
  bool Flush(int waitMs);
  // Queues an AddInt or RaiseInt and flushes.
  void Queue(std::string_view key, Step step);
  // Flushes after a change; logs what did not reach the file unless it only
  // waits for a lock.
  void WriteAfterChange(std::string_view what, const char* action);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* add_ = nullptr;
  sqlite3_stmt* raise_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;

  std::map<std::string, Change, std::less<>> pending_;
  // A DeleteAll the file has not taken: what the file holds is stale, and
  // is wiped before the pending changes are written.
  bool wipePending_ = false;
  // The last flush found the file locked; the next try comes after the frame.
  bool waitingForLock_ = false;
  // Something was written since the log was last emptied.
  bool logHasWrites_ = false;
  std::string lastProblem_;
};

// The first free name "<file>.damaged-YYYYMMDD-HHMMSS[-N]" for the time
// given, free meaning no file of that name or its -wal/-shm exists.
std::filesystem::path DamagedFileName(const std::filesystem::path& file, const std::tm& when);

}  // namespace engine
