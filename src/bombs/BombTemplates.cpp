#include "bombs/BombTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include "board/TileLayers.h"
#include "bombs/BombRocket.h"
#include "bombs/CrossBombTile.h"
#include "bombs/DiscoSpecialBomb.h"
#include "bombs/HelicopterBomb.h"
#include "bombs/SpecialBombBackground.h"
#include "bombs/StraightBombTile.h"
#include "bombs/TNTBombTile.h"
#include "effects/AnimatorFunctions.h"
#include "effects/DropletBurst.h"
#include "effects/FadeAway.h"
#include "effects/FlatMaterial.h"
#include "effects/GameSounds.h"
#include "effects/LiquidTrail.h"
#include "effects/TileCollectEffect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "level/assets/TileKind.h"

namespace pourfall {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr const char* kRocket = "BombRocket";
constexpr const char* kRocketTrail = "BombRocketTrail";
constexpr const char* kBurst = "BombBurst";
constexpr const char* kHelicopterTrail = "HelicopterTrail";
constexpr const char* kHelicopterHit = "HelicopterHit";
constexpr const char* kDiscoShot = "DiscoShot";
constexpr const char* kDiscoBackdrop = "DiscoBackdrop";

// Bombs draw over the bottles' glass and symbols; rockets over everything on the board.
constexpr int kRimQueue = 3004;
constexpr int kBodyQueue = 3005;
constexpr int kMarkQueue = 3006;
constexpr int kRocketQueue = 3012;

constexpr Color kBody = Color::FromHex(0x2B2D3A);
constexpr Color kWhite = Color::FromHex(0xFFFFFF);
// One accent per kind, none of them a liquid colour.
constexpr Color kStraightAccent = Color::FromHex(0xFF4FA3);
constexpr Color kCrossAccent = Color::FromHex(0x9B5CFF);
constexpr Color kTNTAccent = Color::FromHex(0xE53935);
constexpr Color kFuse = Color::FromHex(0xFFE9A8);
constexpr Color kHelicopterAccent = Color::FromHex(0x9BE15D);  // lime, lighter than any liquid green
constexpr Color kWindow = Color::FromHex(0xE8FBD8);
constexpr Color kDiscoAccent = Color::FromHex(0xC9D4E3);  // mirror silver
constexpr Color kFacetDark = Color::FromHex(0x8E9BB0);
constexpr Color kBackdrop = Color::FromHex(0x2A1F4A);
// Behind the bottles, over the board's own backdrop.
constexpr int kBackdropQueue = 1900;

Object* Shape(Object& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh, Color c, int queue) {
  Object* o = parent.engine().CreateObject(name, &parent);
  o->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->sharedMaterial = FlatMaterial(c, queue);
  return o;
}

// Pointing up, from the centre to `length`, `width` wide at the shaft.
std::vector<Vec2> Arrow(float from, float length, float width, float head) {
  float w = width * 0.5f;
  float hw = head * 0.5f;
  float neck = length - head * 0.8f;
  return {{-w, from}, {w, from}, {w, neck}, {hw, neck}, {0, length}, {-hw, neck}, {-w, neck}};
}

std::vector<Vec2> Turned(std::vector<Vec2> points, float degrees) {
  for (Vec2& p : points) p = engine::Rotate(p, degrees);
  return points;
}

std::shared_ptr<const engine::AnimatorController> BombController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    // A slow breath, so a bomb reads as live without flashing.
    c->AddState("Idle", 1.6f).Loop().Scale("body", {{0, {1, 1, 1}}, {0.8f, {1.05f, 1.05f, 1}}, {1.6f, {1, 1, 1}}});
    c->SetDefaultState("Idle");
    return c;
  }();
  return controller;
}

// Makes `effect` play `sound` and, when given a template, spawn it just in
// front of the bomb as it goes off.
TileCollectEffect* Sounding(TileCollectEffect* effect, AudioData sound, const char* spawned = nullptr) {
  effect->playAudio = true;
  effect->audioList.push_back(std::move(sound));
  if (spawned) {
    effect->spawn = true;
    effect->toSpawn.push_back({spawned, {0, 0, -0.5f}, 0});
  }
  return effect;
}

// A "body" child under `parent` with every bomb's rim in its accent and dark face.
Object* BombBody(Object& parent, Color accent) {
  Object* body = parent.engine().CreateObject("body", &parent);
  Shape(*body, "Rim", engine::Mesh::SharedRoundedRect({0.9f, 0.9f}, 0.24f, 8), accent, kRimQueue);
  Shape(*body, "Face", engine::Mesh::SharedRoundedRect({0.78f, 0.78f}, 0.18f, 8), kBody, kBodyQueue);
  return body;
}

// The parts every bomb shares; returns its "body" child.
template <class T>
Object* BombRoot(Object& root, Color accent, const GameSounds& sounds, bool big) {
  root.AddComponent<engine::BoxCollider2D>();
  root.AddComponent<engine::Animator>(BombController());
  Sounding(root.AddComponent<TileCollectEffect>(), {big ? sounds.tntBlast : sounds.bombBlast, 0.7f, 0.06f, 0}, kBurst);
  root.AddComponent<T>();
  return BombBody(root, accent);
}

void BuildStraight(Object& root) {
  Object* body = BombRoot<StraightBombTile>(root, kStraightAccent, GameSounds::Get(), false);
  root.GetComponent<StraightBombTile>()->rocketPrefab = kRocket;
  // Along the bomb's up axis, which is its line: turning the bomb turns the arrow.
  Shape(*body, "Up", engine::Mesh::Polygon(Arrow(-0.02f, 0.34f, 0.12f, 0.26f)), kStraightAccent, kMarkQueue);
  Shape(*body, "Down", engine::Mesh::Polygon(Turned(Arrow(-0.02f, 0.34f, 0.12f, 0.26f), 180)), kStraightAccent,
        kMarkQueue);
}

void BuildCross(Object& root) {
  Object* body = BombRoot<CrossBombTile>(root, kCrossAccent, GameSounds::Get(), false);
  root.GetComponent<CrossBombTile>()->rocketPrefab = kRocket;
  for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
    Shape(*body, "Arrow", engine::Mesh::Polygon(Turned(Arrow(-0.03f, 0.33f, 0.1f, 0.2f), angle)), kWhite, kMarkQueue);
  }
  Shape(*body, "Hub", engine::Mesh::SharedCircle(0.09f, 20), kCrossAccent, kMarkQueue + 1);
}

void BuildTNT(Object& root) {
  Object* body = BombRoot<TNTBombTile>(root, kTNTAccent, GameSounds::Get(), true);
  for (float x : {-0.19f, 0.0f, 0.19f}) {
    Object* stick =
        Shape(*body, "Stick", engine::Mesh::SharedRoundedRect({0.16f, 0.5f}, 0.05f, 4), kTNTAccent, kMarkQueue);
    stick->transform.SetLocalPosition({x, -0.05f, 0});
  }
  Object* band = Shape(*body, "Band", engine::Mesh::SharedRect({0.6f, 0.1f}), kBody, kMarkQueue + 1);
  band->transform.SetLocalPosition({0, -0.05f, 0});
  Object* fuse = Shape(*body, "Fuse", engine::Mesh::SharedRect({0.04f, 0.14f}), kWhite, kMarkQueue);
  fuse->transform.SetLocalPosition({0, 0.26f, 0});
  Object* spark = Shape(*body, "Spark", engine::Mesh::SharedCircle(0.06f, 16), kFuse, kMarkQueue + 1);
  spark->transform.SetLocalPosition({0, 0.34f, 0});
}

Object* Placed(Object* o, float x, float y) {
  o->transform.SetLocalPosition({x, y, 0});
  return o;
}

// The root animator: the rotor turns slowly while the helicopter waits and
// fast once it flies ("Fly"). Seen from the side, a turning blade narrows and widens.
std::shared_ptr<const engine::AnimatorController> HelicopterController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    const std::string rotor = "flight/body/Rotor";
    c->AddState("Idle", 0.7f)
        .Loop()
        .Scale(rotor, {{0, {1, 1, 1}}, {0.35f, {0.15f, 1, 1}}, {0.7f, {1, 1, 1}}}, engine::Ease::InOut);
    // Twice as fast in flight, and still under three beats a second.
    c->AddState("Fly", 0.35f).Loop().Scale(rotor, {{0, {1, 1, 1}}, {0.175f, {0.1f, 1, 1}}, {0.35f, {1, 1, 1}}});
    // Set off with nothing to fly to: the rotor stops and the look dims, so
    // a tap that does nothing more is no surprise.
    c->AddState("Spent", 0.3f)
        .Scale(rotor, {{0, {1, 1, 1}}, {0.3f, {1, 1, 1}}})
        .Alpha("flight/body", {{0, 1}, {0.3f, 0.45f}}, engine::Ease::Out);
    c->AddTransitionFromAny("Fly").OnTrigger("Fly");
    c->AddTransitionFromAny("Spent").OnTrigger("Spent");
    c->SetDefaultState("Idle");
    return c;
  }();
  return controller;
}

constexpr float kFlyDuration = 0.5f;  // seconds; the curve below spans it

// The second layer: through the flight the look rises off the straight line
// and grows, as if it climbed and came down again, then settles.
std::shared_ptr<const engine::AnimatorController> FlightController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Rest", 0);
    constexpr float half = kFlyDuration * 0.5f;
    c->AddState("FlyCurve", kFlyDuration)
        .Position("", {{0, {0, 0, 0}}, {half, {0, 0.7f, -0.5f}}, {kFlyDuration, {0, 0, 0}}}, engine::Ease::InOut)
        .Scale("", {{0, {1, 1, 1}}, {half, {1.35f, 1.35f, 1}}, {kFlyDuration, {1, 1, 1}}}, engine::Ease::InOut);
    c->SetDefaultState("Rest");
    return c;
  }();
  return controller;
}

TileCollectEffect* EffectChild(Object& root, const char* name) {
  return root.engine().CreateObject(name, &root)->AddComponent<TileCollectEffect>();
}

// A small side-view helicopter on a dark tile with a lime rim; a carried
// bomb hangs under it as a small badge of that bomb's accent.
enum class Carried { None, Straight, TNT };

void BuildHelicopter(Object& root, Carried carried) {
  const GameSounds& sounds = GameSounds::Get();
  root.AddComponent<engine::BoxCollider2D>();
  root.AddComponent<engine::Animator>(HelicopterController());
  root.AddComponent<TileCollectEffect>();
  auto* heli = root.AddComponent<HelicopterBomb>();
  heli->flyDuration = kFlyDuration;
  heli->neighbourDamageParticlePrefab = kHelicopterHit;
  heli->trailPrefab = kHelicopterTrail;
  heli->trailColor = kHelicopterAccent;
  heli->landBombPrefab = carried == Carried::Straight ? "StraightBomb" : carried == Carried::TNT ? "TNTBomb" : "";
  heli->detonateEffect = Sounding(EffectChild(root, "TakeOff"), {sounds.helicopterTakeOff, 0.6f, 0.05f, 0});
  heli->landEffect = Sounding(EffectChild(root, "Land"), {sounds.helicopterLand, 0.6f, 0.06f, 0}, kBurst);

  Object* flight = root.engine().CreateObject("flight", &root);
  heli->flightAnimator = flight->AddComponent<engine::Animator>(FlightController());
  Object* body = BombBody(*flight, kHelicopterAccent);
  const float lift = carried == Carried::None ? 0 : 0.06f;
  Placed(Shape(*body, "Boom", engine::Mesh::SharedRect({0.26f, 0.07f}), kHelicopterAccent, kMarkQueue), 0.17f,
         0.03f + lift);
  std::vector<Vec2> fin = {{0, 0}, {0.07f, 0}, {0.1f, 0.14f}, {0.04f, 0.14f}};
  Placed(Shape(*body, "Fin", engine::Mesh::Polygon(fin), kHelicopterAccent, kMarkQueue), 0.24f, 0.02f + lift);
  Placed(Shape(*body, "Cabin", engine::Mesh::SharedCircle(0.17f, 28), kHelicopterAccent, kMarkQueue), -0.06f, lift);
  Placed(Shape(*body, "Window", engine::Mesh::SharedCircle(0.08f, 20), kWindow, kMarkQueue + 1), -0.11f, 0.03f + lift);
  Placed(Shape(*body, "Skid", engine::Mesh::SharedRoundedRect({0.34f, 0.04f}, 0.02f, 3), kWhite, kMarkQueue), -0.06f,
         -0.23f + lift);
  for (float x : {-0.15f, 0.03f}) {
    Placed(Shape(*body, "Strut", engine::Mesh::SharedRect({0.03f, 0.08f}), kWhite, kMarkQueue), x, -0.19f + lift);
  }
  Placed(Shape(*body, "Mast", engine::Mesh::SharedRect({0.03f, 0.07f}), kWhite, kMarkQueue), -0.06f, 0.2f + lift);
  Placed(Shape(*body, "Rotor", engine::Mesh::SharedRoundedRect({0.64f, 0.045f}, 0.02f, 3), kWhite, kMarkQueue + 1),
         -0.06f, 0.24f + lift);
  if (carried == Carried::None) return;
  // The carried bomb, hanging under the skids on a short line.
  Color accent = carried == Carried::Straight ? kStraightAccent : kTNTAccent;
  Placed(Shape(*body, "Line", engine::Mesh::SharedRect({0.02f, 0.06f}), kWhite, kMarkQueue), 0.17f, -0.2f);
  Object* badge =
      Placed(Shape(*body, "Carried", engine::Mesh::SharedRoundedRect({0.2f, 0.2f}, 0.05f, 4), accent, kMarkQueue + 1),
             0.17f, -0.3f);
  if (carried == Carried::Straight) {
    Shape(*badge, "Up", engine::Mesh::Polygon(Arrow(-0.01f, 0.08f, 0.03f, 0.06f)), kWhite, kMarkQueue + 2);
    Shape(*badge, "Down", engine::Mesh::Polygon(Turned(Arrow(-0.01f, 0.08f, 0.03f, 0.06f), 180)), kWhite,
          kMarkQueue + 2);
  } else {
    Placed(Shape(*badge, "Spark", engine::Mesh::SharedCircle(0.035f, 12), kFuse, kMarkQueue + 2), 0, 0.04f);
    Placed(Shape(*badge, "Band", engine::Mesh::SharedRect({0.2f, 0.035f}), kBody, kMarkQueue + 2), 0, -0.03f);
  }
}

void BuildHelicopterTrail(Object& root) {
  auto* line = root.AddComponent<engine::LineRenderer>();
  line->useWorldSpace = true;
  line->startWidth = 0.16f;
  line->endWidth = 0.03f;
  line->queue = kRimQueue - 1;  // under the helicopter it follows
  auto* trail = root.AddComponent<LiquidTrail>();
  trail->length = 0.35f;  // most of the flight stays drawn behind it
  trail->lingerAfterTarget = 0.3f;
}

// A flash ring and a spray of sparks where a bomb went off; `radius` sizes the ring.
void BuildFlash(Object& root, float radius, float seconds, int sparks, Color ringColor) {
  auto* fade = root.AddComponent<FadeAway>();
  fade->duration = seconds;
  fade->startScale = 0.5f;
  fade->endScale = 1.6f;
  auto* ring = root.AddComponent<engine::LineRenderer>();
  ring->useWorldSpace = false;
  ring->startWidth = ring->endWidth = radius * 0.2f;
  ring->startColor = ring->endColor = ringColor;
  ring->queue = kRocketQueue;
  constexpr int kSegments = 32;
  for (int i = 0; i <= kSegments; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / kSegments;
    ring->points.push_back({std::cos(a) * radius, std::sin(a) * radius, 0});
  }
  if (sparks <= 0) return;
  auto* spray = root.engine().CreateObject("Sparks", &root)->AddComponent<DropletBurst>();
  spray->minDroplets = sparks - 2;
  spray->maxDroplets = sparks;
  spray->dropletRadius = 0.07f;
}

// A mirror ball on a dark tile with a silver rim: rows of facets, lighter
// towards the top left where a highlight sits, hung from a short line.
void BuildDisco(Object& root) {
  const GameSounds& sounds = GameSounds::Get();
  root.AddComponent<engine::BoxCollider2D>();
  root.AddComponent<engine::Animator>(BombController());
  root.AddComponent<TileCollectEffect>();
  auto* disco = root.AddComponent<DiscoSpecialBomb>();
  disco->trailPrefab = kDiscoShot;
  disco->shotTrailPrefab = kRocketTrail;
  disco->shotTrailColor = kWhite;
  disco->spawnEffect = Sounding(EffectChild(root, "Spawn"), {sounds.discoSpawn, 0.6f, 0.03f, 0});
  // The backdrop appears at the ball's own depth, not in front of it.
  disco->spawnEffect->spawn = true;
  disco->spawnEffect->toSpawn.push_back({kDiscoBackdrop, {0, 0, 0}, 0});
  disco->shootEffect = Sounding(EffectChild(root, "Shoot"), {sounds.discoShot, 0.5f, 0.1f, 0});
  disco->endEffect = Sounding(EffectChild(root, "End"), {sounds.bombBlast, 0.6f, 0.06f, 0}, kBurst);

  Object* body = BombBody(root, kDiscoAccent);
  disco->pulsing = body;
  Placed(Shape(*body, "Hanger", engine::Mesh::SharedRect({0.025f, 0.1f}), kDiscoAccent, kMarkQueue), 0, 0.33f);
  constexpr float kBall = 0.28f;
  Shape(*body, "Ball", engine::Mesh::SharedCircle(kBall, 36), kFacetDark, kMarkQueue);
  constexpr float kFacet = 0.085f;
  for (int row = -3; row <= 3; ++row) {
    for (int col = -3; col <= 3; ++col) {
      float x = static_cast<float>(col) * kFacet, y = static_cast<float>(row) * kFacet;
      if (std::hypot(x, y) > kBall - kFacet * 0.55f) continue;
      bool light = (row + col) % 2 == 0 || x + y > 0.12f;
      Color shade = light ? kDiscoAccent : kFacetDark;
      Placed(Shape(*body, "Facet", engine::Mesh::SharedRect({kFacet * 0.82f, kFacet * 0.82f}), shade, kMarkQueue + 1),
             x, y);
    }
  }
  Placed(Shape(*body, "Glint", engine::Mesh::SharedCircle(0.05f, 12), kWhite, kMarkQueue + 2), -0.1f, 0.11f);
}

// The spark a disco bomb shoots at a bottle: a white core in a pale halo.
void BuildDiscoShot(Object& root) {
  Shape(root, "Halo", engine::Mesh::SharedCircle(0.17f, 20), Color{1, 1, 1, 0.35f}, kRocketQueue);
  Shape(root, "Core", engine::Mesh::SharedCircle(0.08f, 16), kWhite, kRocketQueue + 1);
}

// A dim violet pool of light under the board while a disco bomb plays; it
// fades in when it comes and out when the last disco bomb has gone.
void BuildDiscoBackdrop(Object& root) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddState("FadeIn", 0.4f).Alpha("glow", {{0, 0}, {0.4f, 1}}, engine::Ease::Out);
  c->AddState("FadeOut", 0.6f)
      .Alpha("glow", {{0, 1}, {0.6f, 0}}, engine::Ease::In)
      .Event(0.6f, std::string(AnimatorFunctions::kSelfDestroyEvent));
  c->AddTransitionFromAny("FadeOut").OnTrigger("FadeOut");
  c->SetDefaultState("FadeIn");
  root.AddComponent<engine::Animator>(std::move(c));
  root.AddComponent<AnimatorFunctions>();
  root.AddComponent<SpecialBombBackground>();
  Object* glow = root.engine().CreateObject("glow", &root);
  Shape(*glow, "Pool", engine::Mesh::SharedCircle(3.2f, 48), Color{kBackdrop.r, kBackdrop.g, kBackdrop.b, 0.55f},
        kBackdropQueue);
  Shape(*glow, "Core", engine::Mesh::SharedCircle(1.6f, 40), Color{kBackdrop.r, kBackdrop.g, kBackdrop.b, 0.45f},
        kBackdropQueue + 1);
}

void BuildRocket(Object& root) {
  auto* rocket = root.AddComponent<BombRocket>();
  rocket->layerMask = (1u << TileLayers::PlayerTile()) | (1u << TileLayers::NormalTile());
  rocket->trailPrefab = kRocketTrail;
  rocket->trailColor = kStraightAccent;
  rocket->removeAfterFlight = true;
  // A pointed capsule along its up axis, with a white core.
  std::vector<Vec2> hull = {{-0.11f, -0.2f}, {0.11f, -0.2f}, {0.11f, 0.08f}, {0, 0.24f}, {-0.11f, 0.08f}};
  Shape(root, "Hull", engine::Mesh::Polygon(hull), kFuse, kRocketQueue);
  Shape(root, "Core", engine::Mesh::SharedCircle(0.05f, 12), kWhite, kRocketQueue + 1);
}

void BuildRocketTrail(Object& root) {
  auto* line = root.AddComponent<engine::LineRenderer>();
  line->useWorldSpace = true;
  line->startWidth = 0.24f;
  line->endWidth = 0.02f;
  line->queue = kRocketQueue - 1;
  auto* trail = root.AddComponent<LiquidTrail>();
  trail->length = 0.25f;
  trail->lingerAfterTarget = 0.3f;
}

void BuildBurst(Object& root) { BuildFlash(root, 0.6f, 0.4f, 10, kFuse); }

// A small puff on each tile a helicopter hits as it takes off.
void BuildHelicopterHit(Object& root) { BuildFlash(root, 0.3f, 0.3f, 0, kHelicopterAccent); }

}  // namespace

void RegisterBombTemplates() {
  engine::Templates::Register({"StraightBomb", BuildStraight});
  engine::Templates::Register({"CrossBomb", BuildCross});
  engine::Templates::Register({"TNTBomb", BuildTNT});
  engine::Templates::Register({kRocket, BuildRocket});
  engine::Templates::Register({kRocketTrail, BuildRocketTrail});
  engine::Templates::Register({kBurst, BuildBurst});
  RegisterTileKind({"StraightBomb", TileKindId::StraightBombTile, 1, 1, false, {}});
  RegisterTileKind({"CrossBomb", TileKindId::CrossBombTile, 1, 1, false, {}});
  RegisterTileKind({"TNTBomb", TileKindId::TNTBombTile, 1, 1, false, {}});
  engine::Templates::Register({"HelicopterBomb", [](Object& root) { BuildHelicopter(root, Carried::None); }});
  engine::Templates::Register(
      {"HelicopterStraightBomb", [](Object& root) { BuildHelicopter(root, Carried::Straight); }});
  engine::Templates::Register({"HelicopterTNTBomb", [](Object& root) { BuildHelicopter(root, Carried::TNT); }});
  engine::Templates::Register({"DiscoBomb", BuildDisco});
  engine::Templates::Register({kHelicopterTrail, BuildHelicopterTrail});
  engine::Templates::Register({kHelicopterHit, BuildHelicopterHit});
  engine::Templates::Register({kDiscoShot, BuildDiscoShot});
  engine::Templates::Register({kDiscoBackdrop, BuildDiscoBackdrop});
  for (const char* name : {"HelicopterBomb", "HelicopterStraightBomb", "HelicopterTNTBomb"}) {
    RegisterTileKind({name, TileKindId::HelicopterBomb, 1, 1, false, {}});
  }
  RegisterTileKind({"DiscoBomb", TileKindId::DiscoSpecialBomb, 1, 1, false, {}});
}

}  // namespace pourfall
