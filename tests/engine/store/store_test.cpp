/*
 * Tests the key-value stores, first against a contract that MemoryStore and SqliteStore share,
 * then SqliteStore alone with files that are reopened, locked, read-only, damaged, linked, newer
 * than the game or on a full disk. Results are looked at from several sides: the store's own
 * reads, a separate SQLite connection through ExecRaw and QueryRaw, the bytes of the file, and the
 * captured log. Much of the store's work happens when it is opened or closed, so the inner scopes
 * in the tests matter: they decide when a file is checked, written or let go. Tests that fork
 * close their stores first, since an SQLite connection must not be carried into a child.
 */
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/EventOutbox.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFileGuard.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
// Tests that need a child process are compiled only where this is defined; elsewhere they are
// absent, not skipped.
#define POURFALL_HAS_FORK 1
#endif
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh folder per test, named after it so parallel runs never collide.
class TempDir {
 public:
  // The random number keeps two runs of the same test apart, for example from two build folders at
  // once.
  TempDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("pourfall-") + info->test_suite_name() + "-" + info->name() + "-" +
                       std::to_string(std::random_device{}());
    // Names of typed and parameterized tests contain a slash, as in "StoreContractTest/Memory",
    // which would make a nested path. Anything but letters, digits and hyphens becomes an
    // underscore.
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
    }
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that is missing or cannot be opened reads as an empty string, so a test that needs
// content has to check for it.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares whole files without dumping megabytes of bytes on failure.
testing::AssertionResult HasBytes(const fs::path& file, const std::string& expected) {
  const std::string actual = ReadBytes(file);
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << file << " holds " << actual.size() << " bytes that differ from the "
                                     << expected.size() << " expected";
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the file
// is complete when the next line runs. Earlier content is replaced.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Runs SQL on the file through a connection of its own, as another process would.
void ExecRaw(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves this helper only, not the test that called it.
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string QueryRaw(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // The placeholder stays when the file does not open, the statement is invalid or no row matches.
  // A comparison then fails with a readable text instead of passing by chance.
  std::string result = "<no row>";
  if (sqlite3_open(file.string().c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // The statement has to go before the connection, since sqlite3_close refuses to close while
    // one is left. Both calls accept null, so the failed paths need no branches.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// Files in the folder that look like a moved-aside copy of player.db.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
  // The whole name has to match, so "-wal" and "-shm" companions of a moved file are not counted
  // as copies. The last group is the counter added when a name is already taken.
  static const std::regex pattern(R"(player\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Keys that break stores which build SQL from strings, use LIKE, stop at NUL,
// or fold case.
const std::vector<std::string>& OddKeys() {
  // A key's place in the list also serves as its value in the tests, so the entries must stay
  // distinct. The s suffix on the key with a NUL keeps all its 10 bytes; as a plain literal it
  // would end after "nul".
  static const std::vector<std::string> keys = {
      "",
      "it's",
      "\"quoted\"",
      "x'); DROP TABLE kv; --",
      "100%",
      "a_b",
      "Level",
      "level",
      "with space ",
      "line\nbreak\ttab",
      "ünïcødé 🎮 ключ",
      "nul\0inside"s,
      "\xff\xfe not utf-8"s,
      std::string(10000, 'k'),
  };
  return keys;
}

// ---- The contract every store keeps ----

struct MakeMemoryStore {
  static std::unique_ptr<KeyValueStore> Make(const fs::path&) { return std::make_unique<MemoryStore>(); }
};
// Both makers offer the same static Make, so the typed fixture can build either store without
// knowing which. The memory store has no use for the folder.
struct MakeSqliteStore {
  static std::unique_ptr<KeyValueStore> Make(const fs::path& dir) {
    return std::make_unique<SqliteStore>(StorePath(dir));
  }
};

template <typename Maker>
class StoreContractTest : public testing::Test {
 protected:
  // The plain contract never has anything to complain about.
  void TearDown() override {
    // TearDown runs before the members are destroyed, so what a store logs while closing is not
    // counted here.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  }

  // Members are built in this order and destroyed in reverse. The folder must exist before the
  // store opens a file in it, and the store must close that file before the folder is removed.
  LogCapture log_;
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_ = Maker::Make(dir_.path());
};

struct StoreNames {
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MakeMemoryStore> ? "Memory" : "Sqlite";
  }
};

using StoreMakers = testing::Types<MakeMemoryStore, MakeSqliteStore>;
// The third argument names the variants Memory and Sqlite in place of bare numbers.
TYPED_TEST_SUITE(StoreContractTest, StoreMakers, StoreNames);

TYPED_TEST(StoreContractTest, MissingKeysReadAsTheDefaultAndZeroIsAValue) {
  KeyValueStore& store = *this->store_;
  EXPECT_FALSE(store.HasKey("best"));
  EXPECT_EQ(store.GetInt("best"), 0);
  EXPECT_EQ(store.GetInt("best", -7), -7);

  // A stored zero and a missing key both read as 0 by default. HasKey and a default other than 0
  // tell them apart.
  store.SetInt("zero", 0);
  EXPECT_TRUE(store.HasKey("zero"));
  EXPECT_EQ(store.GetInt("zero", 9), 0);
  EXPECT_FALSE(store.HasKey("best"));
}

TYPED_TEST(StoreContractTest, KeepsTheLastValueAcrossTheWholeIntRange) {
  KeyValueStore& store = *this->store_;
  // The fallback of 42 is not among the values, so a value that was lost cannot pass for one that
  // was kept.
  for (int value : {INT_MIN, -1, 0, 1, 123456789, INT_MAX}) {
    store.SetInt("score", value);
    EXPECT_EQ(store.GetInt("score", 42), value);
  }
}

TYPED_TEST(StoreContractTest, AddIntCountsAMissingValueAsZeroAndSaturates) {
  KeyValueStore& store = *this->store_;
  store.AddInt("coins", 5);
  EXPECT_EQ(store.GetInt("coins", -1), 5);
  store.AddInt("coins", -7);
  EXPECT_EQ(store.GetInt("coins"), -2);

  struct Case {
    int start;
    int64_t delta;
    int expected;
  };
  // The delta is 64 bits wide and the result is cut to int only after adding. With -2,000,000,000
  // + 4,000,000,000 the sum fits; a store that cut the delta to INT_MAX first would end at
  // 147,483,647 instead of 2,000,000,000.
  const Case cases[] = {
      {INT_MAX - 1, 10, INT_MAX},
      {INT_MIN + 1, -10, INT_MIN},
      {-5, INT64_MAX, INT_MAX},
      {5, INT64_MIN, INT_MIN},
      {-2'000'000'000, 4'000'000'000, 2'000'000'000},
      {INT_MAX, 0, INT_MAX},
  };
  for (const Case& c : cases) {
    store.SetInt("coins", c.start);
    store.AddInt("coins", c.delta);
    EXPECT_EQ(store.GetInt("coins"), c.expected) << c.start << " + " << c.delta;
  }
}

TYPED_TEST(StoreContractTest, RaiseIntKeepsTheLargerValueAndSetIntStillLowers) {
  KeyValueStore& store = *this->store_;
  // AddInt counts a missing value as 0, but RaiseInt must not: the larger of 0 and -4 would be 0,
  // while the test wants -4.
  store.RaiseInt("level", -4);
  EXPECT_EQ(store.GetInt("level"), -4) << "a missing value takes the raise";

  const std::pair<int, int> cases[] = {{2, 1}, {1, 2}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN + 1}, {-1, -1}};
  for (auto [stored, raise] : cases) {
    store.SetInt("level", stored);
    store.RaiseInt("level", raise);
    EXPECT_EQ(store.GetInt("level"), std::max(stored, raise)) << stored << " raised to " << raise;
  }
  store.SetInt("level", 0);
  EXPECT_EQ(store.GetInt("level", 9), 0);
}

TYPED_TEST(StoreContractTest, DeleteKeyRemovesOnlyThatKey) {
  KeyValueStore& store = *this->store_;
  store.SetInt("a", 1);
  store.SetInt("ab", 2);
  store.SetInt("b", 3);

  // Deleting a key a second time, or one that was never set, must pass quietly; TearDown would
  // catch a warning about it. "ab" shares its start with "a" and shows that the match is on the
  // whole key.
  store.DeleteKey("a");
  store.DeleteKey("a");
  store.DeleteKey("never-set");

  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", -1), -1);
  EXPECT_EQ(store.GetInt("ab"), 2);
  EXPECT_EQ(store.GetInt("b"), 3);
  store.SetInt("a", 4);
  EXPECT_EQ(store.GetInt("a"), 4);
}

TYPED_TEST(StoreContractTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
  KeyValueStore& store = *this->store_;
  store.SetInt("a", 1);
  store.SetInt("b", 2);

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));

  // Only "b" is set again. "a" must stay missing, so the wipe is not undone by the next write.
  store.SetInt("b", 5);
  EXPECT_EQ(store.GetInt("b"), 5);
  EXPECT_FALSE(store.HasKey("a"));
}

TYPED_TEST(StoreContractTest, OddKeysRoundTripAndStayDistinct) {
  KeyValueStore& store = *this->store_;
  const auto& keys = OddKeys();
  // Values start at 100, so none equals the default of 0. All keys are written before the first is
  // read back; two keys that fell together would show the later one's value for both.
  for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << "key #" << i;
  }
  // Each of these is close to a key that was stored: cut at the NUL, folded to another case, or
  // "100%" without its wildcard sign.
  EXPECT_FALSE(store.HasKey("nul")) << "a key was cut at its NUL byte";
  EXPECT_FALSE(store.HasKey("LEVEL"));
  EXPECT_FALSE(store.HasKey("100"));

  // A default string_view has no data pointer; it is still the empty key.
  store.SetInt(std::string_view(), 7);
  EXPECT_EQ(store.GetInt(""), 7);
}

// ---- SqliteStore on disk ----

class SqliteStoreTest : public testing::Test {
 protected:
  fs::path File() const { return StorePath(dir_.path()); }

  LogCapture log_;
  TempDir dir_;
};

TEST_F(SqliteStoreTest, ChangesSurviveReopenIncludingNewFolders) {
  // Neither "saves" nor "slot 1" exists yet, so opening the store has to create both folders.
  const fs::path file = StorePath(dir_.path() / "saves" / "slot 1");
  {
    SqliteStore store(file);
    ASSERT_TRUE(store.persistent());
    for (size_t i = 0; i < OddKeys().size(); ++i) store.SetInt(OddKeys()[i], static_cast<int>(i));
    store.SetInt("level", INT_MIN);
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
  }
  ASSERT_TRUE(fs::exists(file));
  {
    SqliteStore store(file);
    for (size_t i = 0; i < OddKeys().size(); ++i) {
      // "level" is one of the odd keys but was overwritten with INT_MIN after the loop, so it is
      // checked on its own below.
      if (OddKeys()[i] == "level") continue;
      EXPECT_EQ(store.GetInt(OddKeys()[i], -1), static_cast<int>(i)) << "key #" << i;
    }
    EXPECT_EQ(store.GetInt("level"), INT_MIN);
    EXPECT_FALSE(store.HasKey("gone"));
    store.DeleteAll();
  }
  SqliteStore store(file);
  EXPECT_FALSE(store.HasKey("level"));
  EXPECT_FALSE(store.HasKey("it's"));
  EXPECT_EQ(log_.entries().size(), 0u);
}

TEST_F(SqliteStoreTest, EachWriteIsCommittedAtOnceInWalMode) {
  SqliteStore store(File());
  store.SetInt("coins", 250);
  store.SetInt("stars", 3);
  store.DeleteKey("stars");

  // Another connection sees it while the store is still open: no transaction is held back.
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'coins'"), "250");
  EXPECT_EQ(QueryRaw(File(), "SELECT count(*) FROM kv WHERE key = 'stars'"), "0");
  // WAL mode is recorded in the database file itself, so a connection that never asked for it
  // still reports it.
  EXPECT_EQ(QueryRaw(File(), "PRAGMA journal_mode"), "wal");
}

#ifdef POURFALL_HAS_FORK
TEST_F(SqliteStoreTest, WritesSurviveTheProcessBeingKilled) {
  {
    SqliteStore store(File());
    // The first store is closed before the fork, so the child opens the file anew and shares no
    // SQLite connection with its parent.
    store.SetInt("before", 1);
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Leaked on purpose: the process dies with the store open, as on a phone.
    auto* store = new SqliteStore(File());
    store->SetInt("level", 12);
    store->SetInt("before", 2);
    store->DeleteKey("missing");
    // SIGKILL cannot be caught, so no destructor runs and nothing is written at exit. What the
    // parent reads afterwards had already reached the file when each call returned. The _exit is
    // for the case that raise fails, so the child cannot run on into the parent's checks.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  SqliteStore store(File());
  EXPECT_EQ(store.GetInt("level"), 12);
  EXPECT_EQ(store.GetInt("before"), 2);
}
#endif

TEST_F(SqliteStoreTest, StoredValuesThatAreNotInt32ReadAsMissing) {
  { SqliteStore store(File()); }
  // 4294967296 is 2 to the power of 32; cut to 32 bits it would read as a believable 0. The other
  // two are text and a fraction, so the stored type has to be checked as well as the range.
  ExecRaw(File(), "INSERT INTO kv VALUES('big', 4294967296), ('text', 'seven'), ('real', 1.5)");

  SqliteStore store(File());
  for (const char* key : {"big", "text", "real"}) {
    EXPECT_EQ(store.GetInt(key, -1), -1) << key;
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, std::string("'") + key + "'")) << key;
  }
  // Such a row does not block its key: SetInt replaces it, and AddInt starts from 0, giving 3 for
  // the text "seven" plus 3.
  store.SetInt("big", 5);
  EXPECT_EQ(store.GetInt("big"), 5);
  store.AddInt("text", 3);
  EXPECT_EQ(store.GetInt("text"), 3) << "a value that reads as missing counts as 0";
}

// Triggers added from outside make SQLite refuse writes, like a full disk.
TEST_F(SqliteStoreTest, RefusedWritesAreLoggedAndHoldForTheSession) {
  SqliteStore store(File());
  store.SetInt("kept", 1);
  store.SetInt("doomed", 2);
  ExecRaw(File(),
          "CREATE TRIGGER no_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"
          "CREATE TRIGGER no_delete BEFORE DELETE ON kv BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");

  store.SetInt("kept", 10);
  store.SetInt("fresh", 20);
  // The delete is refused by its own trigger, so the row is still in the file, and the store has
  // to remember the removal to report the key as missing.
  store.DeleteKey("doomed");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "'kept'"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "disk is full"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1) << "said once, not once a change";
  EXPECT_EQ(store.GetInt("kept"), 10);
  EXPECT_EQ(store.GetInt("fresh"), 20);
  EXPECT_FALSE(store.HasKey("doomed"));

  // A wipe while the file refuses writes has to cover the waiting changes too: "fresh" never
  // reached the file and must be gone as well.
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("kept"));
  EXPECT_FALSE(store.HasKey("fresh"));
  store.SetInt("after", 3);
  EXPECT_EQ(store.GetInt("after"), 3);
  // Refused writes do not turn the store into a memory store. It still counts as persistent
  // because the waiting changes will be tried again.
  EXPECT_TRUE(store.persistent());

  // Once the disk takes writes again they go through at the next try, still
  // on top of the wipe.
  ExecRaw(File(), "DROP TRIGGER no_insert; DROP TRIGGER no_delete;");
  store.SetInt("later", 4);
  EXPECT_EQ(store.GetInt("later"), 4);
  // By now the pause between tries may have grown. Running kMaxRetryFrames frames is enough to
  // reach the next try, whatever its current length.
  for (int frame = 0; frame < SqliteStore::kMaxRetryFrames; ++frame) store.FrameEnded();
  EXPECT_FALSE(store.HasKey("kept"));
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'later'"), "4");
  EXPECT_EQ(QueryRaw(File(), "SELECT count(*) FROM kv WHERE key = 'kept'"), "0");
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "takes writes again"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

#ifdef POURFALL_HAS_FORK
TEST_F(SqliteStoreTest, TwoProcessesAddingToOneKeyLoseNothing) {
  { SqliteStore store(File()); }
  // Two children adding 1 three hundred times each must reach 600. If the store read the value,
  // added to it and wrote it back in separate steps, one child could overwrite the other's payment
  // and the sum would fall short.
  constexpr int kEach = 300;
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      {
        SqliteStore store(File());
        for (int i = 0; i < kEach; ++i) {
          store.AddInt("coins", 1);
          store.FrameEnded();
        }
      }
      // _exit runs no destructors, so the inner block has to end first: closing the store there is
      // what writes additions still waiting for the other child's lock.
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'coins'"), std::to_string(2 * kEach));
}
#endif

// Each payment is a small write; a session of them must not leave a log
// file many times the size of the save.
TEST_F(SqliteStoreTest, WriteAheadLogStaysSmallAndIsEmptiedAtSceneLoad) {
  const fs::path wal = fs::path(File().string() + "-wal");
  Engine game;
  game.RegisterScene("Level", [](Engine&) {});
  game.SetStore(std::make_unique<SqliteStore>(File()));
  uintmax_t largest = 0;
  // The log's size is sampled every 100 writes, and the largest sample counts, since the size
  // right at the end could happen to be small.
  for (int i = 0; i < 3000; ++i) {
    game.store().SetInt("totalplayercurrency", i);
    if (i % 100 == 0) largest = std::max(largest, fs::file_size(wal));
  }
  EXPECT_LE(largest, 512u * 1024) << "bytes of log for a save of " << fs::file_size(File());

  // Loading a scene is the moment the engine lets the store empty its log. The zero size together
  // with the right value in the file shows that the content was moved over and not just cut off.
  game.LoadSceneNow("Level");
  EXPECT_EQ(fs::file_size(wal), 0u);
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'totalplayercurrency'"), "2999");
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Another program holding the file's write lock, as a second game mid-write would.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.string().c_str(), &db_), SQLITE_OK);
    // The lock is taken at once, before any write. In WAL mode it stops other writers but not
    // readers, so tests can still look at the file with QueryRaw while it is held.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() { Release(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  // Clearing the pointer makes a second call harmless, so a test may release the lock early and
  // the destructor can still call this. The transaction is rolled back, as it contains no change.
  void Release() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(SqliteStoreTest, ALockedFileDelaysWritesWithoutStallingTheFrameOrLosingThem) {
  Engine game;
  game.SetStore(std::make_unique<SqliteStore>(File()));
  KeyValueStore& store = game.store();
  store.SetInt("level", 1);
  store.SetInt("gone", 1);
  {
    WriteLock lock(File());
    // Not a performance figure: only a guard against the seconds a lock once cost.
    const auto start = std::chrono::steady_clock::now();
    store.SetInt("level", 2);
    store.AddInt("coins", 5);
    store.DeleteKey("gone");
    // A whole frame runs under the lock, so the try at the end of a frame is part of the measured
    // time too.
    game.RunFrame(1.0 / 60);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // Reads must give the waiting changes on top of the file's content, a removal included,
    // although the file still holds the old values, as the query below shows.
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'level'"), "1") << "the lock held it back";
  }
  // The lock is gone with its scope, and a single frame has to be enough to write all three
  // changes.
  game.RunFrame(1.0 / 60);
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'level'"), "2");
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'coins'"), "5");
  EXPECT_EQ(QueryRaw(File(), "SELECT count(*) FROM kv WHERE key = 'gone'"), "0");
  EXPECT_EQ(log_.Count(LogLevel::Error), 0) << "a busy file is no error";
}

// Two games on one folder, the second still on an older progress: its raise,
// written at once or held back by the first's lock, leaves the newer value.
TEST_F(SqliteStoreTest, AStaleSecondGameCannotLowerARaisedValue) {
  Engine game;
  game.SetStore(std::make_unique<SqliteStore>(File()));
  KeyValueStore& stale = game.store();
  stale.RaiseInt("LevelsFinishedKey", 1);
  SqliteStore ahead(File());
  ahead.RaiseInt("LevelsFinishedKey", 2);

  // The stale game still believes in progress 1 while the file holds 2. The raise therefore has to
  // be compared with the value in the file, not with the one the store last knew.
  stale.RaiseInt("LevelsFinishedKey", 1);
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'LevelsFinishedKey'"), "2");
  EXPECT_EQ(stale.GetInt("LevelsFinishedKey"), 2) << "read back, the stale game sees the newer value";

  {
    WriteLock lock(File());
    ahead.RaiseInt("LevelsFinishedKey", 3);  // waits for the lock too
    stale.RaiseInt("LevelsFinishedKey", 1);
    EXPECT_EQ(stale.GetInt("LevelsFinishedKey"), 2);
  }
  // The raise to 1 is written first and must leave the 2 in place; then the other store writes its
  // 3. A held-back raise has to be kept as a raise: stored as a plain value it would set the file
  // to 1.
  game.RunFrame(1.0 / 60);
  ahead.FrameEnded();
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'LevelsFinishedKey'"), "3");
  EXPECT_EQ(stale.GetInt("LevelsFinishedKey"), 3);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(SqliteStoreTest, WritesHeldBackByALockAreWrittenAtClose) {
  {
    SqliteStore store(File());
    WriteLock lock(File());
    store.SetInt("level", 3);
    store.AddInt("coins", 4);
    // The lock is released before the store closes, and no frame has run in between. The store's
    // destructor is then the only chance for the two changes to reach the file.
    lock.Release();
  }
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'level'"), "3");
  EXPECT_EQ(QueryRaw(File(), "SELECT value FROM kv WHERE key = 'coins'"), "4");
}

#ifdef POURFALL_HAS_FORK
// Runs `body` in a forked child once `prepare` has succeeded there, and
// returns what it reports; empty when either could not be done.
std::string ReportFromChild(const std::function<bool()>& prepare, const std::function<std::string()>& body) {
  // The pipe carries the child's result back as text, because the child works on its own copy of
  // the memory: a failed check or a captured log entry there would not be seen in the parent.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const std::string report = prepare() ? body() : std::string();
    const ssize_t written = write(pipeEnds[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  // The parent has to close its own writing end, or read would wait forever for an end of file
  // that cannot come. After a failed fork this also makes the loop below end at once with an empty
  // report.
  close(pipeEnds[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  // Waiting collects the finished child. If fork failed there is none, and waitpid with -1 would
  // wait for any other child.
  if (child > 0) waitpid(child, nullptr, 0);
  return report;
}

// Runs `body` in a child that cannot write to `dir`, and returns what it
// reports. Permission bits do not bind root, so as root the child first drops
// to an unprivileged user; otherwise the folder's own bits do it. Empty when
// no such child could be made.
std::string RunWithReadOnlyFolder(const fs::path& dir, const std::function<std::string()>& body) {
  // Reading and entering the folder stay allowed, so the save can be opened. What is missing is
  // the right to write, without which SQLite cannot create its files beside the save.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  const std::string report = ReportFromChild(
      [] {
        constexpr uid_t kNobody = 65534;
        // The order is fixed: groups first, the user last, because giving up root also gives up
        // the right to change groups. Someone who is not root to begin with needs no step at all.
        return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
      },
      body);
  // Only the child needed the restriction; write permission comes back so that the TempDir can be
  // removed.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  return report;
}

TEST_F(SqliteStoreTest, ReadOnlyFolderKeepsTheSavedProgressAndWritesInMemory) {
  {
    SqliteStore store(File());
    store.SetInt("level", 7);
    store.SetInt("coins", 5);
    store.SetInt("gone", 1);
  }
  // A leftover log would have to be worked into the file before reading, which a read-only folder
  // prevents. This makes sure the test starts from the simple case.
  ASSERT_FALSE(fs::exists(File().string() + "-wal")) << "a cleanly closed save";
  const std::string before = ReadBytes(File());

  const std::string report = RunWithReadOnlyFolder(dir_.path(), [&] {
    // The log is captured inside the child and its counts are put into the report. It outlives the
    // inner block, so messages from closing the store are counted too.
    LogCapture log;
    std::ostringstream out;
    {
      SqliteStore store(File());
      out << "level=" << store.GetInt("level") << " coins=" << store.GetInt("coins")
          << " persistent=" << store.persistent();
      store.SetInt("level", 8);
      store.AddInt("coins", 2);
      store.DeleteKey("gone");
      store.FrameEnded();
      store.SceneLoaded();
      out << " | level=" << store.GetInt("level") << " coins=" << store.GetInt("coins")
          << " gone=" << store.HasKey("gone");
    }
    out << " | warnings=" << log.Count(LogLevel::Warning) << " errors=" << log.Count(LogLevel::Error)
        << " read-only=" << log.Contains(LogLevel::Warning, "read-only");
    return out.str();
  });
  if (report.empty()) GTEST_SKIP() << "no unprivileged child could be made";

  // The first half is what was saved, the second the changes in memory: 7 set to 8, 5 + 2 = 7
  // coins, and "gone" removed. One warning covers the whole session.
  EXPECT_EQ(report, "level=7 coins=5 persistent=0 | level=8 coins=7 gone=0 | warnings=1 errors=0 read-only=1");
  EXPECT_TRUE(HasBytes(File(), before));
  EXPECT_TRUE(DamagedCopies(dir_.path()).empty());
}
#endif

struct UnusablePath {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;  // returns the store path
};

// GoogleTest finds this by the argument's type and prints the name; without it a failed case would
// be shown as raw bytes.
void PrintTo(const UnusablePath& c, std::ostream* os) { *os << c.name; }

class SqliteStoreUnusablePathTest : public testing::TestWithParam<UnusablePath> {};

TEST_P(SqliteStoreUnusablePathTest, FallsBackToMemoryAndTouchesNothing) {
  LogCapture log;
  TempDir dir;
  const fs::path file = GetParam().make(dir.path());
  {
    SqliteStore store(file);
    EXPECT_FALSE(store.persistent());
    // The message has to name the path, so that someone reading the log knows which file could not
    // be used.
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    store.SetInt("level", 3);
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_FALSE(store.HasKey("gone"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("level"));
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one error at open, not one per write";
  EXPECT_TRUE(DamagedCopies(dir.path()).empty());
  // When the parent is a file, the folder the test made lies two levels above the save's path.
  // Both levels are searched, so a moved copy would be found wherever it was put.
  EXPECT_TRUE(DamagedCopies(file.parent_path().parent_path()).empty());
}

// One case blocks the path above the save, the other the save itself. The folder inside the second
// makes it non-empty, so it could not be quietly removed and replaced by a file either.
INSTANTIATE_TEST_SUITE_P(Paths, SqliteStoreUnusablePathTest,
                         testing::Values(UnusablePath{"ParentIsAFile",
                                                      [](const fs::path& dir) {
                                                        WriteBytes(dir / "saves", "not a folder");
                                                        return StorePath(dir / "saves");
                                                      }},
                                         UnusablePath{"PathIsAFolder",
                                                      [](const fs::path& dir) {
                                                        fs::create_directories(StorePath(dir) / "inside");
                                                        return StorePath(dir);
                                                      }}),
                         [](const testing::TestParamInfo<UnusablePath>& info) { return std::string(info.param.name); });

// ---- Damaged files ----

struct Damage {
  // A case brings its own way of spoiling a file, since some start from a real save and others
  // from bytes that never were a database.
  const char* name;
  // Leaves an unusable file at `file`; the key "level" was in it if it was ours.
  std::function<void(const fs::path& file)> make;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

void WriteManyThenTruncate(const fs::path& file) {
  {
    SqliteStore store(file);
    // The padding makes the rows long enough to fill many pages, so half of the file contains real
    // content and its loss cannot go unnoticed.
    for (int i = 0; i < 2000; ++i) store.SetInt("level-" + std::to_string(i) + std::string(40, 'x'), i);
    store.SetInt("level", 9);
  }
  // The store is closed by now, so its content is in the main file and not in a log that could
  // make up for the missing half.
  fs::resize_file(file, fs::file_size(file) / 2);
}

void ScribbleOverPages(const fs::path& file) {
  {
    SqliteStore store(file);
    for (int i = 0; i < 500; ++i) store.SetInt("level-" + std::to_string(i), i);
    store.SetInt("level", 9);
  }
  std::string bytes = ReadBytes(file);
  // The start of the file stays as it was, so it still passes for a database when opened. From
  // byte 4096 on every third byte is overwritten, and the damage shows only once the pages there
  // are looked at.
  for (size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5);
  WriteBytes(file, bytes);
}

class SqliteStoreDamageTest : public testing::TestWithParam<Damage> {
 protected:
  fs::path File() const { return StorePath(dir_.path()); }

  LogCapture log_;
  TempDir dir_;
};

TEST_P(SqliteStoreDamageTest, MovesTheFileAsideAndStartsAfresh) {
  GetParam().make(File());
  const std::string oldBytes = ReadBytes(File());
  // Making the damaged file may have opened a store of its own; clearing the log leaves only what
  // the next opening says.
  log_.Clear();
  {
    SqliteStore store(File());
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(store.GetInt("level", -1), -1);
    store.SetInt("level", 1);
  }

  const auto copies = DamagedCopies(dir_.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(HasBytes(copies[0], oldBytes));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, File().string()));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, copies[0].string()));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);

  // The fresh file is a healthy one: nothing more is moved on the next start.
  log_.Clear();
  // A second opening proves that the new file passes the same checks. Without it, a store that
  // moved its own file aside at each start would go unnoticed.
  SqliteStore store(File());
  EXPECT_EQ(store.GetInt("level"), 1);
  EXPECT_EQ(DamagedCopies(dir_.path()).size(), 1u);
  EXPECT_EQ(log_.entries().size(), 0u);
}

// The cases fail at different depths: bytes that are no database, a database with broken pages,
// and healthy databases in which kv is a view or lacks the expected columns. The last two show
// that the shape of the table is checked, not just the file.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreDamageTest,
    testing::Values(Damage{"GarbageBytes",
                           [](const fs::path& file) {
                             std::string bytes;
                             for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
                             WriteBytes(file, bytes);
                           }},
                    Damage{"ShortTextFile", [](const fs::path& file) { WriteBytes(file, "{\"level\": 9}\n"); }},
                    Damage{"TruncatedDatabase", WriteManyThenTruncate}, Damage{"ScribbledPages", ScribbleOverPages},
                    Damage{"KvIsAView",
                           [](const fs::path& file) {
                             ExecRaw(file, "CREATE TABLE t(key, value); CREATE VIEW kv AS SELECT key, value FROM t;");
                           }},
                    Damage{"ForeignKvTable",
                           [](const fs::path& file) {
                             ExecRaw(file,
                                     "CREATE TABLE kv(id INTEGER PRIMARY KEY, name TEXT);"
                                     "INSERT INTO kv(name) VALUES('level');");
                           }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// ---- Damaged files whose values can still be read ----

// A player's save some way into the game: 2,548 coins, 18 levels, settings
// and tutorials seen, written as the game writes them, beside its events.
const std::map<std::string, int>& PlayerValues() {
  // There are 14 entries, and the tests below name that number in the log message and in a row
  // count. Adding or removing an entry means changing both.
  static const std::map<std::string, int> values = {
      {"totalplayercurrency", 2548},   {"LevelsFinishedKey", 18}, {"musicsettingkey", 1},   {"hapticsettingkey", 0},
      {"diagonalbombdirectionkey", 1}, {"bombtutorialkey", 1},    {"taptutorialkey", 1},    {"eggstutorialkey", 1},
      {"safetutorialkey", 1},          {"gifttutorialkey", 1},    {"cameratutorialkey", 1}, {"jartutorialkey", 1},
      {"AnalyticsConsent", 1},         {"AdConsent", 0},
  };
  return values;
}

void WritePlayerSave(const fs::path& file) {
  SqliteStore store(file);
  for (const auto& [key, value] : PlayerValues()) {
    if (key == "totalplayercurrency") {
      // Coins arrive in payments of up to 100: 2548 takes 25 full ones and a last one of 48. The
      // progress is raised level by level from 1 to 18.
      for (int paid = 0; paid < value; paid += 100) store.AddInt(key, std::min(100, value - paid));
    } else if (key == "LevelsFinishedKey") {
      for (int level = 1; level <= value; ++level) store.RaiseInt(key, level);
    } else {
      store.SetInt(key, value);
    }
  }
  // The events table is created through a separate connection. A store has to accept a save that
  // holds tables other than its own.
  ExecRaw(file,
          "CREATE TABLE analytics_outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, time_ms, session, name, properties);"
          "INSERT INTO analytics_outbox(time_ms, session, name, properties) VALUES(1, 1, 'game_started', '{}');");
}

void FlipByte(const fs::path& file, size_t at, unsigned char mask) {
  std::string bytes = ReadBytes(file);
  ASSERT_LT(at, bytes.size());
  // XOR changes just the bits set in the mask, so a mask with one bit set damages one bit, and the
  // same call again would restore it.
  bytes[at] = static_cast<char>(bytes[at] ^ mask);
  WriteBytes(file, bytes);
}

// Bit 3 of a key's first letter on the key index page ("taptutorialkey" reads
// "\\aptutorialkey" there): every page is well formed, so only comparing the
// index with the table tells ("row N missing from index"), and a lookup
// through the index reads the saved value as missing.
void FlipABitInTheKeyIndex(const fs::path& file) {
  // SQLite numbers pages from 1, so page n starts at byte (n - 1) * pageSize. The search starts
  // there, because the same key also stands in the table's own page, which has to stay intact.
  const int page = std::stoi(QueryRaw(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_kv_1'"));
  const size_t pageSize = std::stoul(QueryRaw(file, "PRAGMA page_size"));
  const size_t at = ReadBytes(file).find("taptutorialkey", static_cast<size_t>(page - 1) * pageSize);
  // The search runs to the end of the file, so a hit on a later page has to be ruled out.
  ASSERT_LT(at, static_cast<size_t>(page) * pageSize) << "the key is on the index page";
  // The mask turns the first letter from 't' (0x74) into '|' (0x7C). The key in the index no
  // longer equals the one in the table, though both pages remain well formed.
  FlipByte(file, at, 0x08);
}

struct ReadableDamage {
  const char* name;
  std::function<void(const fs::path& file)> make;  // damages the player's save at `file`
  const char* problem;                             // as the log names it
};

void PrintTo(const ReadableDamage& c, std::ostream* os) { *os << c.name; }

class SqliteStoreSalvageTest : public testing::TestWithParam<ReadableDamage> {
 protected:
  fs::path File() const { return StorePath(dir_.path()); }

  LogCapture log_;
  TempDir dir_;
};

TEST_P(SqliteStoreSalvageTest, KeepsEveryValueThatStillReadsInANewSave) {
  WritePlayerSave(File());
  GetParam().make(File());
  const std::string oldBytes = ReadBytes(File());
  log_.Clear();
  {
    SqliteStore store(File());
    EXPECT_TRUE(store.persistent());
    for (const auto& [key, value] : PlayerValues()) EXPECT_EQ(store.GetInt(key, -1), value) << key;
    // An addition to a rescued value shows that the new save can be written to; 2548 + 2 = 2550 is
    // looked for after the next opening.
    store.AddInt("totalplayercurrency", 2);
  }

  const auto copies = DamagedCopies(dir_.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(HasBytes(copies[0], oldBytes)) << "the damaged file is kept as it was";
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, GetParam().problem));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, copies[0].string()));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "kept the 14 value(s) that could still be read"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);

  // The new save holds them, is healthy, and is not moved again.
  log_.Clear();
  SqliteStore store(File());
  EXPECT_EQ(store.GetInt("totalplayercurrency"), 2550);
  EXPECT_EQ(store.GetInt("LevelsFinishedKey"), 18);
  // The count is taken from the file, so values that were kept only in memory, or rows written
  // twice, would show.
  EXPECT_EQ(QueryRaw(File(), "SELECT count(*) FROM kv"), "14");
  EXPECT_EQ(DamagedCopies(dir_.path()).size(), 1u);
  EXPECT_EQ(log_.entries().size(), 0u);
}

// The cases differ in how the damage is noticed: by comparing index and table, by SQLite refusing
// the file, or by its integrity report alone. Each therefore brings its own piece of text to look
// for in the log.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreSalvageTest,
    testing::Values(ReadableDamage{"KeyIndexBit", FlipABitInTheKeyIndex, "missing from index sqlite_autoindex_kv_1"},
                    // The schema format number: SQLite refuses the whole file.
                    ReadableDamage{"HeaderFormatByte", [](const fs::path& file) { FlipByte(file, 47, 0x10); },
                                   "unsupported file format"},
                    ReadableDamage{"HeaderName", [](const fs::path& file) { FlipByte(file, 3, 0x20); },
                                   "not a database file"},
                    // Structure intact but the header's freelist count is wrong:
                    // only the check's report, not an error code, tells.
                    ReadableDamage{"WrongFreelistCount",
                                   [](const fs::path& file) {
                                     // Dropping a table of 20000 bytes leaves its pages in the
                                     // file as free ones. Setting the count of free pages at
                                     // offset 36 to zero then contradicts the list that is really
                                     // there.
                                     ExecRaw(file,
                                             "CREATE TABLE scrap(x); INSERT INTO scrap VALUES(randomblob(20000)); "
                                             "DROP TABLE scrap;");
                                     std::string bytes = ReadBytes(file);
                                     bytes.replace(36, 4, std::string(4, '\0'));
                                     WriteBytes(file, bytes);
                                   },
                                   "freelist"}),
    [](const testing::TestParamInfo<ReadableDamage>& info) { return std::string(info.param.name); });

// A table read in part: the rows before and after a damaged page are kept.
TEST(SqliteStoreSalvagePartTest, KeepsTheRowsOnEitherSideOfADamagedPage) {
  LogCapture log;
  TempDir dir;
  const fs::path file = StorePath(dir.path());
  constexpr int kKeys = 600;
  {
    SqliteStore store(file);
    for (int i = 0; i < kKeys; ++i) store.SetInt("level-" + std::to_string(i) + std::string(30, 'x'), i);
  }
  // The pages holding a key from the middle, scribbled over: its table
  // leaf and its index leaf.
  const size_t pageSize = std::stoul(QueryRaw(file, "PRAGMA page_size"));
  const std::string middle = "level-300" + std::string(30, 'x');
  std::string bytes = ReadBytes(file);
  // Each key is stored twice, once in the table and once in its index, and the search goes through
  // the whole file for both. The page start comes from rounding down: with pages of 4096 bytes,
  // position 9000 belongs to the page at 8192.
  for (size_t at = bytes.find(middle); at != std::string::npos; at = bytes.find(middle, at + 1)) {
    const size_t pageStart = at / pageSize * pageSize;
    // The first page holds the file header; overwriting it would turn this into the case of a file
    // that is no database.
    ASSERT_GT(pageStart, 0u);
    for (size_t i = pageStart; i < pageStart + pageSize; ++i) bytes[i] = static_cast<char>(0xA5);
  }
  WriteBytes(file, bytes);

  SqliteStore store(file);
  int kept = 0;
  // A value counts only if it is the right one, so rows that were mixed up while being rescued are
  // not taken for kept. At least 451 of the 600 have to be right.
  for (int i = 0; i < kKeys; ++i) kept += store.GetInt("level-" + std::to_string(i) + std::string(30, 'x'), -1) == i;
  EXPECT_EQ(store.GetInt("level-0" + std::string(30, 'x'), -1), 0);
  EXPECT_EQ(store.GetInt("level-" + std::to_string(kKeys - 1) + std::string(30, 'x'), -1), kKeys - 1);
  EXPECT_FALSE(store.HasKey(middle));
  EXPECT_GT(kept, kKeys * 3 / 4) << "only one page of rows is lost";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "(the rest could not)"));
}

// SQLite keeps its log and its shared index beside the database under the same name with a suffix,
// so the suffix goes on the full name and does not replace ".db".
fs::path Companion(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// ---- Saves the game must leave as they are ----

// A later game may change its tables; this one reads what it can and writes
// nothing, even when SQLite cannot read the file at all.
TEST(SqliteStoreNewerSaveTest, IsNeverWrittenAndSaysSo) {
  struct Case {
    const char* name;
    bool readable;
  };
  for (const Case c : {Case{"readable", true}, Case{"unreadable", false}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    TempDir dir;
    const fs::path file = StorePath(dir.path());
    WritePlayerSave(file);
    // The stamp is one above the version this game writes. The unreadable case damages the file
    // afterwards, so the version has to be found without SQLite's help.
    ExecRaw(file, "PRAGMA user_version = 2");
    if (!c.readable) FlipByte(file, 47, 0x10);
    const std::string before = ReadBytes(file);
    log.Clear();
    {
      SqliteStore store(file);
      EXPECT_FALSE(store.persistent());
      EXPECT_EQ(store.GetInt("LevelsFinishedKey", -1), c.readable ? 18 : -1);
      store.SetInt("LevelsFinishedKey", 19);
      // Both of these are moments at which a store normally writes, so they are run here to show
      // that they leave the newer file alone.
      store.FrameEnded();
      store.SceneLoaded();
      EXPECT_EQ(store.GetInt("LevelsFinishedKey"), 19) << "kept in memory";
    }
    EXPECT_TRUE(HasBytes(file, before));
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    // If the old values could be read, playing on costs only the new changes, which is a warning.
    // If nothing could be read, it is an error. In both cases there is one message.
    EXPECT_TRUE(log.Contains(c.readable ? LogLevel::Warning : LogLevel::Error,
                             "a newer version of the game (save version 2; this one writes version 1)"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1);
  }
}

TEST(SqliteStoreVersionTest, ASaveFromBeforeTheStampIsOursAndGetsIt) {
  LogCapture log;
  TempDir dir;
  const fs::path file = StorePath(dir.path());
  WritePlayerSave(file);
  // Zero is what SQLite gives a database whose two numbers were never set, so this makes the save
  // look as if it had no stamp.
  ExecRaw(file, "PRAGMA application_id = 0; PRAGMA user_version = 0");
  { SqliteStore store(file); }
  // The stamp is read back after the store has closed and through another connection, so it has to
  // be in the file.
  EXPECT_EQ(QueryRaw(file, "PRAGMA application_id"), std::to_string(kSaveApplicationId));
  EXPECT_EQ(QueryRaw(file, "PRAGMA user_version"), std::to_string(kSaveVersion));
  SqliteStore store(file);
  EXPECT_EQ(store.GetInt("LevelsFinishedKey"), 18);
  EXPECT_EQ(log.entries().size(), 0u);
}

struct LinkedSave {
  const char* name;
  // Leaves a link at the save or a companion, into `outside`.
  std::function<void(const fs::path& file, const fs::path& outside)> make;
};

void PrintTo(const LinkedSave& c, std::ostream* os) { *os << c.name; }

class SqliteStoreLinkTest : public testing::TestWithParam<LinkedSave> {};

// Whatever a link points at (a save elsewhere, nothing yet), the game plays
// in memory and nothing changes there.
TEST_P(SqliteStoreLinkTest, IsNotOpenedAndNothingIsWrittenThroughIt) {
  LogCapture log;
  TempDir dir;
  const fs::path file = StorePath(dir.path() / "data");
  const fs::path outside = dir.path() / "elsewhere";
  fs::create_directories(file.parent_path());
  fs::create_directories(outside);
  WritePlayerSave(outside / "target.db");
  GetParam().make(file, outside);
  // A link is noted as such and not followed, since it may point at nothing. Comparing whole maps
  // finds a changed file as well as one that was added or removed, such as a new log beside a
  // link's target.
  auto snapshot = [](const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().string()] = entry.is_symlink() ? "link" : ReadBytes(entry.path());
    }
    return files;
  };
  const auto outsideBefore = snapshot(outside);
  const auto dataBefore = snapshot(file.parent_path());
  log.Clear();
  {
    SqliteStore store(file);
    // The store and the outbox share the path, and both have to refuse it. The single error
    // expected at the end is for the two of them together.
    EventOutbox outbox(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(outbox.persistent());
    EXPECT_FALSE(store.HasKey("LevelsFinishedKey"));
    store.SetInt("LevelsFinishedKey", 1);
    store.AddInt("totalplayercurrency", 5);
    outbox.Append(0, "game_started", "{}");
    store.FrameEnded();
    store.SceneLoaded();
    EXPECT_EQ(store.GetInt("LevelsFinishedKey"), 1);
  }
  EXPECT_EQ(snapshot(outside), outsideBefore);
  EXPECT_EQ(snapshot(file.parent_path()), dataBefore);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is a symbolic link"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory for this session only"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// The link may stand in for the save or for one of its companions, and may lead to a file or to
// nothing. A link to nothing matters because opening it for writing would create the target.
INSTANTIATE_TEST_SUITE_P(Links, SqliteStoreLinkTest,
                         testing::Values(LinkedSave{"SaveToASaveElsewhere",
                                                    [](const fs::path& file, const fs::path& outside) {
                                                      fs::create_symlink(outside / "target.db", file);
                                                    }},
                                         LinkedSave{"SaveToNothingYet",
                                                    [](const fs::path& file, const fs::path& outside) {
                                                      fs::create_symlink(outside / "new.db", file);
                                                    }},
                                         LinkedSave{"LogToNothingYet",
                                                    [](const fs::path& file, const fs::path& outside) {
                                                      WritePlayerSave(file);
                                                      fs::create_symlink(outside / "log", Companion(file, "-wal"));
                                                    }},
                                         LinkedSave{"IndexToAFile",
                                                    [](const fs::path& file, const fs::path& outside) {
                                                      WritePlayerSave(file);
                                                      WriteBytes(outside / "index", "someone's file");
                                                      fs::create_symlink(outside / "index", Companion(file, "-shm"));
                                                    }}),
                         [](const testing::TestParamInfo<LinkedSave>& info) { return std::string(info.param.name); });

TEST(SqliteStoreDamagedCompanionsTest, GarbageFileKeepsItsWalAndShmUntouched) {
  LogCapture log;
  TempDir dir;
  const fs::path file = StorePath(dir.path());
  WriteBytes(file, std::string(3000, 'g'));
  WriteBytes(Companion(file, "-wal"), "old wal");
  WriteBytes(Companion(file, "-shm"), "old shm");

  { SqliteStore store(file); }

  const auto copies = DamagedCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(HasBytes(copies[0], std::string(3000, 'g')));
  // The companions take the copy's new name. Left behind, an old log would lie next to the fresh
  // save and could be taken for its own.
  EXPECT_TRUE(HasBytes(Companion(copies[0], "-wal"), "old wal"));
  EXPECT_TRUE(HasBytes(Companion(copies[0], "-shm"), "old shm"));
}

// The last writes of a crashed session live only in its -wal; checking the
// damaged file must not fold them into it or drop them.
TEST(SqliteStoreDamagedCompanionsTest, CrashedDamagedDatabaseKeepsItsWal) {
  LogCapture log;
  TempDir dir;
  const fs::path file = StorePath(dir.path());
  {
    SqliteStore store(file);
    for (int i = 0; i < 500; ++i) store.SetInt("level-" + std::to_string(i), i);
  }
  std::string mainBytes;
  std::string walBytes;
  {
    SqliteStore store(file);
    store.SetInt("last-session", 1);
    // Both files are read while the store is open. Closing it would work the log into the main
    // file and remove it, and the state after a crash could no longer be built.
    mainBytes = ReadBytes(file);
    walBytes = ReadBytes(Companion(file, "-wal"));
  }
  ASSERT_FALSE(walBytes.empty());
  for (size_t i = 4096; i < mainBytes.size(); i += 3) mainBytes[i] = static_cast<char>(0xA5);
  WriteBytes(file, mainBytes);
  // The store has closed and tidied up by now, so writing both saved contents back recreates what
  // a crash leaves: a main file, here also damaged, with its log still beside it.
  WriteBytes(Companion(file, "-wal"), walBytes);

  { SqliteStore store(file); }

  const auto copies = DamagedCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(HasBytes(copies[0], mainBytes));
  EXPECT_TRUE(HasBytes(Companion(copies[0], "-wal"), walBytes));
}

TEST(SqliteStoreDamagedCompanionsTest, DamagedTwiceKeepsBothCopies) {
  LogCapture log;
  TempDir dir;
  const fs::path file = StorePath(dir.path());
  WriteBytes(file, std::string(3000, '1'));
  { SqliteStore store(file); }
  WriteBytes(file, std::string(3000, '2'));
  { SqliteStore store(file); }

  // Usually within the same second, so the second copy needs the counter.
  const auto copies = DamagedCopies(dir.path());
  ASSERT_EQ(copies.size(), 2u);
  // Which copy has which name depends on whether the second changed between the two openings, so
  // the contents are sorted and compared without regard to names.
  std::vector<std::string> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(3000, '1'), std::string(3000, '2')}));
}

TEST(SqliteStoreDamagedNameTest, StampsTheTimeAndCountsPastTakenNames) {
  TempDir dir;
  const fs::path file = StorePath(dir.path());
  std::tm when{};
  // tm counts years from 1900 and months from 0, so these values mean 2 January 2024, written as
  // 20240102 in the name.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  const fs::path first = dir.path() / "player.db.damaged-20240102-030405";

  EXPECT_EQ(DamagedFileName(file, when), first);
  WriteBytes(first, "x");
  // Counting starts at 2, as the name without a number is the first.
  EXPECT_EQ(DamagedFileName(file, when), dir.path() / "player.db.damaged-20240102-030405-2");
  // A leftover companion also blocks a name: its -wal would be overwritten.
  WriteBytes(dir.path() / "player.db.damaged-20240102-030405-2-wal", "x");
  EXPECT_EQ(DamagedFileName(file, when), dir.path() / "player.db.damaged-20240102-030405-3");
}

// ---- Writes the file refuses ----

// A run of play as the store sees it: an attempt at a level pays coins on
// some of its frames and ends with the progress raised and a scene load.
void PlayAnAttempt(KeyValueStore& store, int attempt) {
  for (int frame = 0; frame < 60; ++frame) {
    // Frames 0, 6, 12 and so on up to 54 pay one coin each, ten in all. kCoinsAnAttempt below has
    // to change along with this.
    if (frame % 6 == 0) store.AddInt("totalplayercurrency", 1);
    store.FrameEnded();
  }
  // On a save that already stands at 18, the raises of the first 18 attempts change nothing.
  store.RaiseInt("LevelsFinishedKey", attempt);
  store.SetInt("taptutorialkey", 1);
  store.SceneLoaded();
}
constexpr int kCoinsAnAttempt = 10;

// The count of tries a message of the store gives ("after N ... tries").
int TriesIn(const LogCapture& log) {
  static const std::regex tries(R"(after (\d+) (refused )?tries)");
  // The first message with such a count wins, so a log that may hold several should be cleared
  // before the part of interest. The -1 for "no message" lets the callers' lower bounds fail.
  for (const LogEntry& entry : log.entries()) {
    std::smatch match;
    if (std::regex_search(entry.message, match, tries)) return std::stoi(match[1]);
  }
  return -1;
}

// A -shm that is a folder lets the file open and refuses every write: the
// changes wait in memory, the refusal is said once, and the file is tried
// less and less often.
TEST_F(SqliteStoreTest, AFileThatRefusesEveryWriteIsTriedLessAndLessOften) {
  WritePlayerSave(File());
  fs::create_directory(Companion(File(), "-shm"));
  log_.Clear();
  // More than 18, the level the save starts with, so that the last raise shows up and the level
  // can be compared with kAttempts itself.
  constexpr int kAttempts = 20;
  {
    SqliteStore store(File());
    for (int attempt = 1; attempt <= kAttempts; ++attempt) PlayAnAttempt(store, attempt);
    // The coins of all attempts have to be there in memory: 2548 + 20 * 10 = 2748.
    EXPECT_EQ(store.GetInt("totalplayercurrency"), 2548 + kAttempts * kCoinsAnAttempt);
    EXPECT_EQ(store.GetInt("LevelsFinishedKey"), kAttempts);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "less and less often"));
  }
  // Closing says what was lost, once, with the count of tries.
  EXPECT_EQ(log_.Count(LogLevel::Error), 2);
  // More than one try shows that the store did not give up after the first refusal. Fewer than 20
  // shows that it tried less than once an attempt, although each has 60 frames and a scene load.
  EXPECT_GT(TriesIn(log_), 1);
  EXPECT_LT(TriesIn(log_), kAttempts) << "fewer tries than attempts";
}

#if defined(__linux__) && defined(POURFALL_HAS_FORK)
// Runs `body` in a child with a tmpfs of its own over each folder, in a
// mount namespace of its own so no mount outlives the child, and returns
// what it reports. Empty when the test may not mount (only root may).
std::string RunWithFileSystems(const std::vector<std::pair<fs::path, size_t>>& mounts,
                               const std::function<std::string()>& body) {
  if (geteuid() != 0) return {};
  return ReportFromChild(
      [&] {
        // Having its own namespace is not enough where mounts are shared with the parent's.
        // Marking the whole tree private first keeps the mounts below from appearing outside the
        // child.
        bool mounted = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        for (const auto& [dir, bytes] : mounts) {
          const std::string size = "size=" + std::to_string(bytes);
          // After the first failure no further mount is tried, and the child then reports nothing,
          // which makes the test skip.
          mounted = mounted && mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) == 0;
        }
        return mounted;
      },
      body);
}

// Takes every byte the file system has left.
void FillFileSystem(const fs::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'f');
  // Large blocks fill the space quickly; when one no longer fits, the size is halved down to a
  // single byte, so the small gaps are filled as well.
  for (size_t size = block.size(); size > 0; size /= 2) {
    while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  }
  close(fd);
}

// The same attempts on a free and on a full file system, side by side so a
// busy machine slows both alike: on the full one each attempt costs no more
// than on the free one (the refused changes are kept, merged, and tried
// rarely), instead of more with each attempt.
TEST_F(SqliteStoreTest, AFullDiskKeepsTheFrameTimeFlatAndWritesOnceThereIsRoom) {
  const fs::path free = dir_.path() / "free";
  const fs::path full = dir_.path() / "full";
  fs::create_directories(free);
  fs::create_directories(full);
  // The body runs in the child, where alone the two file systems are visible. For that reason it
  // gathers its findings in a string and makes no checks of its own.
  const std::string report = RunWithFileSystems({{free, 4u << 20}, {full, 512u << 10}}, [&] {
    LogCapture log;
    constexpr int kAttempts = 40;
    std::ostringstream out;
    std::vector<double> freeMs;
    std::vector<double> fullMs;
    auto timed = [](const std::function<void()>& attempt) {
      const auto start = std::chrono::steady_clock::now();
      attempt();
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    {
      WritePlayerSave(StorePath(free));
      WritePlayerSave(StorePath(full));
      SqliteStore onFree(StorePath(free));
      SqliteStore onFull(StorePath(full));
      // With the log emptied, the next write cannot reuse space that is already taken up, so it
      // really needs some of what the filler takes away.
      onFull.SceneLoaded();  // the log emptied: the next write needs new room
      FillFileSystem(full / "filler");
      for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        freeMs.push_back(timed([&] { PlayAnAttempt(onFree, attempt); }));
        fullMs.push_back(timed([&] { PlayAnAttempt(onFull, attempt); }));
      }
      // 2548 + 40 * 10 = 2948, the sum that has to be in memory while the disk is full and in the
      // file once there is room.
      const int coins = 2548 + kAttempts * kCoinsAnAttempt;
      out << "kept="
          << (onFull.GetInt("totalplayercurrency") == coins && onFull.GetInt("LevelsFinishedKey") == kAttempts)
          << " errors=" << log.Count(LogLevel::Error);

      fs::remove(full / "filler");
      // By now the store waits many frames between tries; this is enough to reach the next one
      // after the filler is gone.
      for (int frame = 0; frame < SqliteStore::kMaxRetryFrames; ++frame) onFull.FrameEnded();
      out << " written="
          << (QueryRaw(StorePath(full), "SELECT value FROM kv WHERE key = 'totalplayercurrency'") ==
              std::to_string(coins));
      // Here the count comes from the message that writing works again, and it has to be below the
      // 40 attempts.
      out << " tries=" << (TriesIn(log) > 0 && TriesIn(log) < kAttempts);
    }
    // The last attempts, where a queue that grows would cost the most; the
    // median, so one preempted attempt does not decide.
    auto lateMedian = [](std::vector<double> ms) {
      std::vector<double> late(ms.end() - 10, ms.end());
      // nth_element puts the sixth smallest of the ten times at position 5 without sorting the
      // rest, and a single slow attempt does not shift it far.
      std::nth_element(late.begin(), late.begin() + 5, late.end());
      return late[5];
    };
    // The stores are closed by now, so this second count covers their closing too. It must still
    // be 1, as everything was written and nothing was lost. A factor of two leaves room for noise
    // between the medians.
    out << " flat=" << (lateMedian(fullMs) <= 2 * lateMedian(freeMs)) << " errors=" << log.Count(LogLevel::Error)
        << "\n"
        << "an attempt's median, last 10 of " << kAttempts << ": free " << lateMedian(freeMs) << " ms, full "
        << lateMedian(fullMs) << " ms; first on full " << fullMs.front() << " ms";
    return out.str();
  });
  if (report.empty()) GTEST_SKIP() << "mounting a small file system needs root (CI runs the tests as root)";
  // The first line holds just yes-or-no results and counts that can be compared exactly. The
  // timings differ from run to run, so they stand on the second line and are only printed.
  const std::string verdict = report.substr(0, report.find('\n'));
  EXPECT_EQ(verdict, "kept=1 errors=1 written=1 tries=1 flat=1 errors=1") << report;
  std::cout << report.substr(report.find('\n') + 1) << "\n";
}
#endif

}  // namespace
}  // namespace engine
