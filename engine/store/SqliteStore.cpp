#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SaveFileGuard.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// How long to wait for another program's lock. During play a write may only
// cost a fraction of a frame; the change is kept and tried again after later
// frames, without waiting. Opening and closing are outside play and can ride
// out another game checkpointing; at close a change would otherwise be lost.
constexpr int kPlayWaitMs = 10;
constexpr int kOutsidePlayWaitMs = 3000;

// A save is a few pages, but every small write appends pages to the log:
// fold it into the file every 64 pages and cut it back to this size, so a
// session's log stays a few hundred KB instead of growing to 4 MB.
constexpr int kLogCheckpointPages = 64;
constexpr int kLogSizeLimitBytes = 256 * 1024;

bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The first read of a file loads its schema: a plain error there ("unsupported
// file format", a schema SQLite cannot parse) means SQLite cannot read it.
bool IsUnreadable(int rc) { return IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR || (rc & 0xff) == SQLITE_FORMAT; }

// Where SQLite refuses a file it opens in part, what its table still holds;
// failing that, what a copy with a readable header holds.
SalvagedValues Salvage(sqlite3* db, const fs::path& file) {
  SalvagedValues salvaged;
  if (db != nullptr) salvaged = SalvageValues(db);
  if (salvaged.values.empty() && !salvaged.complete) salvaged = SalvageFileImage(file);
  return salvaged;
}

std::string Kept(const SalvagedValues& salvaged) {
  if (salvaged.values.empty()) return "nothing in it could be read";
  return "kept the " + std::to_string(salvaged.values.size()) + " value(s) that could still be read" +
         (salvaged.complete ? "" : " (the rest could not)");
}

// Runs a statement to the end, collecting the first column of each row.
int Exec(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (rows == nullptr) continue;
    const unsigned char* text = sqlite3_column_text(statement, 0);
    rows->emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An empty string_view may point at nullptr, which SQLite would bind as NULL.
// SQLITE_STATIC is safe: every caller resets the statement before returning.
int BindKey(sqlite3_stmt* statement, std::string_view key) {
  return sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Rewind(sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

// An empty or missing file is a new database; anything else must start with
// the SQLite magic. Checked by hand because SQLite, on opening a file that is
// no database, may already rewrite the -wal/-shm files we mean to keep.
bool HasDatabaseHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the NUL
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  return in.gcount() == 0 || (in.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0);
}

// The file as an SQLite URI with the given options, escaping the characters
// a URI gives meaning to.
std::string FileUri(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (char c : file.u8string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(c);
      uri += {'%', kHex[byte >> 4], kHex[byte & 0xf]};
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(fs::path path, const std::string& suffix) {
  path += suffix;
  return path;
}

// Renames the file and its WAL companions so SQLite could still open the set.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& problem) {
  aside = DamagedFileName(file, LocalNow());
  std::error_code ec;
  fs::rename(file, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!ec && Exists(companion)) fs::rename(companion, WithSuffix(aside, suffix), ec);
  }
  if (ec) problem = ec.message();
  return !ec;
}

// Marks the file as our save of this version (SaveFileGuard.h), writing
// only when it says otherwise.
int StampVersion(sqlite3* db) {
  std::vector<std::string> id;
  std::vector<std::string> version;
  int rc = Exec(db, "PRAGMA application_id", &id);
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK) return rc;
  const std::string wantedId = std::to_string(kSaveApplicationId);
  const std::string wantedVersion = std::to_string(kSaveVersion);
  if (id.size() == 1 && id[0] == wantedId && version.size() == 1 && version[0] == wantedVersion) return SQLITE_OK;
  const std::string stamp = "PRAGMA application_id=" + wantedId + "; PRAGMA user_version=" + wantedVersion;
  return sqlite3_exec(db, stamp.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

fs::path DamagedFileName(const fs::path& file, const std::tm& when) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
  const std::string base = std::string(".damaged-") + stamp;
  for (int n = 1;; ++n) {
    const fs::path candidate = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
    if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) && !Exists(WithSuffix(candidate, "-shm"))) {
      return candidate;
    }
  }
}

SqliteStore::SqliteStore(fs::path file) : path_(std::move(file)) {
  const SaveFileGuard guard = CheckSaveFile(path_);
  std::string problem;
  if (guard.kind == SaveFileGuard::Kind::Link) {
    Log::Error("store: cannot use " + path_.string() + " (" + guard.reason +
               "); progress is kept in memory for this session only");
    return;
  }
  if (guard.kind == SaveFileGuard::Kind::Newer) {
    if (OpenReadOnly(problem) == Opened::Ok) {
      Log::Warning("store: " + path_.string() + " is left as it is: " + guard.reason +
                   "; progress is read from it, and changes are kept in memory for this session only");
    } else {
      Close();
      readOnly_ = false;
      Log::Error("store: " + path_.string() + " is left as it is: " + guard.reason + ", and it cannot be read here (" +
                 problem + "); progress is kept in memory for this session only");
    }
    return;
  }

  SalvagedValues salvaged;
  Opened opened = OpenFile(Access::ReadWrite, problem, &salvaged);
  if (opened == Opened::NotWritable) opened = OpenReadOnly(problem, &salvaged);
  if (opened == Opened::Damaged) {
    Replace(problem, std::move(salvaged));
    return;
  }
  if (opened != Opened::Ok) {
    Log::Error("store: cannot use " + path_.string() + " (" + problem +
               "); progress is kept in memory for this session only");
  } else if (readOnly_) {
    Log::Warning("store: " + path_.string() + " is read-only (" + problem +
                 "); progress is read from it, and changes are kept in memory for this session only");
  }
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Replace(const std::string& damage, SalvagedValues salvaged) {
  // Held as changes waiting for the file: in memory at once, written with
  // the new file's first flush, and kept for the session if it never opens.
  for (auto& [key, value] : salvaged.values) pending_[key] = {true, value, {}};
  fs::path aside;
  std::string problem;
  if (!MoveAside(path_, aside, problem)) {
    Log::Error("store: " + path_.string() + " is damaged (" + damage + ") and could not be moved aside (" + problem +
               "); " + Kept(salvaged) + ", and progress is kept in memory for this session only");
    return;
  }
  Log::Warning("store: " + path_.string() + " is damaged (" + damage + "); moved it to " + aside.string() +
               " and started a new one: " + Kept(salvaged));
  const Opened opened = OpenFile(Access::ReadWrite, problem);
  if (opened != Opened::Ok) {
    Log::Error("store: cannot use " + path_.string() + " (" + problem +
               "); progress is kept in memory for this session only");
  } else if (!Flush(kOutsidePlayWaitMs)) {
    Refused("the values kept from " + aside.string(), "save");
  }
}

void SqliteStore::Close() {
  if (db_ != nullptr && !readOnly_ && (wipePending_ || !pending_.empty()) && !Flush(kOutsidePlayWaitMs)) {
    Log::Error("store: " + std::to_string(pending_.size()) + " key(s) of changes could not be written to " +
               path_.string() + " (" + lastProblem_ + ") and are lost" +
               (refusals_ > 0 ? ", after " + std::to_string(refusals_ + 1) + " tries" : std::string()));
  }
  for (sqlite3_stmt** statement :
       {&get_, &set_, &add_, &raise_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqliteStore::Opened SqliteStore::OpenReadOnly(std::string& problem, SalvagedValues* salvage) {
  Opened opened = OpenFile(Access::ReadOnly, problem, salvage);
  // In a folder it cannot write, SQLite cannot make the -shm file it shares
  // the log through, and can then only read the file as unchanging: exact
  // when no log holds later writes (the last session closed cleanly).
  std::error_code ec;
  const fs::path log = WithSuffix(path_, "-wal");
  if (opened == Opened::NotWritable && (!Exists(log) || fs::file_size(log, ec) == 0)) {
    opened = OpenFile(Access::Immutable, problem, salvage);
  }
  if (opened == Opened::NotWritable) opened = Opened::Failed;
  readOnly_ = opened == Opened::Ok;
  return opened;
}

SqliteStore::Opened SqliteStore::OpenFile(Access access, std::string& problem, SalvagedValues* salvage) {
  std::error_code ec;
  if (access == Access::ReadWrite && path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    problem = "cannot create its folder: " + ec.message();
    return Opened::Failed;
  }

  if (!HasDatabaseHeader(path_)) {
    problem = "not a database file";
    if (salvage != nullptr) *salvage = SalvageFileImage(path_);
    return Opened::Damaged;
  }

  const bool writing = access == Access::ReadWrite;
  auto damaged = [&] {
    if (salvage != nullptr) *salvage = Salvage(db_, path_);
    Close();
    return Opened::Damaged;
  };
  auto fail = [&](int rc, bool firstRead = false) {
    problem = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (firstRead ? IsUnreadable(rc) : IsDamage(rc)) return damaged();
    Close();
    const bool cannotWrite = (rc & 0xff) == SQLITE_READONLY || (!writing && (rc & 0xff) == SQLITE_CANTOPEN);
    return cannotWrite && Exists(path_) ? Opened::NotWritable : Opened::Failed;
  };
  auto unusable = [&](std::string why) {
    problem = std::move(why);
    return damaged();
  };

  int rc = SQLITE_OK;
  if (writing) {
    const std::u8string name = path_.u8string();
    rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db_,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  } else {
    const std::string uri = FileUri(path_, access == Access::ReadOnly ? "mode=ro" : "immutable=1");
    rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  }
  if (rc != SQLITE_OK) return fail(rc);
  // SQLite quietly opens a file it may not write read-only.
  if (writing && sqlite3_db_readonly(db_, "main") == 1) {
    Close();
    problem = "the file cannot be written";
    return Opened::NotWritable;
  }
  sqlite3_busy_timeout(db_, kOutsidePlayWaitMs);
  // Until the file passes the checks below, closing must not fold its WAL
  // into it: a file moved aside keeps the bytes it had.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The full check, not quick_check: only it compares the key index with the
  // table, and a stale index reads saved values as missing. The save is a few
  // pages, so it costs microseconds.
  std::vector<std::string> rows;
  rc = Exec(db_, "PRAGMA integrity_check", &rows);
  if (rc != SQLITE_OK) return fail(rc, true);
  if (rows.size() != 1 || rows[0] != "ok") {
    return unusable("integrity_check: " + (rows.empty() ? std::string("no answer") : rows[0]));
  }

  // A kv of another shape (not ours, or from a later version) is as unusable
  // as a damaged file, and is moved aside the same way.
  rows.clear();
  rc = Exec(db_, "SELECT type FROM sqlite_master WHERE name = 'kv'", &rows);
  if (rc == SQLITE_OK && !rows.empty()) {
    if (rows[0] != "table") return unusable("kv is a " + rows[0] + ", not a table");
    rc = Exec(db_, "SELECT key, value FROM kv WHERE 0");
    if ((rc & 0xff) == SQLITE_ERROR) return unusable(std::string("unexpected kv table: ") + sqlite3_errmsg(db_));
  }
  if (rc != SQLITE_OK) return fail(rc);

  if (writing) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    rows.clear();
    rc = Exec(db_, "PRAGMA journal_mode=WAL", &rows);
    if (rc == SQLITE_OK && (rows.empty() || rows[0] != "wal")) {
      // Still durable with a rollback journal, just slower; not worth failing.
      Log::Warning("store: " + path_.string() + " cannot use WAL, journal mode is " +
                   (rows.empty() ? std::string("unknown") : rows[0]));
    }
    const std::string limits = "PRAGMA wal_autocheckpoint=" + std::to_string(kLogCheckpointPages) +
                               "; PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimitBytes);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, limits.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) {
      rc = Exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    }
    if (rc == SQLITE_OK) rc = StampVersion(db_);
    if (rc != SQLITE_OK) return fail(rc);
  }

  // Stored values that are not 32-bit integers read as missing, so they add
  // as 0; sums are held to the 32-bit range. ?2 is within +-2^32.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&get_, "SELECT value FROM kv WHERE key = ?1"},
      {&set_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
      {&add_,
       "INSERT INTO kv(key, value) VALUES(?1, max(-2147483648, min(2147483647, ?2))) ON CONFLICT(key) DO UPDATE "
       "SET value = max(-2147483648, min(2147483647, ?2 + CASE WHEN typeof(value) = 'integer' AND value BETWEEN "
       "-2147483648 AND 2147483647 THEN value ELSE 0 END))"},
      {&raise_,
       "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = CASE WHEN typeof(value) "
       "= 'integer' AND value BETWEEN ?2 AND 2147483647 THEN value ELSE ?2 END"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
      // IMMEDIATE takes the write lock at once, so a sum is never based on a
      // value another game has changed since.
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  sqlite3_busy_timeout(db_, kPlayWaitMs);
  return Opened::Ok;
}

std::optional<int> SqliteStore::FileValue(std::string_view key) const {
  if (db_ == nullptr || wipePending_) return std::nullopt;
  std::optional<int> result;
  int rc = BindKey(get_, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    const sqlite3_int64 stored = sqlite3_column_int64(get_, 0);
    if (sqlite3_column_type(get_, 0) == SQLITE_INTEGER && stored >= std::numeric_limits<int>::min() &&
        stored <= std::numeric_limits<int>::max()) {
      result = static_cast<int>(stored);
    } else {
      Log::Warning("store: key '" + std::string(key) + "' in " + path_.string() +
                   " does not hold a 32-bit integer; reading it as missing");
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("store: could not read key '" + std::string(key) + "' from " + path_.string() + ": " +
               sqlite3_errmsg(db_));
  }
  Rewind(get_);
  return result;
}

namespace {

// What a queued step makes of the value before it.
std::optional<int> Apply(std::optional<int> value, bool raises, int64_t amount) {
  if (!raises) return SaturatingAdd(value.value_or(0), amount);
  const int floor = static_cast<int>(amount);  // a RaiseInt's own int
  return std::max(value.value_or(floor), floor);
}

}  // namespace

std::optional<int> SqliteStore::Find(std::string_view key) const {
  auto it = pending_.find(key);
  if (it == pending_.end()) return FileValue(key);
  const Change& change = it->second;
  std::optional<int> value = change.replaces ? change.value : FileValue(key);
  for (const Step& step : change.steps) value = Apply(value, step.raises, step.amount);
  return value;
}

bool SqliteStore::Flush(int waitMs) {
  if (pending_.empty() && !wipePending_) return true;
  if (db_ == nullptr || readOnly_) return false;

  auto step = [&](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    Rewind(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  auto run = [&](sqlite3_stmt* statement, std::string_view key, std::optional<int64_t> number) {
    int rc = BindKey(statement, key);
    if (rc == SQLITE_OK && number) rc = sqlite3_bind_int64(statement, 2, *number);
    return rc == SQLITE_OK ? step(statement) : rc;
  };

  sqlite3_busy_timeout(db_, waitMs);
  int rc = step(begin_);
  if (rc == SQLITE_OK && wipePending_) rc = step(deleteAll_);
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    const auto& [key, change] = *it;
    if (change.replaces) rc = change.value ? run(set_, key, *change.value) : run(delete_, key, std::nullopt);
    for (size_t i = 0; rc == SQLITE_OK && i < change.steps.size(); ++i) {
      rc = run(change.steps[i].raises ? raise_ : add_, key, change.steps[i].amount);
    }
  }
  if (rc == SQLITE_OK) rc = step(commit_);
  sqlite3_busy_timeout(db_, kPlayWaitMs);

  waitingForLock_ = rc != SQLITE_OK && IsBusy(rc);
  if (rc != SQLITE_OK) {
    lastProblem_ = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) step(rollback_);
    return false;
  }
  pending_.clear();
  wipePending_ = false;
  logHasWrites_ = true;
  if (refusals_ > 0) {
    Log::Info("store: " + path_.string() + " takes writes again; the changes kept since were written, after " +
              std::to_string(refusals_) + " refused tries");
    refusals_ = 0;
    framesToRetry_ = 0;
  }
  return true;
}

void SqliteStore::WriteAfterChange(std::string_view what, const char* action) {
  // While the file is locked or refuses, later changes join the queue
  // without a try of their own; the next try comes after a frame.
  if (waitingForLock_ || refusals_ > 0 || Flush(kPlayWaitMs) || waitingForLock_ || db_ == nullptr || readOnly_) {
    return;
  }
  Refused(what, action);
}

void SqliteStore::Refused(std::string_view what, const char* action) {
  if (refusals_++ == 0) {
    Log::Error("store: could not " + std::string(action) + " " + std::string(what) + " in " + path_.string() + ": " +
               lastProblem_ +
               "; changes are kept for this session and written once the file takes them (tried again less and "
               "less often)");
  }
  framesToRetry_ = std::min(kMaxRetryFrames, 1 << std::min(refusals_, 16));
}

void SqliteStore::Store(std::string_view key, int value) {
  Change& change = pending_[std::string(key)];
  change = {true, value, {}};
  WriteAfterChange("key '" + std::string(key) + "'", "save");
}

void SqliteStore::Queue(std::string_view key, Step step) {
  Change& change = pending_[std::string(key)];
  if (change.replaces) {
    change.value = Apply(change.value, step.raises, step.amount);
  } else if (!change.steps.empty() && change.steps.back().raises == step.raises) {
    // Past 2^32 either way every 32-bit value saturates alike, so a sum held
    // there adds as the steps would have, and never overflows.
    constexpr int64_t kReach = int64_t{1} << 32;
    int64_t& amount = change.steps.back().amount;
    amount = step.raises ? std::max(amount, step.amount)
                         : std::clamp(amount + std::clamp(step.amount, -kReach, kReach), -kReach, kReach);
  } else {
    change.steps.push_back(step);
  }
  WriteAfterChange("key '" + std::string(key) + "'", step.raises ? "raise" : "add to");
}

void SqliteStore::Add(std::string_view key, int64_t delta) { Queue(key, {false, delta}); }

void SqliteStore::Raise(std::string_view key, int value) { Queue(key, {true, value}); }

void SqliteStore::Erase(std::string_view key) {
  pending_[std::string(key)] = {true, std::nullopt, {}};
  WriteAfterChange("key '" + std::string(key) + "'", "delete");
}

void SqliteStore::EraseAll() {
  pending_.clear();
  wipePending_ = true;
  WriteAfterChange("all keys", "delete");
}

void SqliteStore::AfterFrame() {
  if (pending_.empty() && !wipePending_) return;
  if (framesToRetry_ > 0 && --framesToRetry_ > 0) return;
  // A retry only costs a try at the lock: it never waits.
  if (!Flush(0) && !waitingForLock_ && db_ != nullptr && !readOnly_) Refused("the changes kept", "write");
}

void SqliteStore::AfterSceneLoad() {
  if (db_ == nullptr || readOnly_) return;
  if (refusals_ == 0) Flush(kPlayWaitMs);
  if (!logHasWrites_) return;
  // Folds the log into the file and empties it. Another game reading the
  // file may hold it back; the log stays bounded by its size limit anyway.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
    logHasWrites_ = false;
  }
}

}  // namespace engine
