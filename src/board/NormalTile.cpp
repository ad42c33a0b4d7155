/*
 * Runs a bottle from its colouring to its destruction. InitializeData gives it a colour, a
 * starting fill and the LevelState that taps depend on; after that, fill changes only set a
 * target, which OnUpdate eases the visible liquid towards before putting the bottle to sleep.
 * Accepted taps are announced through OnClicked for others to act on. Collect takes the bottle out
 * of its slot and starts its animation, while TakeDamage raises the closing events, spawns the
 * burst and asks for destruction.
 */
#include "board/NormalTile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/FormationSlot.h"
#include "board/TileLayers.h"
#include "effects/BottleLabel.h"
#include "effects/BottleMesh.h"
#include "effects/DropletBurst.h"
#include "effects/JellySpring.h"
#include "effects/Liquid.h"
#include "effects/LiquidMaterial.h"
#include "effects/SymbolMesh.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/Mesh.h"
#include "level/LevelState.h"
#include "level/assets/ConfigData.h"
#include "level/assets/PrefabsData.h"

namespace pourfall {

namespace {
// The displayed level snaps once it is this close to the fill.
constexpr float kFillSnap = 0.001f;
// From this many bottles of liquid on, the bottle shows its count.
constexpr float kStackShown = 2;

// The bottles of one engine that began their collection: asking every frame
// whether one still collects looks at these few, not at every component of a
// scene full of effects. A bottle reads as gone here once its memory goes,
// as it leaves the engine's own lists.
struct CollectingBottles : engine::EngineService {
  std::vector<engine::Ref<NormalTile>> bottles;
};
}  // namespace

void NormalTile::OnCreate() {
  PlayerTile::OnCreate();
  object().SetLayer(TileLayers::NormalTile());
  _liquid = GetComponentInChildren<Liquid>(true);
  // A renderer assigned before creation wins over the one found on the liquid.
  if (_liquid && !liquidRenderer) liquidRenderer = _liquid->meshRenderer;
}

void NormalTile::OnStart() {
  PlayerTile::OnStart();
  OnSpawned.Raise(this);
}

const ConfigData& NormalTile::Config() const {
  static const ConfigData defaults;
  // The bottle's own LevelState comes first, then the current one; with neither, or with no config
  // loaded, the defaults apply.
  LevelState* manager = _gameManager ? _gameManager : LevelState::Instance;
  return manager && manager->config ? manager->Config() : defaults;
}

// The value is stored unclamped, since a fill above 1 counts stacked bottles of liquid.
// OnBecameFull is raised on each call that ends at or above the threshold, not only on the one
// that crosses it.
void NormalTile::SetFillPercentage(float value) {
  _fillPercentage = value;
  // OnUpdate sleeps once the display has settled, so without this the new fill would not be shown.
  Wake();
  if (_gameManager && value >= _gameManager->Config().ConsideredFull) OnBecameFull.Raise(this);
}

std::string_view NormalTile::StackText() const {
  return stackTextMesh ? std::string_view(stackTextMesh->text()) : std::string_view();
}

void NormalTile::ApplyLook(const TileData& data) {
  if (liquidRenderer) {
    liquidRenderer->SetMaterial(LiquidMaterialFor(data));
    if (_liquid) _liquid->MaterialChanged();
    if (auto* filter = liquidRenderer->GetComponent<engine::MeshFilter>()) filter->mesh = BottleLiquidMesh();
  }
  if (glassRenderer) {
    if (auto* filter = glassRenderer->GetComponent<engine::MeshFilter>()) filter->mesh = BottleMesh();
  }
  if (symbolRenderer) {
    if (auto* filter = symbolRenderer->GetComponent<engine::MeshFilter>()) filter->mesh = SymbolMesh(data.Symbol);
  }
}

// Changes colour and look but keeps the fill and the LevelState, unlike InitializeData.
void NormalTile::Recolor(const TileData* data) {
  Data = data;
  if (data) ApplyLook(*data);
}

void NormalTile::InitializeData(const TileData* data, LevelState* gameManager) {
  Data = data;
  if (data) ApplyLook(*data);
  // Written directly rather than through SetFillPercentage, so a starting fill does not raise
  // OnBecameFull.
  _fillPercentage = engine::Rng().Range(0.15f, 0.65f);
  Wake();
  if (_liquid) {
    _liquid->meshRenderer = liquidRenderer;
    _liquid->mesh = BottleLiquidMesh();
    _liquid->Wake();
  }
  _gameManager = gameManager;
}

void NormalTile::OnUpdate() {
  bool filling = false;
  if (_liquid) {
    float gap = _fillPercentage - _liquid->fillAmount();
    if (std::fabs(gap) > kFillSnap) {
      filling = true;
      // Moves a share of the remaining gap each frame: from 0.1 towards 0.5 with a step of 0.25,
      // the liquid shows 0.2. The clamp keeps a long frame from overshooting.
      float step = std::clamp(engine().time().deltaTime() * Config().LiquidFillSpeed, 0.0f, 1.0f);
      float target = std::min(_fillPercentage, 1.0f);
      _liquid->SetFillAmount(_liquid->fillAmount() + (target - _liquid->fillAmount()) * step);
    }
  }
  // Rounded half away from zero, as the label's "0" format does; text only when the number changes.
  long shown = _fillPercentage >= kStackShown ? std::lround(_fillPercentage) : 0;
  // A fill of 1.9 is under kStackShown and leaves the label blank, while 2.5 shows "3". The frame
  // that changes the label stays awake; sleep comes on a later one.
  if (shown != _shownStack) {
    _shownStack = shown;
    if (stackTextMesh) stackTextMesh->SetText(shown ? std::to_string(shown) : std::string());
  } else if (!filling) {
    Sleep();  // until the fill changes
  }
}

bool NormalTile::AcceptsTap() const {
  const LevelState* m = _gameManager;
  if (!m || !m->TakesMoves() || !m->TakesTaps()) return false;
  if (!FillTakesTap(_fillPercentage, m->Config().ConsideredFull)) return false;
  // The epsilon lets through a tap that comes exactly kTapInterval after the last, even if
  // rounding makes the difference slightly short.
  return engine().time().timeExact() - _lastTimeClicked + engine::kGameTimeEpsilon >= kTapInterval;
}

// Looser than AcceptsTap: a bottle whose fill refuses the tap, or a level taking no more moves,
// still gets the "Wrong" reaction. A bottle already marked or collecting stays quiet.
bool NormalTile::ShowsRefusal() const {
  const LevelState* m = _gameManager;
  if (!m || !m->TakesTaps() || IsMarkedForCollection || _collecting) return false;
  return engine().time().timeExact() - _lastTimeClicked + engine::kGameTimeEpsilon >= kTapInterval;
}

// Also called by CollectionHandler, when an accepted tap finds no connected bottle of the same
// colour.
void NormalTile::RefuseTap() {
  WrongTilePressed();
  OnTapRefused.Raise(this);
}

void NormalTile::OnPointerDown() {
  if (!AcceptsTap()) {
    if (ShowsRefusal()) RefuseTap();
    return;
  }
  // Only accepted taps record the time, so refused ones do not push back the next accepted tap.
  OnClicked.Raise(this);
  _lastTimeClicked = engine().time().timeExact();
}

void NormalTile::OnAnimationEvent(std::string_view name) {
  if (name == "TakeDamageForAnimator") TakeDamageForAnimator();
}

void NormalTile::Collect() {
  if (_collecting) return;  // a second trigger would restart the animation
  _collecting = true;
  engine().Service<CollectingBottles>().bottles.emplace_back(this);
  // Leaves the slot before the animation plays, so the cell already counts as empty for gravity
  // while the bottle is still visible.
  if (FormationSlot* slot = SlotAttachedTo()) slot->DetachTile();
  if (Animator && Animator->controller) {
    Animator->SetTrigger("Collect");
  } else {
    TakeDamage();  // no animation would ever end it
  }
}

// A requested destruction ends the collection at once, without waiting for the object to go.
bool NormalTile::IsCollecting() const { return _collecting && !object().destroyRequested(); }

bool NormalTile::AnyCollecting() {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) return false;
  auto* collecting = e->FindService<CollectingBottles>();
  if (!collecting) return false;
  std::vector<engine::Ref<NormalTile>>& bottles = collecting->bottles;
  // Gone bottles are dropped first, so the loop below can dereference each remaining Ref.
  bottles.erase(std::remove_if(bottles.begin(), bottles.end(), [](const auto& b) { return !b; }), bottles.end());
  for (const engine::Ref<NormalTile>& bottle : bottles) {
    if (bottle->object().activeInHierarchy() && bottle->IsCollecting()) return true;
  }
  return false;
}

void NormalTile::TakeDamage() {
  // Display-only bottles ignore damage entirely: no events, no burst, no destruction.
  if (wasSpawnedForDisplayOnly) return;
  // A second hit before the end of the frame (a bomb and the animation's end) counts once.
  if (object().destroyRequested()) return;
  OnPopped.Raise(this);
  if (Data && !Data->DestroyedParticlesPrefab.empty()) {
    if (const engine::Template* effect = PrefabsData::Find(Data->DestroyedParticlesPrefab)) {
      engine::Object* o = engine().Instantiate(*effect, transform().position() + collectParticleOffset, 0);
      if (auto* burst = o->GetComponentInChildren<DropletBurst>()) burst->Play(Data);
    }
  }
  // Raised before destruction is requested, so listeners can still read the bottle's colour and
  // position.
  OnCollected.Raise(this);
  SelfDestroy();
}

void NormalTile::SelfDestroy() { engine().Destroy(&object()); }

void NormalTile::DestroyAnimation() {
  if (Animator) Animator->SetTrigger("Destroy");
}

void NormalTile::WrongTilePressed() {
  if (Animator) Animator->SetTrigger("Wrong");
}

void NormalTile::FallIn(float delay) { StartRoutine(Co_FallIn(delay)); }

engine::Routine NormalTile::Co_FallIn(float delay) {
  // Zero scale hides the bottle during the delay, and the animator and physics stay off so nothing
  // moves it meanwhile.
  transform().SetLocalScale(0);
  if (Animator) Animator->SetEnabled(false);
  EnablePhysics(false);
  co_await engine::Wait(delay);

  transform().SetLocalScale(1);
  float fall = Config().TilesFallSpeed;
  if (Animator) {
    // Enabled before the trigger is set. A configured fall half as long as kFallInDuration plays
    // at speed 2; a zero fall keeps speed 1 instead of dividing by zero.
    Animator->SetEnabled(true);
    // The authored drop-in lasts exactly the configured fall.
    Animator->speed = fall > 0 ? kFallInDuration / fall : 1;
    Animator->SetTrigger("FallIn");
  }
  // Waits out the drop before restoring normal speed, so later animations run at their authored
  // pace, and only then hands the bottle back to physics.
  co_await engine::Wait(fall);
  if (Animator) Animator->speed = 1;
  EnablePhysics(true);
}

void NormalTile::EnablePhysics(bool val) {
  // Off before its first start, the jelly builds its rig only once switched on again.
  if (auto* jelly = GetComponent<JellySpring>()) jelly->SetEnabled(val);
  // The component lists are gathered again only when the hierarchy version changes. The found flag
  // forces the first search, whatever the stored version happens to be.
  if (!_physics.found || _physics.version != object().hierarchyVersion()) {
    _physics.bodies = object().GetComponentsInChildren<engine::Rigidbody2D>(true);
    _physics.joints = object().GetComponentsInChildren<engine::SpringJoint2D>(true);
    _physics.colliders = object().GetComponentsInChildren<engine::Collider2D>(true);
    _physics.version = object().hierarchyVersion();
    _physics.found = true;
  }
  for (auto* body : _physics.bodies) body->SetBodyType(val ? engine::BodyType::Dynamic : engine::BodyType::Kinematic);
  for (auto* joint : _physics.joints) joint->SetEnabled(val);
  for (auto* collider : _physics.colliders) collider->SetEnabled(val);
}

}  // namespace pourfall
