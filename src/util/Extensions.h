#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {
class Canvas;
}

namespace pourfall {

// Shared operations on scene objects, sequences and canvases.
struct Extensions {
  Extensions() = delete;

  // The object's component T, added when it has none.
  template <class T>
  static T* GetOrAddComponent(engine::Object& object) {
    if (T* existing = object.GetComponent<T>()) return existing;
    return object.AddComponent<T>();
  }

  // A uniformly random element; null for a missing or empty sequence.
  template <class T>
  static T* GetRandom(const std::vector<T*>* source) {
    if (!source || source->empty()) return nullptr;
    return (*source)[static_cast<size_t>(engine::Rng().Range(static_cast<int>(source->size())))];
  }

  // The elements in random order: each gets a random key from a generator of
  // its own (seeded from the game's, so runs stay reproducible) and they are
  // ordered by it.
  template <class T>
  static std::vector<T> Randomize(std::vector<T> source) {
    engine::Random fresh(static_cast<uint64_t>(engine::Rng().Range(0, INT32_MAX)));
    std::vector<std::pair<int, T>> keyed;
    keyed.reserve(source.size());
    for (T& item : source) keyed.emplace_back(fresh.Range(0, INT32_MAX), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(keyed.size());
    for (auto& [key, item] : keyed) out.push_back(std::move(item));
    return out;
  }

  // A world position seen through the canvas's camera, taken at the canvas's
  // plane distance along the camera ray (x and y). Without a camera the
  // position is returned as it is.
  static engine::Vec2 WorldPositionToScreenSpaceCameraPosition(const engine::Canvas& canvas, engine::Vec3 position);
};

}  // namespace pourfall
