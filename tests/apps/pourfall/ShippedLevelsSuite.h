#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "app/Scenes.h"
#include "level/GameData.h"
#include "level/assets/AssetLoader.h"

namespace pourfall {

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
