#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Names of material properties are turned into ids once and reused, so a
// per-frame write is a small integer lookup and never allocates.
using PropertyId = int;

// A shader name plus named float, vector and colour properties. Renderers
// share a material until one writes to it; then it gets its own instance.
class Material {
 public:
  explicit Material(std::string shader = "Unlit") : shader(std::move(shader)) {}

  // The same id for the same name for the whole run.
  static PropertyId IdOf(std::string_view name);
  static const std::string& NameOf(PropertyId id);

  std::string shader;

  void SetFloat(PropertyId id, float value) { Set(id, {value, 0, 0, 0}); }
  void SetVector(PropertyId id, Vec4 value) { Set(id, value); }
  void SetColor(PropertyId id, Color c) { Set(id, {c.r, c.g, c.b, c.a}); }
  float GetFloat(PropertyId id, float fallback = 0) const;
  Vec4 GetVector(PropertyId id, Vec4 fallback = {}) const;
  Color GetColor(PropertyId id, Color fallback = {}) const;
  bool HasProperty(PropertyId id) const { return Find(id) != nullptr; }

  // Changes whenever a property is set. No two materials get the same value
  // by their own writes; a copy keeps its original's, properties and all. A
  // writer that remembers it can tell its last values still stand.
  uint64_t stamp() const { return stamp_; }

  void SetFloat(std::string_view name, float value) { SetFloat(IdOf(name), value); }
  float GetFloat(std::string_view name, float fallback = 0) const { return GetFloat(IdOf(name), fallback); }

 private:
  struct Property {
    PropertyId id;
    Vec4 value;
  };
  void Set(PropertyId id, Vec4 value);
  const Vec4* Find(PropertyId id) const;

  std::vector<Property> properties_;  // few per material: a flat list beats a map
  size_t next_ = 0;                   // where the next write looks first
  uint64_t stamp_ = NextStamp();

  // Atomic because engines may run side by side on threads.
  static uint64_t NextStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
};

}  // namespace engine
