#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

// One recorded event: when (milliseconds since 1970, UTC), in which session
// of the game, its name and its properties as the caller encoded them.
struct OutboxEvent {
  int64_t seq = 0;  // increasing, never reused
  int64_t timeMs = 0;
  int64_t session = 0;
  std::string name;
  std::string properties;
};

// Events waiting for a reader, kept in the player's SQLite file in a table of
// their own (analytics_outbox) beside the key-value store, which is opened
// and checked first. Past `limit` events the oldest are dropped, so the file
// never grows without end. A session number is taken from the file
// (analytics_sessions, never reused) with the first events written.
//
// Like the store it never fails on file trouble: a file it cannot write, or
// one the store leaves alone (a link, a newer save: SaveFileGuard.h), keeps
// the events in memory for the session (persistent() is false); a write held
// back by another program's lock, the session number's too, waits at most
// 10 ms and is tried again with the next event and at close. An empty path
// keeps everything in memory.
//
// In a browser `file` names the page's database instead (IndexedDB, with the
// counters for sessions and seq in local storage); see EventOutboxInBrowser.cpp.
class EventOutbox {
 public:
  static constexpr size_t kDefaultLimit = 10000;

  explicit EventOutbox(std::filesystem::path file, size_t limit = kDefaultLimit);
  ~EventOutbox();
  EventOutbox(const EventOutbox&) = delete;
  EventOutbox& operator=(const EventOutbox&) = delete;

  void Append(int64_t timeMs, std::string name, std::string properties);
  // Oldest first: what the file holds, then what it has not taken yet.
  std::vector<OutboxEvent> Events() const;
  size_t limit() const { return limit_; }
  bool persistent() const;
  // One event as the outbox's export writes it. A browser keeps each event's
  // line beside it, so the page can export them without the game's help
  // (Module.exportAnalytics()); natively the export reads Events().
  void SetExportLine(std::function<std::string(const OutboxEvent&)> line) { exportLine_ = std::move(line); }

 private:
  bool Open(std::string& problem);
  // The run's session number: natively a new one, taken inside the caller's
  // transaction; in a browser the page's counter's, at the first event.
  std::optional<int64_t> TakeSession();
  // The session number the file has given this run, or will give it.
  int64_t ExpectedSession() const;
  bool Flush(int waitMs);
  void Trim(std::deque<OutboxEvent>& events) const;

  std::filesystem::path path_;
  size_t limit_;
  sqlite3* db_ = nullptr;
  std::optional<int64_t> session_;
  int64_t nextMemorySeq_ = 1;
  std::deque<OutboxEvent> pending_;  // not in the file yet; all of them without one
  std::function<std::string(const OutboxEvent&)> exportLine_;
  bool browserKeeps_ = false;  // in a browser: the page has the counters and keeps the events
};

}  // namespace engine
