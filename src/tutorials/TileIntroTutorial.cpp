/*
 * Explains a kind of tile to the player when a level starts with one on its board. A table pairs
 * each introduction's name with a finder, a text offset and a setter for its done flag, and a
 * TileIntroTutorial works from the row in `kind`, which must be set before the game start it is to
 * answer. That notice runs TryBeginTutorial, whose routine waits, shows a canvas over the tile
 * nearest the origin, sets the flag and destroys the object. Enabled instances share one list,
 * through which AnyAboutToShow answers for all of them.
 */
#include "tutorials/TileIntroTutorial.h"

#include <algorithm>
#include <cmath>

#include "board/TileFormation.h"
#include "bombs/BombsMerger.h"
#include "bombs/CrossBombTile.h"
#include "bombs/DiscoSpecialBomb.h"
#include "bombs/HelicopterBomb.h"
#include "bombs/TNTBombTile.h"
#include "engine/core/Engine.h"
#include "level/GameData.h"
#include "level/LevelState.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/GlassTile.h"
#include "tiles/InfinityTile.h"
#include "tiles/MultiColorTile.h"
#include "tiles/MultiLevelTile.h"
#include "tiles/WardrobeTile.h"
#include "tutorials/TutorialCanvas.h"

namespace pourfall {
namespace {

// Widens the results to PlayerTile*, so every instantiation has the one signature that the table's
// `find` pointer takes.
template <class Tile>
std::vector<PlayerTile*> TilesOf(const engine::Object& formation) {
  std::vector<PlayerTile*> out;
  // A board keeps its tiles by kind, in the same order a search would find them.
  if (const auto* board = formation.GetComponent<TileFormation>()) {
    for (Tile* t : board->TilesOfKind<Tile>()) out.push_back(t);
    return out;
  }
  // Without a TileFormation on the object itself, its children are searched instead.
  for (Tile* t : formation.GetComponentsInChildren<Tile>()) out.push_back(t);
  return out;
}

// Bombs with another bomb next to them: a tap on either merges the pair. A
// disco ball goes off by itself, so it waits for no tap and makes no pair.
std::vector<PlayerTile*> MergeablePairs(const engine::Object& formation) {
  std::vector<PlayerTile*> bombs, out;
  for (PlayerTile* tile : TilesOf<BombTile>(formation)) {
    if (!dynamic_cast<DiscoSpecialBomb*>(tile)) bombs.push_back(tile);
  }
  for (PlayerTile* a : bombs) {
    const engine::Vec2 pa = a->transform().position().xy();
    for (PlayerTile* b : bombs) {
      if (a != b && (b->transform().position().xy() - pa).Length() < BombsMerger::kMergeReach) {
        out.push_back(a);
        // One neighbour is enough, and stopping here lists each bomb once: of three in a row, each
        // within reach of the next, the middle one has two neighbours but one entry.
        break;
      }
    }
  }
  return out;
}

// Each call replaces the previous holder, which lets the routine pass a disco ball from the
// tutorial to its canvas.
void HoldDisco(PlayerTile& tile, engine::Object& by) {
  if (auto* disco = dynamic_cast<DiscoSpecialBomb*>(&tile)) disco->heldBy = &by;
}

engine::Object* FormationOf(const LevelState* manager) {
  return manager && manager->Formation ? &manager->Formation->object() : nullptr;
}

}  // namespace

// The array size must match the number of rows: a larger one would compile and leave trailing rows
// with null functions. Rows that name no `hold` get null.
const std::array<TileIntroduction, 16>& TileIntroductions() {
  static const std::array<TileIntroduction, 16> table = {{
      {"Tutorial_Birdhouse", &TilesOf<BirdhouseTile>, 400, &GameData::SetBirdhouseTutorialCompleted},
      {"Tutorial_Camera", &TilesOf<CameraTile>, 400, &GameData::SetCameraTutorialCompleted},
      {"Tutorial_Eggs", &TilesOf<BringToBottomTile>, 400, &GameData::SetEggsTutorialCompleted},
      {"Tutorial_Gift", &TilesOf<GiftTile>, 600, &GameData::SetGiftTutorialCompleted},
      {"Tutorial_Jar", &TilesOf<JarTile>, 400, &GameData::SetJarTutorialCompleted},
      {"Tutorial_Safe", &TilesOf<SafeTile>, 600, &GameData::SetSafeTutorialCompleted},
      {"Tutorial_Wardrobe", &TilesOf<WardrobeTile>, 800, &GameData::SetWardrobeTutorialCompleted},
      {"Tutorial_Box", &TilesOf<BoxTile>, 400, &GameData::SetBoxTutorialCompleted},
      {"Tutorial_GlassTile", &TilesOf<GlassTile>, 600, &GameData::SetGlassTutorialCompleted},
      {"Tutorial_CrossBomb", &TilesOf<CrossBombTile>, 400, &GameData::SetCrossBombTutorialCompleted},
      {"Tutorial_TNTBomb", &TilesOf<TNTBombTile>, 400, &GameData::SetTNTBombTutorialCompleted},
      {"Tutorial_BombMerge", &MergeablePairs, 400, &GameData::SetBombMergeTutorialCompleted},
      {"Tutorial_Helicopter", &TilesOf<HelicopterBomb>, 400, &GameData::SetHelicopterTutorialCompleted},
      {"Tutorial_DiscoBomb", &TilesOf<DiscoSpecialBomb>, 400, &GameData::SetDiscoBombTutorialCompleted, &HoldDisco},
      {"Tutorial_HeliumTank", &TilesOf<HeliumTankTile>, 400, &GameData::SetHeliumTankTutorialCompleted},
      {"Tutorial_MultiColor", &TilesOf<MultiColorTile>, 400, &GameData::SetMultiColorTutorialCompleted},
  }};
  return table;
}

// The match is exact, and the pointer stays valid because the table is static.
const TileIntroduction* FindTileIntroduction(std::string_view name) {
  for (const TileIntroduction& row : TileIntroductions()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

namespace {
std::vector<TileIntroTutorial*>& LiveIntroductions() {
  static std::vector<TileIntroTutorial*> live;
  return live;
}
}  // namespace

const std::vector<TileIntroTutorial*>& TileIntroTutorial::Live() { return LiveIntroductions(); }

bool TileIntroTutorial::AnyAboutToShow() {
  return std::any_of(Live().begin(), Live().end(), [](const TileIntroTutorial* t) { return t->aboutToShow(); });
}

void TileIntroTutorial::OnEnable() {
  LiveIntroductions().push_back(this);
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { TryBeginTutorial(LevelState::Instance); }));
}

// The list holds raw pointers, so an instance must leave it here before it goes.
void TileIntroTutorial::OnDisable() {
  std::erase(LiveIntroductions(), this);
  _subscriptions.clear();
}

void TileIntroTutorial::TryBeginTutorial(LevelState* gameManager) {
  if (_isAlreadyTriggered || !kind) return;
  engine::Object* formation = FormationOf(gameManager);
  if (!formation) return;
  const std::vector<PlayerTile*> tiles = kind->find(*formation);
  // Leaves the trigger unset, so a later level start looks again.
  if (tiles.empty()) return;
  _isAlreadyTriggered = true;
  // The canvas does not exist yet, so this object holds the tiles through the wait.
  if (kind->hold) {
    for (PlayerTile* tile : tiles) kind->hold(*tile, object());
  }
  StartRoutine(Co_WaitAndTrigger(gameManager));
}

engine::Routine TileIntroTutorial::Co_WaitAndTrigger(engine::Ref<LevelState> gameManager) {
  _aboutToShow = true;
  co_await engine::Wait(0.5f);
  co_await engine::Wait(1.5f);
  _aboutToShow = false;
  // The level this was started for has gone (retry, restart, next level).
  if (!gameManager) co_return;
  engine::Object* formation = FormationOf(gameManager.get());
  if (!formation) co_return;
  PlayerTile* nearest = nullptr;
  float nearestDistance = 0;
  // Searched afresh, since tiles found before the wait may be gone.
  for (PlayerTile* tile : kind->find(*formation)) {
    const engine::Vec3 p = tile->transform().position();
    // Distance from the world origin, ignoring depth: a tile at (3, 4) is 5 away. On a tie the
    // first found stays.
    const float d = std::sqrt(p.x * p.x + p.y * p.y);
    if (!nearest || d < nearestDistance) {
      nearest = tile;
      nearestDistance = d;
    }
  }
  // Every one was cleared during the wait: wait for a later level.
  if (!nearest) {
    _isAlreadyTriggered = false;
    co_return;
  }
  const engine::Vec2 point = CanvasPointFor(nearest->transform().position());
  // With the point at 100, a scale of 0.5 and an offset of 400, the text sits at 300.
  textYPos = point.y + GameCanvasScale() * kind->textOffset;
  engine::Ref<TutorialCanvas> canvas = ShowCanvas(nullptr, textYPos, point);
  // From here the hold lasts as long as the canvas, not this object, which is destroyed below.
  if (canvas && kind->hold) {
    for (PlayerTile* tile : kind->find(*formation)) kind->hold(*tile, canvas->object());
  }
  // Another canvas may be up: this one counts as seen once it has had its turn.
  _aboutToShow = true;
  while (canvas && !canvas->shown()) co_await engine::NextFrame();
  _aboutToShow = false;
  if (!gameManager) co_return;  // the level went before it was shown
  // With no canvas left to ask, half a second stands in for its delay.
  co_await engine::Wait(canvas ? canvas->TapToContinueDelay : 0.5f);
  kind->setCompleted(true);
  engine().Destroy(&object());
}

}  // namespace pourfall
