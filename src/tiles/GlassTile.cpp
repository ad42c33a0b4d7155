#include "tiles/GlassTile.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "board/NormalTile.h"
#include "board/TileHelper.h"
#include "effects/Liquid.h"
#include "effects/LiquidDrop.h"
#include "effects/LiquidMaterial.h"
#include "engine/core/Engine.h"
#include "level/LevelState.h"
#include "level/assets/ConfigData.h"
#include "tiles/ObstacleParams.h"

namespace pourfall {
namespace {

// The drawn fill snaps once it is this close to the target.
constexpr float kFillSnap = 0.001f;
// Drops fly this far in front of the board.
constexpr engine::Vec3 kTowardsCamera{0, 0, -0.75f};

const ConfigData& ConfigOf(const LevelState* manager) {
  static const ConfigData defaults;
  return manager && manager->config ? manager->Config() : defaults;
}

}  // namespace

const TileData& GlassTile::GlassWater() {
  // Silvery water, near white: lighter and greyer than every liquid, so a
  // glass never reads as a bottle's colour.
  static const TileData water = [] {
    TileData d;
    d.id = "glass";
    d.LiquidColor = engine::Color::FromHex(0xF4F8FB);
    d.BottomColor = engine::Color::FromHex(0xB9C6D3);
    d.GlassTint = d.LiquidColor;
    d.TrailPrefab = "LiquidTrail";
    return d;
  }();
  return water;
}

void GlassTile::ApplyParams(const nlohmann::json& params) { capacity = GlassParamsOf(params, capacity).capacity; }

void GlassTile::OnCreate() {
  PlayerTile::OnCreate();
  if (!liquidColor) liquidColor = &GlassWater();
  _liquid = GetComponentInChildren<Liquid>(true);
  if (_liquid) {
    if (_liquid->meshRenderer) _liquid->meshRenderer->SetMaterial(LiquidMaterialFor(*liquidColor));
    _liquid->MaterialChanged();
    _liquid->SetFillAmount(0);
  }
  _desiredFillAmount = 0;
}

void GlassTile::OnEnable() {
  _onBottleCollected = NormalTile::OnCollected.Subscribe([this](NormalTile* t) { CheckIfCollectedNeighbour(t); });
}

void GlassTile::OnDisable() { _onBottleCollected.Unsubscribe(); }

void GlassTile::CheckIfCollectedNeighbour(NormalTile* tile) {
  if (!TileHelper::IsNeighbour(tile, this)) return;
  // Poured-out bottles leave empty; only a full one has liquid to give.
  if (tile->FillPercentage() < ConfigOf(_gameManager ? _gameManager : LevelState::Instance).ConsideredFull) return;
  _lastNeighbourPos = tile->transform().position();
  TakeDamage();
}

void GlassTile::TakeDamage() {
  if (_isDead || wasSpawnedForDisplayOnly) return;
  OnAddedTo.Raise();
  // A bomb's hit starts from the last bottle that fed the glass (the origin before any).
  if (LevelState* manager = _gameManager ? _gameManager : LevelState::Instance) {
    manager->StartRoutine(Co_MoveLiquidDrop(manager, liquidColor, _lastNeighbourPos + kTowardsCamera,
                                            transform().position() + kTowardsCamera));
  }
  // A capacity below one would divide by zero: such a glass fills at the first portion.
  _desiredFillAmount += 1.0f / static_cast<float>(std::max(capacity, 1));
  Wake();
  if (_desiredFillAmount + kFullTolerance >= 1) {
    _isDead = true;
    if (_liquid) _liquid->SetFillAmount(1);  // shown full while it leaves
    object().SetParent(nullptr);             // off its slot and the board at once
    OnCollected.Raise(this);
    if (Animator) Animator->SetTrigger("Collect");
    // The object stays for its collection animation, which removes it.
    engine().Destroy(this);
  }
}

void GlassTile::OnUpdate() {
  if (!_liquid) return;
  float gap = _desiredFillAmount - _liquid->fillAmount();
  if (std::fabs(gap) <= kFillSnap) return Sleep();  // until it takes more
  float step = std::clamp(engine().time().deltaTime() * ConfigOf(_gameManager).LiquidFillSpeed, 0.0f, 1.0f);
  _liquid->SetFillAmount(_liquid->fillAmount() + gap * step);
}

}  // namespace pourfall
