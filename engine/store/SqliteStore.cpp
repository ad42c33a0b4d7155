#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Long enough to ride out another process checkpointing, short enough not to
// freeze the game for good.
constexpr int kBusyTimeoutMs = 3000;

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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
  std::string problem;
  Opened opened = OpenFile(problem);
  if (opened == Opened::Damaged) {
    fs::path aside;
    std::string moveProblem;
    if (MoveAside(path_, aside, moveProblem)) {
      Log::Warning("store: " + path_.string() + " is damaged (" + problem + "); moved it to " + aside.string() +
                   " and started a new one");
      opened = OpenFile(problem);
    } else {
      problem += "; could not move it aside: " + moveProblem;
      opened = Opened::Failed;
    }
  }
  if (opened != Opened::Ok) {
    Log::Error("store: cannot use " + path_.string() + " (" + problem +
               "); progress is kept in memory for this session only");
  }
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Close() {
  for (sqlite3_stmt** statement : {&get_, &set_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqliteStore::Opened SqliteStore::OpenFile(std::string& problem) {
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) {
    problem = "cannot create its folder: " + ec.message();
    return Opened::Failed;
  }

  if (!HasDatabaseHeader(path_)) {
    problem = "not a database file";
    return Opened::Damaged;
  }

  auto fail = [&](int rc) {
    problem = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return IsDamage(rc) ? Opened::Damaged : Opened::Failed;
  };
  auto unusable = [&](std::string why) {
    problem = std::move(why);
    Close();
    return Opened::Damaged;
  };

  const std::u8string name = path_.u8string();
  int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file passes the checks below, closing must not fold its WAL
  // into it: a file moved aside keeps the bytes it had.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The full check, not quick_check: only it compares the key index with the
  // table, and a stale index reads saved values as missing. The save is a few
  // pages, so it costs microseconds.
  std::vector<std::string> rows;
  rc = Exec(db_, "PRAGMA integrity_check", &rows);
  if (rc != SQLITE_OK) return fail(rc);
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
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  rows.clear();
  rc = Exec(db_, "PRAGMA journal_mode=WAL", &rows);
  if (rc == SQLITE_OK && (rows.empty() || rows[0] != "wal")) {
    // Still durable with a rollback journal, just slower; not worth failing.
    Log::Warning("store: " + path_.string() + " cannot use WAL, journal mode is " +
                 (rows.empty() ? std::string("unknown") : rows[0]));
  }
  if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK) rc = Exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
  if (rc != SQLITE_OK) return fail(rc);

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&get_, "SELECT value FROM kv WHERE key = ?1"},
      {&set_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
      {&delete_, "DELETE FROM kv WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM kv"},
  };
  for (const auto& [statement, sql] : statements) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return Opened::Ok;
}

bool SqliteStore::Write(sqlite3_stmt* statement, std::optional<std::string_view> key, std::optional<int> value,
                        const char* action) {
  if (db_ == nullptr) return false;
  int rc = key ? BindKey(statement, *key) : SQLITE_OK;
  if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(statement, 2, *value);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  Rewind(statement);
  if (rc == SQLITE_DONE) return true;
  const std::string what = key ? "key '" + std::string(*key) + "'" : std::string("all keys");
  Log::Error("store: could not " + std::string(action) + " " + what + " in " + path_.string() + ": " + message +
             "; the change holds for this session only");
  return false;
}

std::optional<int> SqliteStore::Find(std::string_view key) const {
  if (auto it = overlay_.find(key); it != overlay_.end()) return it->second;
  if (db_ == nullptr || fileStale_) return std::nullopt;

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

void SqliteStore::Store(std::string_view key, int value) {
  const bool saved = Write(set_, key, value, "save");
  auto it = overlay_.find(key);
  if (saved && !fileStale_) {
    if (it != overlay_.end()) overlay_.erase(it);
  } else if (it != overlay_.end()) {
    it->second = value;
  } else {
    overlay_.emplace(std::string(key), value);
  }
}

void SqliteStore::Erase(std::string_view key) {
  const bool saved = Write(delete_, key, std::nullopt, "delete");
  auto it = overlay_.find(key);
  if (saved) {
    // With a stale file the key reads as missing anyway.
    if (it != overlay_.end()) overlay_.erase(it);
  } else if (it != overlay_.end()) {
    it->second = std::nullopt;
  } else {
    overlay_.emplace(std::string(key), std::nullopt);
  }
}

void SqliteStore::EraseAll() {
  const bool saved = Write(deleteAll_, std::nullopt, std::nullopt, "delete");
  overlay_.clear();
  fileStale_ = !saved;
}

}  // namespace engine
