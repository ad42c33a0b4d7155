#include "board/TileFormation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "board/ColumnKey.h"
#include "board/FormationColorer.h"
#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "engine/core/Engine.h"
#include "level/LevelState.h"
#include "tiles/BringToBottomTile.h"

namespace pourfall {
namespace {

// Slots with x this close belong to the column being refilled (world units).
constexpr float kRefillColumnTolerance = 0.01f;
// Slots with x this close see each other when a tile looks for a slot below.
constexpr float kFallColumnTolerance = 0.1f;
// Sort keys measure to a point this far below or above the board (cells).
constexpr float kFarAway = 999;

// A slot and its world position; slots never move, so one reading serves a pass.
struct Spot {
  FormationSlot* slot;
  engine::Vec3 at;
};

// A blocking tile: its centre and half its box width, in cells. Its cells
// span x strictly inside centre plus or minus half.
struct Blocker {
  PlayerTile* tile;
  float x, y, half;
  bool neverRemoved;
  bool Covers(float slotX) const { return x - half < slotX && slotX < x + half; }
};

// The lowest blocking tile above `at` over its x: what roofs that cell's
// stretch of column. Null when nothing does and the cell is open to the top.
const Blocker* RoofOf(const std::vector<Blocker>& blocking, engine::Vec3 at) {
  const Blocker* roof = nullptr;
  for (const Blocker& b : blocking) {
    if (b.y > at.y && b.Covers(at.x) && (!roof || b.y < roof->y)) roof = &b;
  }
  return roof;
}

// Distance to (0, -999): bottom row first, and within a row nearer x = 0 first.
// In float like the board's positions; slots a few thousandths apart in x can
// tie, and the stable sort then keeps hierarchy order.
float BottomFirstKey(engine::Vec3 p) {
  float dy = p.y + kFarAway;
  return std::sqrt(p.x * p.x + dy * dy);
}

// Distance to (0, +999): among slots below a tile, the nearest one first.
float TopFirstKey(engine::Vec3 p) {
  float dy = p.y - kFarAway;
  return std::sqrt(p.x * p.x + dy * dy);
}

void SortBy(std::vector<Spot>& spots, float (*key)(engine::Vec3)) {
  std::vector<std::pair<float, Spot>> keyed;
  keyed.reserve(spots.size());
  for (const Spot& s : spots) keyed.emplace_back(key(s.at), s);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < spots.size(); ++i) spots[i] = keyed[i].second;
}

// The lowest empty slot below `from` within 0.1 in x that is reached without
// passing a blocking tile over from's x. `slots` in hierarchy order.
FormationSlot* LowestEmptyBelow(const std::vector<Spot>& slots, const std::vector<Blocker>& blocking,
                                engine::Vec3 from) {
  std::vector<Spot> below;
  for (const Spot& s : slots) {
    if (std::fabs(s.at.x - from.x) < kFallColumnTolerance && s.at.y < from.y && s.slot->IsEmpty()) below.push_back(s);
  }
  SortBy(below, TopFirstKey);
  FormationSlot* lowest = nullptr;
  for (const Spot& candidate : below) {
    bool blocked = std::any_of(blocking.begin(), blocking.end(), [&](const Blocker& b) {
      return candidate.at.y < b.y && b.y < from.y && b.Covers(from.x);
    });
    if (blocked) break;
    lowest = candidate.slot;
  }
  return lowest;
}

std::vector<Blocker> ReadBlockers(const std::vector<PlayerTile*>& tiles) {
  std::vector<Blocker> out;
  out.reserve(tiles.size());
  for (PlayerTile* t : tiles) {
    engine::Vec3 at = t->transform().position();
    float half = t->Collider2D ? t->Collider2D->size().x * 0.5f : 0.0f;
    out.push_back({t, at.x, at.y, half, t->IsNeverRemoved()});
  }
  return out;
}

// Nearest whole number, a half going to the even neighbour (1.5 -> 2, 2.5 -> 2),
// whatever the floating-point rounding mode.
int RoundHalfToEven(float v) {
  float below = std::floor(v);
  float rest = v - below;
  if (rest < 0.5f) return static_cast<int>(below);
  if (rest > 0.5f) return static_cast<int>(below) + 1;
  return std::fmod(below, 2.0f) == 0 ? static_cast<int>(below) : static_cast<int>(below) + 1;
}

const ConfigData& DefaultConfig() {
  static const ConfigData config;
  return config;
}

}  // namespace

struct TileFormation::Snapshot {
  std::vector<Spot> slots;                 // hierarchy order, as the views give them
  std::vector<std::vector<Spot>> columns;  // bottom first, in the order their first slot comes
  std::vector<Blocker> blocking;           // they never move during a pass
};

// Views see active tiles only, like every hierarchy query of the board.
TileRegistry& TileFormation::Registry() const {
  _registry.Sync(object());
  return _registry;
}

std::vector<PlayerTile*> TileFormation::AllTiles() const { return Registry().tiles(); }

std::vector<PlayerTile*> TileFormation::MovableTiles() const {
  std::vector<PlayerTile*> out;
  for (PlayerTile* t : AllTiles()) {
    if (!t->IsStatic()) out.push_back(t);
  }
  return out;
}

std::vector<PlayerTile*> TileFormation::BlockingTiles() const {
  std::vector<PlayerTile*> out;
  for (PlayerTile* t : AllTiles()) {
    if (t->IsStatic()) out.push_back(t);
  }
  return out;
}

std::vector<NormalTile*> TileFormation::NormalTiles() const { return TilesOfKind<NormalTile>(); }

std::vector<FormationSlot*> TileFormation::Slots() const { return Registry().slots(); }

std::vector<FormationSlot*> TileFormation::EmptySlots() const {
  std::vector<FormationSlot*> out;
  for (FormationSlot* s : Slots()) {
    if (s->IsEmpty()) out.push_back(s);
  }
  return out;
}

std::vector<FormationSlot*> TileFormation::FilledSlots() const {
  std::vector<FormationSlot*> out;
  for (FormationSlot* s : Slots()) {
    if (s->IsFilled()) out.push_back(s);
  }
  return out;
}

void TileFormation::Initialize(LevelState* manager) {
  _manager = manager;
  for (PlayerTile* tile : MovableTiles()) SpawnSlot(tile->transform().position().xy(), tile);
  if (FormationColorer* colorer = manager->Colorer()) {
    for (NormalTile* bottle : NormalTiles()) colorer->SetColorFor(bottle);
  }
}

FormationSlot* TileFormation::SpawnSlot(engine::Vec2 atPos, PlayerTile* forTile) {
  const engine::Template* t = _manager ? PrefabsData::Find(_manager->Prefabs().FormationSlotPrefab) : nullptr;
  engine::Object* slotObject = t ? engine().Instantiate(*t, {atPos.x, atPos.y, 0}, 0, &object())
                                 : engine().CreateObject("FormationSlot", &object());
  if (!t) slotObject->transform.SetPosition({atPos.x, atPos.y, 0});
  auto* slot = slotObject->GetComponent<FormationSlot>();
  if (!slot) slot = slotObject->AddComponent<FormationSlot>();
  if (forTile) slot->AttachTile(forTile);
  return slot;
}

TileFormation::Snapshot TileFormation::TakeSnapshot() const {
  Snapshot board;
  for (FormationSlot* s : Slots()) board.slots.push_back({s, s->transform().position()});
  board.blocking = ReadBlockers(BlockingTiles());
  return board;
}

void TileFormation::BringDownTiles() {
  Snapshot board = TakeSnapshot();
  std::vector<Spot> ordered = board.slots;
  SortBy(ordered, BottomFirstKey);

  // Columns by x as text with two decimals, each keeping bottom-first order.
  // A column's slots share their x, so each x is written out once.
  std::vector<std::string> keys;
  std::vector<std::pair<float, size_t>> columnOfX;
  for (const Spot& spot : ordered) {
    auto known = std::find_if(columnOfX.begin(), columnOfX.end(), [&](const auto& seen) {
      return std::memcmp(&seen.first, &spot.at.x, sizeof(float)) == 0;
    });
    size_t i;
    if (known != columnOfX.end()) {
      i = known->second;
    } else {
      std::string key = FormatTwoDecimals(spot.at.x);
      i = static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
      if (i == keys.size()) {
        keys.push_back(std::move(key));
        board.columns.emplace_back();
      }
      columnOfX.emplace_back(spot.at.x, i);
    }
    board.columns[i].push_back(spot);
  }

  for (size_t i = 0; i < board.columns.size(); ++i) BringDownColumn(board, i);
  OnBroughtDownTiles.Raise();
}

void TileFormation::BringDownColumn(const Snapshot& board, size_t columnIndex) {
  const std::vector<Spot>& column = board.columns[columnIndex];
  const ConfigData& config = _manager ? _manager->Config() : DefaultConfig();
  const float stagger = config.TilesBetweenFallsDelay;

  // Only slots about this column's x can take its tiles: look at those (a
  // margin wider than the search's, so none it would take is left out), in
  // the same order, rather than at the whole board for every tile.
  std::vector<Spot> near;
  if (!column.empty()) {
    auto [lo, hi] =
        std::minmax_element(column.begin(), column.end(), [](const Spot& a, const Spot& b) { return a.at.x < b.at.x; });
    const float margin = 2 * kFallColumnTolerance;
    for (const Spot& s : board.slots) {
      if (s.at.x > lo->at.x - margin && s.at.x < hi->at.x + margin) near.push_back(s);
    }
  }

  int moved = 0;
  for (const Spot& spot : column) {
    PlayerTile* tile = spot.slot->AttachedTile();
    if (!tile) continue;
    FormationSlot* target = LowestEmptyBelow(near, board.blocking, spot.at);
    if (!target) continue;
    spot.slot->DetachTile();
    target->AttachTile(tile);
    ++moved;
    StartFall(tile, target->transform().position(), stagger * static_cast<float>(moved));
  }

  if (config.RefillDisabled || column.empty()) return;
  const engine::Template* bottleTemplate = _manager ? PrefabsData::Find(_manager->Prefabs().NormalTilePrefab) : nullptr;
  if (!bottleTemplate) return;

  const float columnX = column.front().at.x;
  std::vector<Spot> empty;
  for (const Spot& s : board.slots) {
    if (std::fabs(s.at.x - columnX) < kRefillColumnTolerance && s.slot->IsEmpty()) empty.push_back(s);
  }
  SortBy(empty, BottomFirstKey);

  // A cell under a tile that will go waits for it; under one that never goes
  // it would wait forever, so its stretch refills from just below that tile.
  // Gravity has already packed each stretch down, so its empty cells are its
  // top ones and a bottle dropping into them passes no other tile.
  int refilled = 0;
  for (const Spot& spot : empty) {
    const Blocker* roof = RoofOf(board.blocking, spot.at);
    if (roof && !roof->neverRemoved) continue;
    const engine::Vec3 at = spot.at;

    engine::Object* bottleObject = engine().Instantiate(*bottleTemplate, at, 0, nullptr);
    auto* bottle = bottleObject->GetComponent<NormalTile>();
    if (!bottle) {
      // Not a bottle template: nothing can refill the board from it.
      engine().Destroy(bottleObject);
      return;
    }
    bottleObject->transform.SetLocalScale(0);
    spot.slot->AttachTile(bottle);
    ++refilled;
    bottle->FallIn(stagger * static_cast<float>(moved) + stagger * static_cast<float>(refilled));
    OnTileRefilledFromTop.Raise(bottle);
  }
}

PlayerTile* TileFormation::RoofOver(engine::Vec3 at) const {
  std::vector<Blocker> blocking = ReadBlockers(BlockingTiles());
  const Blocker* roof = RoofOf(blocking, at);
  return roof ? roof->tile : nullptr;
}

FormationSlot* TileFormation::GetLowestEmptySlotUnderneath(FormationSlot* slot) const {
  Snapshot board = TakeSnapshot();
  return LowestEmptyBelow(board.slots, board.blocking, slot->transform().position());
}

void TileFormation::StartFall(PlayerTile* tile, engine::Vec3 endPos, float delay) {
  // Two falls of one tile would fight over its position, and the older one
  // could end last, leaving the tile off its new slot: the newer fall wins.
  _falls.erase(std::remove_if(_falls.begin(), _falls.end(),
                              [this, tile](const auto& fall) {
                                if (fall.first.get() == tile) StopRoutine(fall.second);
                                return !fall.first || !fall.second.IsRunning();
                              }),
               _falls.end());
  engine::Vec3 from = tile->transform().position();
  const float speed = _manager ? _manager->Config().TilesFallSpeed : DefaultConfig().TilesFallSpeed;
  engine::RoutineHandle fall = StartRoutine(Co_MoveTile(tile, from, endPos, speed, delay));
  if (fall.IsRunning()) _falls.emplace_back(tile, std::move(fall));
}

bool TileFormation::TilesFalling() const {
  return std::any_of(_falls.begin(), _falls.end(),
                     [](const auto& fall) { return fall.first && fall.second.IsRunning(); });
}

engine::Routine TileFormation::Co_MoveTile(engine::Ref<PlayerTile> tile, [[maybe_unused]] engine::Vec3 startPos,
                                           engine::Vec3 endPos, float speed, float delay) {
  if (!tile) co_return;
  co_await engine::Wait(delay);
  if (!tile) co_return;

  const engine::Vec3 start = tile->transform().position();
  float elapsed = 0;  // seconds, counting the frame in which the wait ended
  for (;;) {
    elapsed += engine::GameTime().deltaTime();
    if (!tile) co_return;
    // A zero duration must not divide by zero: it is a jump.
    float fraction = speed > 0 ? engine::Clamp01(elapsed / speed) : 1.0f;
    tile->transform().SetPosition(engine::Lerp(start, endPos, fraction));
    if (elapsed >= speed) break;
    co_await engine::NextFrame();
  }
  tile->transform().SetPosition(endPos);
}

void TileFormation::CheckIfSpawnSlotsBehind(PlayerTile* tile) {
  if (!tile || !tile->IsStatic()) return;
  const engine::Vec2 size = tile->Collider2D ? tile->Collider2D->size() : engine::Vec2{0, 0};
  const int columns = RoundHalfToEven(size.x);
  const int rows = RoundHalfToEven(size.y);
  // Centre of the tile's lower left cell; the others follow a cell apart.
  const engine::Vec3 centre = tile->transform().position();
  const float left = centre.x - size.x / 2 + 0.5f;
  const float bottom = centre.y - size.y / 2 + 0.5f;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j)
      SpawnSlot({left + static_cast<float>(j), bottom + static_cast<float>(i)}, nullptr);
  }
}

void TileFormation::OnEnable() {
  _onTileDestroyed = PlayerTile::OnDestroyed.Subscribe([this](PlayerTile* tile) { CheckIfSpawnSlotsBehind(tile); });
  _onEggCollected = BringToBottomTile::OnCollected.Subscribe([this](BringToBottomTile* egg) { BringDownTiles(egg); });
}

void TileFormation::OnDisable() {
  _onTileDestroyed.Unsubscribe();
  _onEggCollected.Unsubscribe();
}

void TileFormation::BringDownTiles(BringToBottomTile* egg) {
  (void)egg;  // any egg leaves a gap; which one does not matter
  StartRoutine(Co_BringDownTilesAfter(kBringDownDelay));
}

engine::Routine TileFormation::Co_BringDownTilesAfter(float delay) {
  co_await engine::Wait(delay);
  BringDownTiles();
}

void TileFormation::OnStart() { transform().SetLocalPosition({0, 0, 0}); }

}  // namespace pourfall
