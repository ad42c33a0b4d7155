#pragma once

#include <cstdint>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Canvas;
class Object;
class TextLabel;
struct Template;
}  // namespace engine

namespace pourfall {

class PlayerTile;
struct TileData;

// One goal counter of the goals panel: a small copy of the counted tile and
// the number still to collect, replaced by a check mark when done.
class UIGoal : public engine::Component {
 public:
  static constexpr float kDisplaySize = 100;  // canvas units of a display copy's mean edge
  static constexpr float kFlightSeconds = 1;

  // Authored.
  engine::Ref<engine::Object> objectPoint;
  engine::TextLabel* textMesh = nullptr;
  engine::Ref<engine::Object> completedOverlay;

  const engine::Template* Prefab = nullptr;
  int32_t InitialCount = 0;
  uint32_t RemainingCount = 0;
  // The exact class of tile counted; a subclass does not count.
  std::type_index GoalType = typeid(void);
  // The colour of a colour goal; null for the any-colour and special goals.
  const TileData* RequiredData = nullptr;
  // The cube colours a multi-colour goal's icon shows: its tile's, once that has chosen them.
  std::vector<const TileData*> IconColors;

  void Initialize(PlayerTile* forTile, int32_t initialCount, engine::Canvas* canvas, const TileData* requiredData);
  // The same goal's look and what it still wants, for a summary elsewhere; it counts nothing.
  void ShowLike(const UIGoal& other);
  void LowerRemainingCount();
  // A copy of the tile flies from it to this counter for one second, shrinking
  // from the tile's size on the board to the icon's.
  void FlyEffect(PlayerTile* fromTile, const TileData* requiredData);

  // Turns a copy of a tile template into an inert icon: no tile behaviour,
  // physics or other behaviours (animators only if kept), drawn by the
  // canvas, its mean collider edge scaled to kDisplaySize, at local zero.
  static void CleanAndPrepObject(engine::Object& obj, bool keepAnimators);

  // The template a tile's goal is shown with: its GoalPrefab, or else the
  // template the tile itself was made from.
  static const engine::Template* DisplayTemplateOf(const PlayerTile& tile);

 private:
  // The display copy of the goal under objectPoint.
  engine::Object* MakeIcon();
  engine::Routine Co_ShowCubeColors(engine::Ref<PlayerTile> tile, engine::Ref<engine::Object> icon);
  engine::Routine Co_FlyEffect(engine::Ref<engine::Object> copy, engine::Vec2 start, engine::Vec2 end, float startScale,
                               float endScale);

  engine::Ref<engine::Canvas> _canvas;
};

}  // namespace pourfall
