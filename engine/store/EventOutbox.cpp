/*
 * Queues analytics events in memory and moves them into a SQLite file, or keeps them in memory
 * alone when there is no usable file. Append puts an event in pending_ and, with a file open, has
 * Flush write the whole queue in one transaction. If that fails the queue stays as it was, to be
 * tried again by the next Append or the destructor. Events shows the stored rows followed by the
 * queue, numbered as the file is expected to number them. A null db_ marks memory mode throughout,
 * and limit_ bounds both the table and the queue.
 */
#include "engine/store/EventOutbox.h"

#include <sqlite3.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/store/SaveFileGuard.h"

namespace engine {
namespace {

// Milliseconds to wait for another connection's lock: short while appending, long while opening
// and in the destructor.
constexpr int kPlayWaitMs = 10;
constexpr int kOutsidePlayWaitMs = 3000;

// Finalises on every path out.
struct Statement {
  sqlite3_stmt* s = nullptr;
  // A failed prepare leaves `s` null, so check ok() before binding or stepping; finalising null
  // does nothing.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return s != nullptr; }
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// SQLite gives a null pointer for a NULL column, which std::string must not be built from.
std::string Text(sqlite3_stmt* s, int column) {
  const unsigned char* text = sqlite3_column_text(s, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// A limit of zero becomes one, as Trim would otherwise drop each event at once. An empty path
// selects memory mode without a warning.
EventOutbox::EventOutbox(std::filesystem::path file, size_t limit)
    : path_(std::move(file)), limit_(limit == 0 ? 1 : limit) {
  if (path_.empty()) return;
  std::string problem;
  if (!Open(problem)) {
    Log::Warning("analytics: cannot keep events in " + path_.string() + " (" + problem +
                 "); they are kept in memory for this session only");
  }
}

EventOutbox::~EventOutbox() {
  if (db_ && !pending_.empty() && !Flush(kOutsidePlayWaitMs)) {
    Log::Error("analytics: " + std::to_string(pending_.size()) + " event(s) could not be written to " + path_.string());
  }
  sqlite3_close_v2(db_);
}

bool EventOutbox::Open(std::string& problem) {
  // The store has said why already; the events follow its progress into memory.
  if (const SaveFileGuard guard = CheckSaveFile(path_); guard.kind != SaveFileGuard::Kind::None) {
    problem = guard.reason;
    return false;
  }
  const std::u8string name = path_.u8string();
  int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // SQLite may fall back to opening a write-protected file read-only and still report success, so
  // that is turned into a failure here.
  if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) rc = SQLITE_READONLY;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db_, kOutsidePlayWaitMs);
    // As the store does: a write-ahead log, synced at checkpoints, so an event costs no disk sync.
    rc = Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
      rc = Exec(
          db_,
          "CREATE TABLE IF NOT EXISTS analytics_outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT "
          "NULL, session INTEGER NOT NULL, name TEXT NOT NULL, properties TEXT NOT NULL);"
          "CREATE TABLE IF NOT EXISTS analytics_sessions(id INTEGER PRIMARY KEY AUTOINCREMENT, started_ms INTEGER)");
  }
  if (rc == SQLITE_OK) {
    // A table of another shape (not ours) is read as a failure, never overwritten.
    Statement probe(db_, "SELECT seq, time_ms, session, name, properties FROM analytics_outbox WHERE 0");
    if (!probe.ok()) rc = SQLITE_ERROR;
  }
  if (rc != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before closing. Even a failed open
    // can leave a handle to release.
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, kPlayWaitMs);
  return true;
}

bool EventOutbox::persistent() const { return db_ != nullptr; }

// Called inside Flush's transaction: a rollback takes the row back along with the number.
std::optional<int64_t> EventOutbox::TakeSession() {
  Statement insert(db_, "INSERT INTO analytics_sessions(started_ms) VALUES(NULL)");
  if (!insert.ok() || sqlite3_step(insert.s) != SQLITE_DONE) return std::nullopt;
  return sqlite3_last_insert_rowid(db_);
}

// AUTOINCREMENT records the highest id given out: after 7 this foretells 8, and with no record 1.
// Nothing is reserved, so another connection may still take that number first.
int64_t EventOutbox::ExpectedSession() const {
  if (session_) return *session_;
  Statement read(db_, "SELECT seq FROM sqlite_sequence WHERE name = 'analytics_sessions'");
  return read.ok() && sqlite3_step(read.s) == SQLITE_ROW ? sqlite3_column_int64(read.s, 0) + 1 : 1;
}

void EventOutbox::Trim(std::deque<OutboxEvent>& events) const {
  while (events.size() > limit_) events.pop_front();
}

void EventOutbox::Append(int64_t timeMs, std::string name, std::string properties) {
  if (!db_ && !session_) session_ = 1;
  // In the file, the session number comes with the first write that lands.
  OutboxEvent event{db_ ? 0 : nextMemorySeq_++, timeMs, session_.value_or(0), std::move(name), std::move(properties)};
  pending_.push_back(std::move(event));
  if (db_) {
    Flush(kPlayWaitMs);
  }
  // Only matters when events stayed queued: with a limit of 3 and a locked file, a fourth event
  // pushes out the oldest.
  Trim(pending_);
}

bool EventOutbox::Flush(int waitMs) {
  if (!db_ || pending_.empty()) return true;
  sqlite3_busy_timeout(db_, waitMs);
  // Takes the write lock up front, so a busy file is noticed before any row is inserted.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  // Taken in the transaction of the run's first events, so a locked file
  // holds it back with them instead of stalling play for it.
  std::optional<int64_t> session = session_;
  if (rc == SQLITE_OK && !session) {
    session = TakeSession();
    if (!session) rc = SQLITE_ERROR;
  }
  {
    Statement insert(db_, "INSERT INTO analytics_outbox(time_ms, session, name, properties) VALUES(?1, ?2, ?3, ?4)");
    if (!insert.ok()) rc = SQLITE_ERROR;
    for (size_t i = 0; rc == SQLITE_OK && i < pending_.size(); ++i) {
      const OutboxEvent& e = pending_[i];
      sqlite3_bind_int64(insert.s, 1, e.timeMs);
      sqlite3_bind_int64(insert.s, 2, *session);
      sqlite3_bind_text(insert.s, 3, e.name.c_str(), static_cast<int>(e.name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert.s, 4, e.properties.c_str(), static_cast<int>(e.properties.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(insert.s) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
      // Readies the statement for the next event; its bindings are then replaced.
      sqlite3_reset(insert.s);
    }
  }
  if (rc == SQLITE_OK) {
    // With a highest seq of 12 and a limit of 5, rows up to 7 go and 8 to 12 stay.
    Statement trim(db_, "DELETE FROM analytics_outbox WHERE seq <= (SELECT max(seq) FROM analytics_outbox) - ?1");
    if (!trim.ok()) rc = SQLITE_ERROR;
    if (rc == SQLITE_OK) {
      sqlite3_bind_int64(trim.s, 1, static_cast<sqlite3_int64>(limit_));
      if (sqlite3_step(trim.s) != SQLITE_DONE) rc = SQLITE_ERROR;
    }
  }
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  // Some errors end the transaction by themselves, and a failed BEGIN never started one;
  // autocommit is off only while one is still open.
  if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  sqlite3_busy_timeout(db_, kPlayWaitMs);
  if (rc != SQLITE_OK) return false;
  // Remembered only after the commit, so session_ never holds a number that was rolled back.
  session_ = session;
  pending_.clear();
  return true;
}

std::vector<OutboxEvent> EventOutbox::Events() const {
  std::deque<OutboxEvent> all;
  if (db_) {
    Statement read(db_, "SELECT seq, time_ms, session, name, properties FROM analytics_outbox ORDER BY seq");
    while (read.ok() && sqlite3_step(read.s) == SQLITE_ROW) {
      all.push_back({sqlite3_column_int64(read.s, 0), sqlite3_column_int64(read.s, 1), sqlite3_column_int64(read.s, 2),
                     Text(read.s, 3), Text(read.s, 4)});
    }
  }
  // If the file ends at 12, two queued events are shown as 13 and 14.
  int64_t seq = all.empty() ? 0 : all.back().seq;
  const int64_t session = db_ && !pending_.empty() ? ExpectedSession() : 0;
  for (OutboxEvent e : pending_) {
    if (db_) {  // where the file will put it
      e.seq = ++seq;
      e.session = session;
    }
    all.push_back(std::move(e));
  }
  Trim(all);
  return {all.begin(), all.end()};
}

}  // namespace engine
