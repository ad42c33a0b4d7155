/*
 * Checks the text form of a save and the store that keeps it in a named slot. The first two tests
 * encode and decode without a store. The rest open stores through a fixture whose backing slots
 * outlast them, so a second store stands for a restart or another tab and can know earlier changes
 * only from the slot. The captured log shows what the store reported.
 */
#include "engine/store/TextSlotStore.h"

#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace std::string_literals;

constexpr const char* kSlot = "pourfall.save";

// Slots that outlive each store opened on them, as the browser's do across reloads.
struct SharedSlots final : TextSlots {
  // Only a reference is kept, so the backing slots must outlive the store that owns this object.
  // In the fixture they do: stores are locals of a test body and storage is a member.
  explicit SharedSlots(MemoryTextSlots& backing) : backing(backing) {}
  bool available() const override { return on; }
  std::optional<std::string> Read(const std::string& name) const override { return backing.Read(name); }
  bool Write(const std::string& name, const std::string& text) override { return backing.Write(name, text); }
  MemoryTextSlots& backing;
  bool on = true;
};

class TextSlotStoreTest : public testing::Test {
 protected:
  std::unique_ptr<TextSlotStore> Open(bool available = true) {
    auto slots = std::make_unique<SharedSlots>(storage);
    // Has to be set before the move below, since the store then owns the slots and the test keeps
    // no pointer to them.
    slots->on = available;
    return std::make_unique<TextSlotStore>(std::move(slots), kSlot);
  }
  // Finds a copy by the start of its name and gives the first match, so a test with several copies
  // has to search by text instead.
  std::string DamagedCopy() const {
    for (const auto& [name, text] : storage.texts) {
      if (name.rfind(kSlot + ".damaged-"s, 0) == 0) return text;
    }
    return "<none>";
  }

  MemoryTextSlots storage;
  LogCapture log;
};

TEST(SaveText, KeysOfAnyBytesComeBackAsTheyWere) {
  const std::map<std::string, int, std::less<>> values = {
      {"", 1}, {"levels finished", INT_MAX}, {"100%\n\r\x01\xff"s + '\0' + "z", INT_MIN}, {"h\xc3\xa9", -7}};
  const std::string text = EncodeSave(values);
  for (char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7f)) << int(c);
  const DecodedSave back = DecodeSave(text);
  EXPECT_EQ(back.problem, "");
  EXPECT_EQ(back.values, values);
}

TEST(SaveText, DamageIsFoundLineByLine) {
  struct Case {
    const char* text;
    bool notASave;
    std::map<std::string, int, std::less<>> kept;
  };
  // A bad line costs only itself: "abc b" is dropped while the lines around it still give a = 3
  // and c = 4. With a repeated key the first value stands, so a stays 3.
  const Case cases[] = {
      {"", true, {}},
      {"{\"levels\": 3}", true, {}},
      {"pourfall-save 1", true, {}},                                        // cut before its first newline
      {"pourfall-save 1\n", false, {}},                                     // empty and whole
      {"pourfall-save 1\n3 a\nabc b\n4 c\n", false, {{"a", 3}, {"c", 4}}},  // not a number
      {"pourfall-save 1\n3 a\n99999999999 b\n", false, {{"a", 3}}},         // beyond 32 bits
      {"pourfall-save 1\n3 a\n4 a\n", false, {{"a", 3}}},                   // a key twice
      {"pourfall-save 1\n3 a\n5 b%4\n", false, {{"a", 3}}},                 // broken escape
      {"pourfall-save 1\n3 a\n5 b c\n", false, {{"a", 3}}},                 // raw space in a key
      {"pourfall-save 1\n3 a\n12", false, {{"a", 3}}},                      // cut while written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DecodedSave save = DecodeSave(c.text);
    EXPECT_EQ(save.notASave, c.notASave);
    EXPECT_EQ(save.values, c.kept);
    const bool whole = std::string(c.text) == "pourfall-save 1\n";
    // Each text but the bare header must report a problem, even where some values were kept.
    EXPECT_EQ(save.problem.empty(), whole);
  }
}

TEST_F(TextSlotStoreTest, ValuesOutliveTheStoreThatWroteThem) {
  {
    auto store = Open();
    EXPECT_TRUE(store->persistent());
    store->SetInt("levels", 4);
    store->AddInt("coins", 30);
    store->AddInt("coins", int64_t{1} << 40);  // saturates, as every store does
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto again = Open();
  EXPECT_EQ(again->GetInt("levels"), 4);
  EXPECT_EQ(again->GetInt("coins"), INT_MAX);
  EXPECT_FALSE(again->HasKey("gone"));
  again->DeleteAll();
  EXPECT_FALSE(Open()->HasKey("levels"));
  // Covers opening on an empty slot too: a first start must not be reported as damage.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(TextSlotStoreTest, DamagedSaveIsCopiedAsideAndWhatCanBeReadIsKept) {
  const std::string damaged = "pourfall-save 1\n3 levels\nx coins\n";
  storage.texts[kSlot] = damaged;
  auto store = Open();
  EXPECT_EQ(store->GetInt("levels"), 3);
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(DamagedCopy(), damaged);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is damaged"));
  // The slot itself is whole again, so the next start says nothing.
  log.Clear();
  EXPECT_EQ(Open()->GetInt("levels"), 3);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(TextSlotStoreTest, TextThatIsNoSaveStartsANewOneAndIsKeptAside) {
  storage.texts[kSlot] = "\x89PNG garbage";
  storage.texts[kSlot + ".damaged-"s + "20260101-000000"] = "an older one";
  auto store = Open();
  EXPECT_FALSE(store->HasKey("levels"));
  store->SetInt("levels", 1);
  EXPECT_EQ(Open()->GetInt("levels"), 1);
  int copies = 0;
  // Counts by text, as two names may now start with the damaged prefix. The save slot is searched
  // too, so 1 also proves that the garbage is gone from there.
  for (const auto& [name, text] : storage.texts) copies += text == "\x89PNG garbage";
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "started a new one"));
}

TEST_F(TextSlotStoreTest, RefusedWriteIsKeptAndWrittenAfterALaterFrame) {
  auto store = Open();
  storage.refuseWrites = true;
  store->SetInt("levels", 2);
  store->SetInt("coins", 5);
  EXPECT_EQ(store->GetInt("levels"), 2);  // still there for this session
  // Two refused writes but one error: the refusal is not logged again for each change.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  store->FrameEnded();
  EXPECT_FALSE(Open()->HasKey("levels"));
  storage.refuseWrites = false;
  store->FrameEnded();
  auto again = Open();
  EXPECT_EQ(again->GetInt("levels"), 2);
  EXPECT_EQ(again->GetInt("coins"), 5);
}

TEST_F(TextSlotStoreTest, TwoCopiesOfTheGameOnOneSlotKeepEachOthersChanges) {
  auto first = Open();
  auto second = Open();
  first->AddInt("coins", 10);
  // Must build on the first store's 10 although this store was opened before it was written: 10 +
  // 5 + 1 gives the 16 checked below.
  second->AddInt("coins", 5);
  second->SetInt("levels", 2);
  first->FrameEnded();  // a frame later the first sees the second's writes
  EXPECT_EQ(first->GetInt("levels"), 2);
  first->AddInt("coins", 1);
  EXPECT_EQ(Open()->GetInt("coins"), 16);
}

// A tab left on an earlier level wins it after another tab got further.
TEST_F(TextSlotStoreTest, AStaleCopyRaisingProgressKeepsTheOthersHigherValue) {
  auto stale = Open();
  auto ahead = Open();
  stale->RaiseInt("LevelsFinishedKey", 1);
  ahead->RaiseInt("LevelsFinishedKey", 2);
  stale->RaiseInt("LevelsFinishedKey", 1);  // no frame between: the slot is read again first
  EXPECT_EQ(stale->GetInt("LevelsFinishedKey"), 2);
  EXPECT_EQ(Open()->GetInt("LevelsFinishedKey"), 2);
  stale->SetInt("LevelsFinishedKey", 0);
  EXPECT_EQ(Open()->GetInt("LevelsFinishedKey"), 0) << "SetInt still lowers it";
}

TEST_F(TextSlotStoreTest, StorageSwitchedOffKeepsValuesForTheSession) {
  auto store = Open(false);
  EXPECT_FALSE(store->persistent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory for this session"));
  store->SetInt("levels", 3);
  store->FrameEnded();
  EXPECT_EQ(store->GetInt("levels"), 3);
  // SharedSlots passes writes on even when switched off, so an empty map means the store itself
  // held back, both on SetInt and at the frame's end.
  EXPECT_TRUE(storage.texts.empty());
}

}  // namespace
}  // namespace engine
