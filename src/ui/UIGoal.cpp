#include "ui/UIGoal.h"

#include <memory>
#include <string>
#include <typeinfo>

#include "board/BoardTemplates.h"
#include "board/NormalTile.h"
#include "board/PlayerTile.h"
#include "effects/FlatMaterial.h"
#include "effects/SymbolMesh.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "tiles/GoalTileTemplates.h"
#include "tiles/MultiColorTile.h"
#include "ui/CanvasPoints.h"
#include "ui/InterfaceStyle.h"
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

// The colour's symbol on a goal icon: over the liquid and, at the counters'
// size, at least 20 px across on a 720 x 1280 screen (the board's own would be
// 10), ringed in ink so it also holds on the light liquids.
constexpr float kIconSymbolScale = 2.2f;
constexpr Vec3 kIconSymbolPosition{0, -0.08f, 0};
constexpr float kRimScale = 1.3f;
constexpr int kRimQueue = 3002;         // over the liquid
constexpr int kIconSymbolQueue = 3003;  // over the rim

// Gives a copy of a bottle its goal look: the colour's symbol, large and on
// top. Without a colour (the any-colour goal) it shows no symbol at all, since
// it stands for none of the colours.
void ShowSymbol(Object& copy, const TileData* data) {
  auto* tile = copy.GetComponent<NormalTile>();
  if (!tile || !tile->symbolRenderer) return;
  Object& symbol = tile->symbolRenderer->object();
  if (!data) {
    symbol.SetActive(false);
    return;
  }
  auto* filter = symbol.GetComponent<engine::MeshFilter>();
  if (!filter) return;
  static const auto white = FlatMaterial(style::kWhite, kIconSymbolQueue);
  static const auto rim = FlatMaterial(style::kInk, kRimQueue);
  filter->mesh = SymbolMesh(data->Symbol);
  symbol.transform.SetLocalPosition(kIconSymbolPosition);
  symbol.transform.SetLocalScale(kIconSymbolScale);
  tile->symbolRenderer->sharedMaterial = white;
  Object* ring = copy.engine().CreateObject("SymbolRim", symbol.parent());
  ring->transform.SetLocalPosition(kIconSymbolPosition);
  ring->transform.SetLocalScale(kIconSymbolScale * kRimScale);
  ring->AddComponent<engine::MeshFilter>()->mesh = filter->mesh;
  ring->AddComponent<engine::MeshRenderer>()->sharedMaterial = rim;
}

// Canvas units per local unit of an interface object, relative to the canvas.
float CanvasScaleOf(const engine::Canvas& canvas, const Object& o) {
  const auto* rt = o.GetComponent<engine::RectTransform>();
  const auto* root = canvas.object().GetComponent<engine::RectTransform>();
  if (!rt) return 1;
  float rootScale = root ? root->frame().scale.x : 1;
  return rootScale != 0 ? rt->frame().scale.x / rootScale : 1;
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

  Object* icon = MakeIcon();
  // A multi-colour tile picks its cubes when it starts, which is after the goals are built.
  if (icon && forTile->KindId() == TileKindId::MultiColorTile) {
    PaintMultiColorIcon(*icon, {});
    StartRoutine(Co_ShowCubeColors(forTile, icon));
  }
}

void UIGoal::ShowLike(const UIGoal& other) {
  Prefab = other.Prefab;
  InitialCount = other.InitialCount;
  RemainingCount = other.RemainingCount;
  GoalType = other.GoalType;
  RequiredData = other.RequiredData;
  IconColors = other.IconColors;
  if (textMesh) textMesh->text = std::to_string(RemainingCount);
  if (Object* icon = MakeIcon(); icon && GoalType == typeid(MultiColorTile)) PaintMultiColorIcon(*icon, IconColors);
}

Object* UIGoal::MakeIcon() {
  Object* point = objectPoint ? objectPoint.get() : &object();
  if (!Prefab) return nullptr;
  Object* copy = engine().Instantiate(*Prefab, point->transform.position(), 0, point);
  if (RequiredData) {
    if (auto* tile = copy->GetComponent<NormalTile>()) tile->InitializeData(RequiredData, nullptr);
  }
  ShowSymbol(*copy, RequiredData);
  CleanAndPrepObject(*copy, false);
  return copy;
}

engine::Routine UIGoal::Co_ShowCubeColors(engine::Ref<PlayerTile> tile, engine::Ref<Object> icon) {
  while (tile && !tile->started()) co_await engine::NextFrame();
  auto* tray = dynamic_cast<MultiColorTile*>(tile.get());
  if (!tray || !icon) co_return;
  IconColors = tray->remainingColors();
  PaintMultiColorIcon(*icon, IconColors);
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
  // The copy only flies for the eye: the counter has already counted.
  if (!canvas || !prefab || !engine().framesDrawn()) return;
  Object* point = objectPoint ? objectPoint.get() : &object();
  // From the bottle itself to the icon itself, so the copy seems to leave the
  // board and become the icon.
  Vec3 from = fromTile->transform().position();
  Vec2 start = Extensions::WorldPositionToScreenSpaceCameraPosition(*canvas, from);
  Vec2 end = Extensions::WorldPositionToScreenSpaceCameraPosition(*canvas, UiWorldPosition(*canvas, *point));

  Object* copy = engine().Instantiate(*prefab, {start.x, start.y, 0}, 0, &canvas->object());
  if (requiredData) {
    if (auto* r = copy->GetComponentInChildren<engine::MeshRenderer>())
      r->SetMaterial(LiquidMaterialFor(*requiredData));
  }
  ShowSymbol(*copy, requiredData);
  CleanAndPrepObject(*copy, true);
  if (GoalType == typeid(MultiColorTile)) PaintMultiColorIcon(*copy, IconColors);
  // It leaves at the bottle's size on the board and arrives at the icon's.
  float unitsPerWorld = WorldToCanvasPoint(*canvas, from + Vec3{1, 0, 0}).x - WorldToCanvasPoint(*canvas, from).x;
  float startScale = unitsPerWorld * fromTile->transform().lossyScale().x;
  float endScale = copy->transform.localScale().x * CanvasScaleOf(*canvas, *point);
  copy->transform.SetLocalScale(startScale);
  copy->transform.SetLocalPosition({WorldToCanvasPoint(*canvas, {start.x, start.y, 0}), 0});
  StartRoutine(Co_FlyEffect(copy, start, end, startScale, endScale));
}

engine::Routine UIGoal::Co_FlyEffect(engine::Ref<Object> copy, Vec2 start, Vec2 end, float startScale, float endScale) {
  float t = 0;
  while (copy && t < kFlightSeconds) {
    t += engine::GameTime().deltaTime();
    float k = engine::Clamp01(t / kFlightSeconds);
    Vec2 world = start + (end - start) * k;
    // The copy lives on the canvas, so it is placed in canvas units.
    if (engine::Canvas* canvas = _canvas.get()) {
      copy->transform.SetLocalPosition({WorldToCanvasPoint(*canvas, {world.x, world.y, 0}), 0});
    }
    copy->transform.SetLocalScale(startScale + (endScale - startScale) * k);
    co_await engine::NextFrame();
  }
  if (copy) engine().Destroy(copy.get());
}

}  // namespace pourfall
