#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
struct Template;
}

namespace pourfall {

class PlayerTile;

// Puts the level's background behind everything and a backdrop behind the
// board, sized to the tiles. Levels share a background in runs of
// ChangeBackgroundEvery and cycle through `backgroundPrefabs`.
class BackgroundSpawner : public engine::Component {
 public:
  engine::Vec3 backgroundPos{0, 0, 1};
  engine::Vec3 formationBackgroundOffset{0, 0, 0.5f};
  float formationBackgroundMargin = 0.25f;  // world units, added to width and height
  // Its first child carries the BackdropPanel that is sized.
  const engine::Template* formationBackgroundPrefab = nullptr;
  std::vector<const engine::Template*> backgroundPrefabs;

  // Which background level `level` uses before cycling: (level - 1) / every.
  // An `every` of 0, or a level below 1, gives 0 rather than dividing by zero
  // or going negative.
  static int BackgroundIndex(int level, int every);
  // Width and height of the board: outermost tiles' positions, each widened
  // by half its own collider, plus the margin. Zero for no tiles.
  static engine::Vec2 FormationSize(const std::vector<PlayerTile*>& tiles, float margin);
  // The mean world position of the current formation's tiles; the origin
  // when there is no level or no tile.
  static engine::Vec3 GetFormationCenter();

 protected:
  void OnStart() override;

 private:
  void SpawnBackground();
  void SpawnFormationBackground();
};

}  // namespace pourfall
