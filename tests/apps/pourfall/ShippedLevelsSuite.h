#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/Scenes.h"
#include "level/GameData.h"
#include "level/assets/AssetLoader.h"

namespace pourfall {

// The seeds a bot sweep over the shipped levels plays on each level, of the
// `native` it plays in the native build. Under ASan and UBSan a sweep is there
// to catch memory and undefined-behaviour faults, which every level played
// with a few seeds shows as well as with many, in a fraction of the time.
constexpr uint64_t SweepSeeds(uint64_t native) {
#ifdef POURFALL_SANITIZED
  return std::max(uint64_t{1}, native / 5);
#else
  return native;
#endif
}

// A suite that plays the shipped levels in engines of its own: the templates
// registered and the shipped assets loaded once for the whole suite, and the
// level override each test sets undone after it. `Base` is ::testing::Test or
// a ::testing::TestWithParam.
template <class Base>
class ShippedLevelsSuite : public Base {
 protected:
  static void SetUpTestSuite() {
    RegisterTemplates();
    loaded = new LoadResult(LoadAssets(POURFALL_ASSETS_DIR));
  }
  static void TearDownTestSuite() {
    delete loaded;
    loaded = nullptr;
  }
  void TearDown() override { GameData::SetProgressOverride(std::nullopt); }

  static inline LoadResult* loaded = nullptr;
};

}  // namespace pourfall
