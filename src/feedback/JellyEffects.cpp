/*
 * Turns game events into impulses on nearby physics bodies. While the component is enabled, each
 * collected bottle and TNT blast reaches ExplodeAt, which gathers the colliders in a circle and
 * pushes their bodies outward; the component's own start sends one such push from the origin.
 * Spawned player tiles take a separate path that only attaches and configures the squash effect.
 */
#include "feedback/JellyEffects.h"

#include "board/NormalTile.h"
#include "board/PlayerTile.h"
#include "bombs/TNTBombTile.h"
#include "effects/JellySpring.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/LevelState.h"
#include "util/Extensions.h"

namespace pourfall {

void JellyEffects::OnEnable() {
  _subscriptions.push_back(PlayerTile::OnSpawned.Subscribe([this](PlayerTile* t) { AddFallAndLandEffector(t); }));
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { Initialize(LevelState::Instance); }));
  _subscriptions.push_back(NormalTile::OnCollected.Subscribe([this](NormalTile* t) { OnNormalTileCollected(t); }));
  _subscriptions.push_back(TNTBombTile::OnExplodedTNT.Subscribe([this](TNTBombTile* b) { OnTNTBombExploded(b); }));
}

// The handlers capture this, so they must not outlive the enabled component; an emptied list also
// keeps a second enable from doubling them.
void JellyEffects::OnDisable() { _subscriptions.clear(); }

void JellyEffects::OnStart() { ExplodeAt({0, 0, 0}, kStartRadius, kStartForce); }

void JellyEffects::AddFallAndLandEffector(PlayerTile* tile) {
  if (!tile) return;
  auto* bottle = tile->GetComponent<NormalTile>();
  auto* jelly = tile->GetComponent<JellySpring>();
  if (!bottle || !jelly || !jelly->Container()) return;
  if (tile->wasSpawnedForDisplayOnly || !tile->SlotAttachedTo()) return;
  if (!engine().framesDrawn()) return;  // a squash only shows
  Extensions::GetOrAddComponent<SquashAndStretch>(*jelly->Container())->Configure(squash);
}

void JellyEffects::OnNormalTileCollected(NormalTile* tileCollected) {
  if (tileCollected) ExplodeAt(tileCollected->transform().position(), radius, maxForce);
}

void JellyEffects::OnTNTBombExploded(TNTBombTile* bomb) {
  if (bomb) ExplodeAt(bomb->transform().position(), kTNTRadius, kTNTForce);
}

void JellyEffects::ExplodeAt(engine::Vec3 pos, float pushRadius, float pushForce) {
  engine().physics().OverlapCircleAll(pos.xy(), pushRadius, _overlaps, affectedLayerMask);
  for (engine::Collider2D* collider : _overlaps) {
    auto* body = collider->GetComponent<engine::Rigidbody2D>();
    if (!body) continue;
    engine::Vec3 at = body->transform().position();
    engine::Vec3 away = at - pos;
    float length = away.Length();
    if (length < kNoDirection) continue;
    // Nearer bodies are pushed harder. A body straight in front of or behind
    // the point has no board distance to divide by, and no sideways push.
    float distance = engine::BoardDistance(collider->transform().position(), pos);
    if (distance < kNoDirection) continue;
    // The direction is scaled to unit length in three dimensions before its depth is dropped, so
    // an offset in depth weakens the push. With force 1 and an offset of (3, 0, 4), the length is
    // 5 and the board distance 3, giving (0.6, 0) / 3 = (0.2, 0).
    engine::Vec2 impulse = (away / length).xy() * (pushForce / distance);
    if (impulse.LengthSquared() == 0) continue;
    body->AddImpulse(impulse);
  }
}

}  // namespace pourfall
