#pragma once

#include <memory>

#include "engine/core/EngineService.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

// The engine's persistent store: values in memory until the program gives it
// a real one, told when each frame ends and each scene has loaded.
class StoreService : public EngineService {
 public:
  KeyValueStore& store() { return *store_; }
  // Null puts back a store in memory.
  void Replace(std::unique_ptr<KeyValueStore> store) {
    store_ = store ? std::move(store) : std::make_unique<MemoryStore>();
  }
  // As Replace, handing back the store it held instead of closing it: a
  // forked copy of the game leaves the original's file to the original.
  std::unique_ptr<KeyValueStore> Exchange(std::unique_ptr<KeyValueStore> store) {
    std::swap(store_, store);
    if (!store_) store_ = std::make_unique<MemoryStore>();
    return store;
  }

  void OnFrameEnd() override { store_->FrameEnded(); }
  void OnSceneLoaded() override { store_->SceneLoaded(); }

 private:
  std::unique_ptr<KeyValueStore> store_ = std::make_unique<MemoryStore>();
};

}  // namespace engine
