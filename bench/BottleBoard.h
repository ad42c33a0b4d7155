/*
 * Helpers for benchmarks: a CPU clock, the shipped assets, and a square board of any size put into
 * an existing level. PrepareBottleBoard changes the assets it is given, so with ShippedAssets the
 * new board lasts until it is replaced.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/Scenes.h"
#include "level/assets/AssetLoader.h"

namespace bench {

// Counts the CPU time of all the process's threads; time spent asleep is not in it.
inline double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The shipped assets, loaded once per program.
inline pourfall::Assets& ShippedAssets() {
  static pourfall::Assets assets = [] {
    pourfall::RegisterTemplates();
    pourfall::LoadResult loaded =
        pourfall::LoadAssets(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
    if (!loaded.ok()) std::abort();
    return std::move(loaded.assets);
  }();
  return assets;
}

// Gives the four-colour level 005 a side x side board of bottles; returns the
// progress that plays it.
inline int PrepareBottleBoard(pourfall::Assets& assets, int side) {
  pourfall::LevelData* level = assets.FindLevel("005");
  pourfall::FormationSpec& board = level->FormationPrefab;
  board.columns = board.rows = side;
  board.tiles.clear();
  for (int y = side - 1; y >= 0; --y) {
    for (int x = 0; x < side; ++x) {
      pourfall::TilePlacement p;
      p.templateName = "NormalTile";
      p.position = board.CellCentre(x, y);
      board.tiles.push_back(p);
    }
  }
  const auto& order = assets.levels.initialLevels;
  // The progress is the level's place in initialLevels, counted from 0.
  return static_cast<int>(std::find(order.begin(), order.end(), level) - order.begin());
}

}  // namespace bench
