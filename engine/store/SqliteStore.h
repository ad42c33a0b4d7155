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
#include "engine/store/SaveSalvage.h"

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
// - a save that is a symbolic link (or whose -wal/-shm is) is not opened: an
//   error says so, and values are kept in memory for the session;
// - a save of a newer version of the game (SaveFileGuard.h) is never
//   written: it is read as a read-only one is, or when it cannot be read
//   values are kept in memory, and the log says which;
// - a file SQLite cannot read, one that fails PRAGMA integrity_check, or one
//   with a kv table of another shape is renamed to
//   <name>.damaged-YYYYMMDD-HHMMSS (with its -wal/-shm), and a new database
//   takes its place, holding the values that could still be read from the
//   old one (SaveSalvage.h); a warning names both paths and what was kept;
// - a file that cannot be written (read-only folder or file) is read as it
//   is, a warning says so once, and changes are kept in memory for the
//   session: persistent() is then false and the file is left untouched;
// - if no database can be opened at all, an error is logged and values are
//   kept in memory for the session: persistent() is then false.
//
// A write never stalls a frame for long: when another program holds the
// file's lock, the change is kept and written after a later frame, or at
// close, where the store waits longer. A write SQLite rejects (disk full...)
// is kept too, and tried again less and less often (after 2, 4, 8... frames,
// at most kMaxRetryFrames apart) until the file takes it. Changes waiting
// for the file are merged, one per key, so a try costs the same however long
// the file refuses. The first refusal is logged; the count of failed tries is
// logged when the file takes the changes, or at close when it never did.
// The log file is kept to a few hundred KB and emptied at each scene load.
class SqliteStore final : public KeyValueStore {
 public:
  static constexpr int kMaxRetryFrames = 512;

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

  // AddInts (`raises` false; their sum) or RaiseInts (the largest) waiting
  // for the file.
  struct Step {
    bool raises = false;
    int64_t amount = 0;
  };
  // A change the file has not taken yet. `replaces`: the key's value becomes
  // `value` (nullopt: deleted); otherwise `steps` go onto what the file holds,
  // one by one so each saturates or compares as it would have. A step of the
  // same kind as the last merges into it.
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

  // On damage, `salvage` (when given) receives what could still be read.
  Opened OpenFile(Access access, std::string& problem, SalvagedValues* salvage = nullptr);
  Opened OpenReadOnly(std::string& problem, SalvagedValues* salvage = nullptr);
  // Moves a damaged file aside and starts a new one with what was salvaged.
  void Replace(const std::string& damage, SalvagedValues salvaged);
  void Close();
  std::optional<int> FileValue(std::string_view key) const;
  // Writes every pending change in one transaction, waiting at most `waitMs`
  // for another program's lock. False leaves them pending.
  bool Flush(int waitMs);
  // Queues an AddInt or RaiseInt and flushes.
  void Queue(std::string_view key, Step step);
  // Flushes after a change, unless a lock or a refusal holds writes back;
  // logs the first refusal.
  void WriteAfterChange(std::string_view what, const char* action);
  // After a flush that was refused (not merely locked out): when to try again.
  void Refused(std::string_view what, const char* action);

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
  // Tries the file refused since it last took the changes, and the frames
  // to wait before the next.
  int refusals_ = 0;
  int framesToRetry_ = 0;
  std::string lastProblem_;
};

// The first free name "<file>.damaged-YYYYMMDD-HHMMSS[-N]" for the time
// given, free meaning no file of that name or its -wal/-shm exists.
std::filesystem::path DamagedFileName(const std::filesystem::path& file, const std::tm& when);

}  // namespace engine
