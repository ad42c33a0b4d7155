/*
 * Reacts to a counted bottle by spawning a tinted text over it and flying the text to a fixed
 * point. Game start supplies the level state the template is looked up through, so bottles
 * reported earlier spawn nothing. Each text gets its own routine, so several can be in flight at
 * once.
 */
#include "ui/FloatingTextManager.h"

#include "board/NormalTile.h"
#include "effects/LiquidMaterial.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "level/LevelState.h"
#include "ui/FloatingText.h"
#include "ui/GameCanvas.h"

namespace pourfall {

void FloatingTextManager::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { Initialize(LevelState::Instance); }));
  _subscriptions.push_back(GameCanvas::OnUpdatedNormalGoal.Subscribe([this](NormalTile* t) { SpawnFloatingText(t); }));
}

void FloatingTextManager::OnDisable() { _subscriptions.clear(); }

void FloatingTextManager::Initialize(LevelState* manager) {
  if (manager && manager->Level && manager->Level->LevelAsInt == 1) {
    // The first level teaches the pour alone. Removal takes effect at the end
    // of the frame; until then nothing can be collected.
    _subscriptions.clear();
    engine().Destroy(this);
    return;
  }
  _manager = manager;
}

engine::Color FloatingTextManager::TextColorFor(engine::Color bottom) {
  // Averages each channel with 1: a red of 0.2 becomes 0.6, and an alpha of 0 becomes 0.5.
  return {(bottom.r + 1) * 0.5f, (bottom.g + 1) * 0.5f, (bottom.b + 1) * 0.5f, (bottom.a + 1) * 0.5f};
}

void FloatingTextManager::SpawnFloatingText(NormalTile* tile) {
  if (!tile || !_manager) return;
  const engine::Template* prefab = PrefabsData::Find(_manager->Prefabs().FloatingTextPrefab);
  if (!prefab) return;
  engine::Vec3 p = tile->transform().position();
  engine::Object* o = engine().Instantiate(*prefab, p + spawnOffset, 0, nullptr);
  engine::Color bottom =
      tile->Data ? LiquidMaterialFor(*tile->Data)->GetColor(engine::Material::IdOf("_BottomColor")) : engine::Color{};
  if (auto* text = o->GetComponent<FloatingText>()) text->Initialize(kText, TextColorFor(bottom));
  StartRoutine(Co_Move(o));
}

engine::Routine FloatingTextManager::Co_Move(engine::Ref<engine::Object> text) {
  if (!text) co_return;
  engine::Vec3 start = text->transform.position();
  float elapsed = 0;
  while (elapsed < flyDuration) {
    // Time is added before the text is placed, so it already moves on the first pass. With
    // flyDuration 1 and 0.25 seconds elapsed, t is 0.25 and the text is a quarter of the way
    // along.
    elapsed += engine::GameTime().deltaTime();
    float t = flyDuration > 0 ? engine::Clamp01(elapsed / flyDuration) : 1;
    text->transform.SetPosition(start + (flyEndPos - start) * t);
    co_await engine::NextFrame();
    if (!text) co_return;  // its template removed it
  }
  // With a flyDuration of zero or less the loop never runs and the text jumps straight here.
  text->transform.SetPosition(flyEndPos);
}

}  // namespace pourfall
