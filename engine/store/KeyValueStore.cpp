/*
 * Keeps the values in a map in memory; Add and Raise are built from Find and Store, so the rules
 * for missing keys sit in their fallbacks.
 */
#include "engine/store/KeyValueStore.h"

namespace engine {

static_assert(sizeof(int) == 4, "stored values are 32-bit");

std::optional<int> MemoryStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryStore::Store(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void MemoryStore::Add(std::string_view key, int64_t delta) { Store(key, SaturatingAdd(Find(key).value_or(0), delta)); }

// A missing key falls back to `value`, not 0, so raising an absent key to -5 stores -5.
void MemoryStore::Raise(std::string_view key, int value) { Store(key, std::max(Find(key).value_or(value), value)); }

void MemoryStore::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryStore::EraseAll() { values_.clear(); }

}  // namespace engine
