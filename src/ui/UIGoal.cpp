#include "ui/UIGoal.h"

#include <string>
#include <typeinfo>

#include "board/BoardTemplates.h"
#include "board/NormalTile.h"
#include "board/PlayerTile.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "ui/CanvasPoints.h"
#include "ui/MeshIcon.h"
#include "util/Extensions.h"

namespace pourfall {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

// What an icon keeps: how it looks. Everything else on a tile is behaviour.
bool IsLook(const engine::Component& c, bool keepAnimators) {
  if (dynamic_cast<const engine::MeshFilter*>(&c) || dynamic_cast<const engine::Drawable*>(&c)) return true;
  if (dynamic_cast<const engine::RectTransform*>(&c) || dynamic_cast<const engine::Graphic*>(&c)) return true;
  return keepAnimators && dynamic_cast<const engine::Animator*>(&c);
}

void StripBehaviours(Object& o, bool keepAnimators) {
  for (const auto& c : o.components()) {
    if (IsLook(*c, keepAnimators) || c->removeRequested()) continue;
    c->SetEnabled(false);
    o.engine().Destroy(c.get());
  }
  for (Object* child : o.children()) StripBehaviours(*child, keepAnimators);
}

}  // namespace

const engine::Template* UIGoal::DisplayTemplateOf(const PlayerTile& tile) {
  if (const engine::Template* t = tile.GoalPrefab.Resolve()) return t;
  return engine::Templates::Find(tile.object().name);
}

void UIGoal::Initialize(PlayerTile* forTile, int32_t initialCount, engine::Canvas* canvas,
                        const TileData* requiredData) {
  Prefab = DisplayTemplateOf(*forTile);
  InitialCount = initialCount;
  // A negative amount is no goal at all rather than a huge unsigned one.
  RemainingCount = initialCount > 0 ? static_cast<uint32_t>(initialCount) : 0;
  GoalType = typeid(*forTile);
  RequiredData = requiredData;
  if (textMesh) textMesh->text = std::to_string(initialCount);
  _canvas = canvas;

  Object* point = objectPoint ? objectPoint.get() : &object();
  if (!Prefab) return;
  Object* copy = engine().Instantiate(*Prefab, point->transform.position(), 0, point);
  if (requiredData) {
    if (auto* tile = copy->GetComponent<NormalTile>()) tile->InitializeData(requiredData, nullptr);
  }
  CleanAndPrepObject(*copy, false);
}

void UIGoal::LowerRemainingCount() {
  if (RemainingCount == 0) return;
  --RemainingCount;
  if (textMesh) {
    textMesh->text = std::to_string(RemainingCount);
    textMesh->object().SetActive(RemainingCount != 0);
  }
  if (completedOverlay) completedOverlay->SetActive(RemainingCount == 0);
}

void UIGoal::CleanAndPrepObject(Object& obj, bool keepAnimators) {
  Vec2 size{1, 1};
  if (auto* box = obj.GetComponent<engine::BoxCollider2D>()) size = box->size();
  obj.SetActive(true);
  if (auto* tile = obj.GetComponent<PlayerTile>()) {
    tile->wasSpawnedForDisplayOnly = true;
    tile->SetEnabled(false);
    obj.engine().Destroy(tile);
  }
  StripBehaviours(obj, keepAnimators);
  // The canvas draws the copy; the world pass must not draw it at its
  // canvas-unit coordinates.
  for (engine::MeshRenderer* r : obj.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    r->castShadows = false;
    r->SetEnabled(false);
  }
  float mean = (size.x + size.y) * 0.5f;
  obj.transform.SetLocalScale(mean > 0 ? kDisplaySize / mean : 1.0f);
  obj.transform.SetLocalPosition({0, 0, 0});
  Extensions::GetOrAddComponent<MeshIcon>(obj);
}

void UIGoal::FlyEffect(PlayerTile* fromTile, const TileData* requiredData) {
  engine::Canvas* canvas = _canvas.get();
  const engine::Template* prefab = DisplayTemplateOf(*fromTile);
  if (!canvas || !prefab) return;
  Object* point = objectPoint ? objectPoint.get() : &object();
  // One unit above both ends, in world units.
  Vec2 start = Extensions::WorldPositionToScreenSpaceCameraPosition(*canvas, fromTile->transform().position()) +
               Vec2{0, 1};
  Vec2 end = Extensions::WorldPositionToScreenSpaceCameraPosition(*canvas, UiWorldPosition(*canvas, *point)) +
             Vec2{0, 1};

  Object* copy = engine().Instantiate(*prefab, {start.x, start.y, 0}, 0, &canvas->object());
  if (requiredData) {
    if (auto* r = copy->GetComponentInChildren<engine::MeshRenderer>()) r->SetMaterial(LiquidMaterialFor(*requiredData));
  }
  CleanAndPrepObject(*copy, true);
  copy->transform.SetLocalPosition({WorldToCanvasPoint(*canvas, {start.x, start.y, 0}), 0});
  StartRoutine(Co_FlyEffect(copy, start, end));
}

engine::Routine UIGoal::Co_FlyEffect(engine::Ref<Object> copy, Vec2 start, Vec2 end) {
  float t = 0;
  while (copy && t < kFlightSeconds) {
    t += engine::GameTime().deltaTime();
    Vec2 world = start + (end - start) * engine::Clamp01(t / kFlightSeconds);
    // The copy lives on the canvas, so it is placed in canvas units.
    if (engine::Canvas* canvas = _canvas.get()) {
      copy->transform.SetLocalPosition({WorldToCanvasPoint(*canvas, {world.x, world.y, 0}), 0});
    }
    co_await engine::NextFrame();
  }
  if (copy) engine().Destroy(copy.get());
}

}  // namespace pourfall
