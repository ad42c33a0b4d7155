/*
 * Tests the queue of events that EventOutbox keeps in the same SQLite file as the player's values.
 * The tests append events, close and reopen the file, and compare names, sequence numbers and
 * session numbers. Others hold the file's write lock from a second connection, or put a folder in
 * its place, to see that events are kept in memory and, once the lock is gone, written in their
 * old order.
 */
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/EventOutbox.h"
#include "engine/store/SqliteStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named after itself. It is removed before use as well as after, so
// leftovers from an aborted run cannot add events to the counts.
class EventOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pourfall-outbox-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "player.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Lists the names in the order Events() gives them, so the comparisons below check order as well
  // as content.
  static std::vector<std::string> Names(const EventOutbox& outbox) {
    std::vector<std::string> names;
    for (const OutboxEvent& e : outbox.Events()) names.push_back(e.name);
    return names;
  }

  fs::path dir_, file_;
};

TEST_F(EventOutboxTest, EventsSharePlayersFileAndOutliveTheRunEachRunItsOwnSession) {
  {
    SqliteStore store(file_);
    store.SetInt("totalplayercurrency", 12);
    EventOutbox outbox(file_);
    EXPECT_TRUE(outbox.persistent());
    outbox.Append(1000, "a", "{\"n\":1}");
    outbox.Append(2000, "b", "{}");
  }
  SqliteStore store(file_);
  EXPECT_EQ(store.GetInt("totalplayercurrency"), 12) << "the key-value store is untouched";
  // This second outbox has its own run, so its event must get a higher session number, while the
  // two events of the first run share one.
  EventOutbox outbox(file_);
  outbox.Append(3000, "c", "{}");
  std::vector<OutboxEvent> events = outbox.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "a");
  EXPECT_EQ(events[0].timeMs, 1000);
  EXPECT_EQ(events[0].properties, "{\"n\":1}");
  EXPECT_EQ(events[0].session, events[1].session);
  EXPECT_GT(events[2].session, events[1].session) << "a new run is a new session";
  EXPECT_LT(events[1].seq, events[2].seq);
}

TEST_F(EventOutboxTest, PastItsLimitTheOldestAreDroppedAndNumbersAreNeverReused) {
  {
    EventOutbox outbox(file_, 3);
    // Five events with a limit of three leave 3, 4 and 5. After reopening, one more pushes out 3,
    // and its number is 6: numbering goes on from the highest ever given, not from the count of
    // rows left.
    for (const char* name : {"1", "2", "3", "4", "5"}) outbox.Append(0, name, "{}");
    EXPECT_EQ(Names(outbox), (std::vector<std::string>{"3", "4", "5"}));
  }
  EventOutbox outbox(file_, 3);
  outbox.Append(0, "6", "{}");
  EXPECT_EQ(Names(outbox), (std::vector<std::string>{"4", "5", "6"}));
  EXPECT_EQ(outbox.Events().back().seq, 6);

  EventOutbox memory("", 2);
  for (const char* name : {"x", "y", "z"}) memory.Append(0, name, "{}");
  EXPECT_EQ(Names(memory), (std::vector<std::string>{"y", "z"}));
}

TEST_F(EventOutboxTest, ALockedFileHoldsEventsBackUntilItIsFree) {
  EventOutbox outbox(file_);
  outbox.Append(0, "first", "{}");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.string().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the append
  // below is certain to find the file locked.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  outbox.Append(0, "while locked", "{}");
  EXPECT_EQ(Names(outbox), (std::vector<std::string>{"first", "while locked"})) << "kept, not lost";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock gone this append has to write the waiting event first and then its own, or the
  // reopened outbox would list them in the wrong order.
  outbox.Append(0, "after", "{}");

  EventOutbox reopened(file_);
  EXPECT_EQ(Names(reopened), (std::vector<std::string>{"first", "while locked", "after"}));
}

// Another program holding the lock as a run records its first event: the
// session number waits with the event instead of stalling the frame.
TEST_F(EventOutboxTest, TheFirstEventOfARunNeverWaitsForALock) {
  { EventOutbox(file_).Append(0, "earlier run", "{}"); }
  // The outbox is opened before the lock is taken but has not yet appended anything, so its
  // session number is still open when the first event arrives.
  EventOutbox outbox(file_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Not a performance figure: only a guard against the seconds a lock once cost.
  const auto start = std::chrono::steady_clock::now();
  outbox.Append(0, "first", "{}");
  outbox.Append(0, "second", "{}");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  const std::vector<OutboxEvent> waiting = outbox.Events();
  ASSERT_EQ(waiting.size(), 3u);
  // The earlier run's event holds the last session number in the file, so the waiting events show
  // that number plus one before anything is written.
  EXPECT_EQ(waiting[1].session, waiting[0].session + 1) << "the number the file will give";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  outbox.Append(0, "after", "{}");

  EventOutbox reopened(file_);
  const std::vector<OutboxEvent> events = reopened.Events();
  EXPECT_EQ(Names(reopened), (std::vector<std::string>{"earlier run", "first", "second", "after"}));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_GT(events[1].session, events[0].session);
  // Events 1 and 2 waited for the lock and event 3 did not, yet all belong to one outbox and must
  // end up in one session.
  EXPECT_EQ(events[1].session, events[3].session) << "one run, one session";
}

TEST_F(EventOutboxTest, AFileItCannotUseKeepsTheEventsInMemory) {
  LogCapture log;
  // SQLite cannot open a folder as a database, whatever the user's rights, so this failure also
  // works when the tests run as root.
  fs::create_directories(file_);  // a folder where the file should be
  EventOutbox outbox(file_);
  EXPECT_FALSE(outbox.persistent());
  outbox.Append(5, "kept", "{}");
  EXPECT_EQ(Names(outbox), (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "in memory"));
}

}  // namespace
}  // namespace engine
