/*
 * Moves a spawned drop in a straight line, one step a frame, then sets off its "Destroy"
 * animation. When no frames are drawn it spawns nothing but still waits out the travel time, so
 * the pour keeps its timing.
 */
#include "effects/LiquidDrop.h"

#include "effects/LiquidBubble.h"
#include "effects/LiquidTrail.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "level/LevelState.h"

namespace pourfall {

using engine::Object;

engine::Routine Co_MoveLiquidDrop(LevelState* level, const TileData* data, engine::Vec3 startPos, engine::Vec3 endPos) {
  const engine::Template* bubbleTemplate = PrefabsData::Find(level->Prefabs().LiquidBubblePrefab);
  // Without a template the routine ends at once, drawn or not, with no travel time.
  if (!bubbleTemplate) co_return;
  engine::Engine& engine = level->engine();
  // The flight takes its time whether or not anyone watches; only the drop is for the eye.
  const bool drawn = engine.framesDrawn();
  engine::Ref<Object> drop;
  engine::Ref<LiquidBubble> bubble;
  if (drawn) {
    drop = engine.Instantiate(*bubbleTemplate, startPos);
    bubble = drop->GetComponentInChildren<LiquidBubble>();
    if (bubble) bubble->Initialize(data);
    if (const engine::Template* trail = data ? PrefabsData::Find(data->TrailPrefab) : nullptr) {
      // The trail template is shared by every colour: it learns its colour here.
      Object* trailObject = engine.Instantiate(*trail, startPos);
      if (auto* follower = trailObject->GetComponentInChildren<LiquidTrail>())
        follower->Follow(drop.get(), data->LiquidColor);
    }
  }

  float d = level->Config().LiquidTravelDuration;
  float t = 0;
  while (t < d) {
    co_await engine::NextFrame();
    // The drop may have been destroyed during the wait. An undrawn run has no drop from the start,
    // so it must not stop here.
    if (drawn && !drop) co_return;
    if (drop) drop->transform.SetPosition(engine::Lerp(startPos, endPos, engine::Clamp01(t / d)));
    // Added after the move: with d = 1 and frames of 0.25 the fractions are 0, 0.25, 0.5 and 0.75.
    t += engine::GameTime().deltaTime();
  }
  if (bubble) {
    bubble->PlayDestroyAnimation();
  } else if (drop) {
    if (auto* animator = drop->GetComponentInChildren<engine::Animator>()) animator->SetTrigger("Destroy");
  }
}

}  // namespace pourfall
