#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Integers saved under string keys (settings, progress, high scores).
// Keys are arbitrary bytes; values are 32-bit ints. Not thread-safe.
//
// The public calls are non-virtual so the default value is applied in one
// place; implementations provide Find/Store/Erase/EraseAll.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  void SetInt(std::string_view key, int value) { Store(key, value); }
  int GetInt(std::string_view key, int defaultValue = 0) const { return Find(key).value_or(defaultValue); }
  bool HasKey(std::string_view key) const { return Find(key).has_value(); }
  void DeleteKey(std::string_view key) { Erase(key); }
  void DeleteAll() { EraseAll(); }

 private:
  virtual std::optional<int> Find(std::string_view key) const = 0;
  virtual void Store(std::string_view key, int value) = 0;
  virtual void Erase(std::string_view key) = 0;
  virtual void EraseAll() = 0;
};

// Keeps values for the life of the object only; for tests and as a stand-in.
class MemoryStore final : public KeyValueStore {
 private:
  std::optional<int> Find(std::string_view key) const override;
  void Store(std::string_view key, int value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

  std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
