#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace engine {

// Named texts kept where they outlive the program, such as a browser's
// storage. Reads and writes are whole texts and synchronous.
class TextSlots {
 public:
  virtual ~TextSlots() = default;
  // False when nothing can be kept here at all (storage switched off).
  virtual bool available() const = 0;
  virtual std::optional<std::string> Read(const std::string& name) const = 0;
  // False when the text was not kept (storage full...).
  virtual bool Write(const std::string& name, const std::string& text) = 0;
};

// Texts in memory, for tests; `refuseWrites` stands for a full storage.
class MemoryTextSlots final : public TextSlots {
 public:
  bool available() const override { return true; }
  std::optional<std::string> Read(const std::string& name) const override;
  bool Write(const std::string& name, const std::string& text) override;

  std::map<std::string, std::string> texts;
  bool refuseWrites = false;
};

// A save's values as text: a first line "pourfall-save 1", then one line per
// key, "<value> <key>", keys in order with every byte outside printable ASCII,
// and '%', written %XX, so the text is plain ASCII whatever the key holds.
std::string EncodeSave(const std::map<std::string, int, std::less<>>& values);

struct DecodedSave {
  std::map<std::string, int, std::less<>> values;
  // Lines that could not be read (their values are left out), or the whole
  // text when it is no save: what the problem was; empty when none.
  std::string problem;
  bool notASave = false;
};
DecodedSave DecodeSave(std::string_view text);

// The player's values as one save text in a slot, written whole after every
// change, so a change is kept when the call returns and survives the page or
// program being closed. Opening never fails:
// - a text that is no save, or has lines that cannot be read, is first copied
//   to "<name>.damaged-YYYYMMDD-HHMMSS[-N]", a warning names both, and the
//   values that could be read are kept (none when it is no save);
// - a write the slots refuse is logged and kept in memory, and tried again
//   after each frame until the slots take it;
// - when the slots cannot keep anything, an error is logged and values are
//   kept in memory for the session: persistent() is then false.
// Before a change, and after each frame, the store reads the slot again, so
// another copy of the game writing the same slot is not overwritten with old
// values (its changes between two of ours are what we build on); a RaiseInt
// compares with what the slot holds at that moment.
class TextSlotStore final : public KeyValueStore {
 public:
  TextSlotStore(std::unique_ptr<TextSlots> slots, std::string name);

  bool persistent() const { return slots_->available(); }
  const std::string& name() const { return name_; }

 private:
  std::optional<int> Find(std::string_view key) const override;
  void Store(std::string_view key, int value) override;
  void Add(std::string_view key, int64_t delta) override;
  void Raise(std::string_view key, int value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;
  void AfterFrame() override;

  // Takes up what the slot holds now, unless our own changes wait to be written.
  void Reload();
  void Write(const char* action, std::string_view what);

  std::unique_ptr<TextSlots> slots_;
  std::string name_;
  std::map<std::string, int, std::less<>> values_;
  std::optional<std::string> lastText_;  // what the slot held when last read or written
  bool unwritten_ = false;
};

// The first "<name>.damaged-YYYYMMDD-HHMMSS[-N]" for the time given that no slot holds.
std::string DamagedSlotName(const TextSlots& slots, const std::string& name, const std::tm& when);

}  // namespace engine
