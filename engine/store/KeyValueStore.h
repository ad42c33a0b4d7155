#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// value + delta, held to the 32-bit range instead of wrapping.
constexpr int SaturatingAdd(int value, int64_t delta) {
  // Beyond 2^32 either way every 32-bit value saturates alike; clamping first
  // keeps the sum far from the 64-bit limits.
  constexpr int64_t kReach = int64_t{1} << 32;
  const int64_t sum = value + std::clamp(delta, -kReach, kReach);
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Integers saved under string keys (settings, progress, high scores).
// Keys are arbitrary bytes; values are 32-bit ints. Not thread-safe.
//
// The public calls are non-virtual so the default value is applied in one
// place; implementations provide Find/Store/Add/Erase/EraseAll.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  void SetInt(std::string_view key, int value) { Store(key, value); }
  int GetInt(std::string_view key, int defaultValue = 0) const { return Find(key).value_or(defaultValue); }
  bool HasKey(std::string_view key) const { return Find(key).has_value(); }
  void DeleteKey(std::string_view key) { Erase(key); }
  void DeleteAll() { EraseAll(); }
  // Adds to the stored value in one step, so two games sharing a store both
  // count: a missing value (or one that reads as missing) counts as 0, and the
  // sum saturates at the 32-bit limits.
  void AddInt(std::string_view key, int64_t delta) { Add(key, delta); }
  // Keeps the larger of the stored value and `value`, in one step, for values
  // that only grow (progress): a second game still on an older value cannot
  // write it back over a newer one. A missing value (or one that reads as
  // missing) takes `value`. SetInt stays the way to lower such a value.
  void RaiseInt(std::string_view key, int value) { Raise(key, value); }

  // The engine calls these after every frame, and after every scene load (a
  // moment when a short pause is not noticed).
  void FrameEnded() { AfterFrame(); }
  void SceneLoaded() { AfterSceneLoad(); }

 private:
  virtual std::optional<int> Find(std::string_view key) const = 0;
  virtual void Store(std::string_view key, int value) = 0;
  virtual void Add(std::string_view key, int64_t delta) = 0;
  virtual void Raise(std::string_view key, int value) = 0;
  virtual void Erase(std::string_view key) = 0;
  virtual void EraseAll() = 0;
  virtual void AfterFrame() {}
  virtual void AfterSceneLoad() {}
};

// Keeps values for the life of the object only; for tests and as a stand-in.
class MemoryStore final : public KeyValueStore {
 private:
  std::optional<int> Find(std::string_view key) const override;
  void Store(std::string_view key, int value) override;
  void Add(std::string_view key, int64_t delta) override;
  void Raise(std::string_view key, int value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

  std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
