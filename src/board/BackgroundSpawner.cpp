/*
 * Places the scenery once, when the component starts: a background chosen by level number and
 * parented to this object, and a separate backdrop sized to the board. Both steps read
 * LevelState::Instance and do nothing without it. The backdrop is measured from the tiles as they
 * stand at that moment, so the formation has to be filled before OnStart runs; later changes to
 * the board don't resize it.
 */
#include "board/BackgroundSpawner.h"

#include "board/PlayerTile.h"
#include "board/TileFormation.h"
#include "effects/BackdropPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "level/LevelState.h"

namespace pourfall {
namespace {

// Without a collider a tile counts as a bare point and adds nothing to the board's edge.
engine::Vec2 ColliderSize(const PlayerTile& tile) {
  return tile.Collider2D ? tile.Collider2D->size() : engine::Vec2{0, 0};
}

}  // namespace

int BackgroundSpawner::BackgroundIndex(int level, int every) {
  if (every <= 0 || level < 1) return 0;
  // With `every` at 5, levels 1 to 5 give 0 and level 6 gives 1.
  return (level - 1) / every;
}

engine::Vec2 BackgroundSpawner::FormationSize(const std::vector<PlayerTile*>& tiles, float margin) {
  if (tiles.empty()) return {0, 0};
  // Ties: left and bottom keep the first tile met, right and top take the last.
  const PlayerTile *left = tiles.front(), *right = left, *bottom = left, *top = left;
  for (const PlayerTile* t : tiles) {
    engine::Vec3 p = t->transform().position();
    if (p.x < left->transform().position().x) left = t;
    if (p.x >= right->transform().position().x) right = t;
    if (p.y < bottom->transform().position().y) bottom = t;
    if (p.y >= top->transform().position().y) top = t;
  }
  // Centres at -2 and 2 with colliders 1 wide and a margin of 0.25 give 2.5 + 2.5 + 0.25 = 5.25.
  // The margin is added once, so half of it shows on each side of a centred panel.
  float width = (right->transform().position().x + ColliderSize(*right).x / 2) -
                (left->transform().position().x - ColliderSize(*left).x / 2) + margin;
  float height = (top->transform().position().y + ColliderSize(*top).y / 2) -
                 (bottom->transform().position().y - ColliderSize(*bottom).y / 2) + margin;
  return {width, height};
}

engine::Vec3 BackgroundSpawner::GetFormationCenter() {
  LevelState* manager = LevelState::Instance;
  if (!manager || !manager->Formation) return {};
  std::vector<PlayerTile*> tiles = manager->Formation->AllTiles();
  if (tiles.empty()) return {};
  engine::Vec3 sum;
  for (PlayerTile* t : tiles) sum = sum + t->transform().position();
  // This is the average, not the middle of the bounds: tiles at x 0, 0 and 3 give 1, not 1.5.
  return sum / static_cast<float>(tiles.size());
}

void BackgroundSpawner::OnStart() {
  SpawnBackground();
  SpawnFormationBackground();
}

void BackgroundSpawner::SpawnBackground() {
  // Clears every child, so anything else parented to this object goes too.
  for (engine::Object* child : object().children()) engine().Destroy(child);
  LevelState* manager = LevelState::Instance;
  if (!manager || !manager->Level || !manager->config || backgroundPrefabs.empty()) return;
  int index = BackgroundIndex(manager->Level->LevelAsInt, manager->Config().ChangeBackgroundEvery);
  // The index is never negative, so the cast keeps its value, and the check for an empty list
  // keeps the remainder defined. With 3 prefabs, index 4 wraps to 1.
  const engine::Template* prefab = backgroundPrefabs[static_cast<size_t>(index) % backgroundPrefabs.size()];
  if (!prefab) return;
  engine().Instantiate(*prefab, transform().TransformPoint(backgroundPos), 0, &object());
}

void BackgroundSpawner::SpawnFormationBackground() {
  LevelState* manager = LevelState::Instance;
  if (!manager || !formationBackgroundPrefab) return;
  engine::Vec3 origin = manager->formationPoint ? manager->formationPoint->transform.position() : engine::Vec3{};
  // Has no parent, so clearing this object's children leaves it alone. Without a formation point
  // it is placed around the world origin.
  engine::Object* backdrop =
      engine().Instantiate(*formationBackgroundPrefab, origin + formationBackgroundOffset, 0, nullptr);
  // Leaving here keeps the backdrop in the scene at its template's own size.
  if (!backdrop || backdrop->children().empty() || !manager->Formation) return;
  if (auto* panel = backdrop->children().front()->GetComponent<BackdropPanel>()) {
    panel->SetSize(FormationSize(manager->Formation->AllTiles(), formationBackgroundMargin));
  }
}

}  // namespace pourfall
