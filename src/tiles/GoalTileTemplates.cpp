/*
 * Builds, out of flat coloured meshes, the object trees of five goal tiles, the small cube and
 * four of the effects they spawn, then registers them by name as templates and the tiles also as
 * level tile kinds. Each tile builder receives a root, lets TileRoot add the shared components,
 * paints shapes under the returned body and wires sound and spawned effect into the tile's
 * TileCollectEffect. Names hold the pieces together: animation tracks, spawned templates and the
 * icon painter all find their objects by the strings given here. PaintMultiColorIcon later
 * recolours a copy of the multi-colour tree.
 */
#include "tiles/GoalTileTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include "effects/FadeAway.h"
#include "effects/FlatMaterial.h"
#include "effects/SymbolMesh.h"
#include "effects/TileCollectEffect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "level/assets/TileData.h"
#include "level/assets/TileKind.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/GoalTileSounds.h"
#include "tiles/InfinityTile.h"
#include "tiles/MultiColorTile.h"
#include "tiles/MultiColorTileCube.h"
#include "tiles/MultiColorTileParams.h"

namespace pourfall {
namespace {

using engine::AnimatorController;
using engine::Color;
using engine::Ease;
using engine::Material;
using engine::Mesh;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Drawn over the liquid of the cubes (3001), like a bottle's symbol.
constexpr int kCubeSymbolQueue = 3003;
// The "Collect" tracks all end at this time, and the egg and multi-colour tiles use it as their
// removal delay, so one change keeps both in step. Keys with fixed times, the latest at 0.25, must
// stay below it.
constexpr float kCollect = 0.32f;  // seconds of a tile's "Collect"

// The accents of these tiles: none is a liquid colour.
constexpr Color kCharcoal = Color::FromHex(0x2F3440);
constexpr Color kSilver = Color::FromHex(0xC9CED6);
constexpr Color kInk = Color::FromHex(0x1E1E2A);
constexpr Color kWhite = Color::FromHex(0xFFFFFF);
constexpr Color kCream = Color::FromHex(0xEAD9B5);
constexpr Color kPlum = Color::FromHex(0x5B3A4A);
constexpr Color kMint = Color::FromHex(0xDDEFEA);
constexpr Color kTeal = Color::FromHex(0x2C5F5D);
constexpr Color kPink = Color::FromHex(0xF7A8C4);
constexpr Color kShell = Color::FromHex(0xF6EEDF);
constexpr Color kSpeckle = Color::FromHex(0xC9A27A);
constexpr Color kStraw = Color::FromHex(0x9C7A4E);
constexpr Color kChick = Color::FromHex(0xFFE9A8);
constexpr Color kBeak = Color::FromHex(0xF2A541);
constexpr Color kSlate = Color::FromHex(0x3B3F58);
constexpr Color kSlateRim = Color::FromHex(0x6A7096);

// A shape drawn in one colour; later shapes of a parent draw over earlier ones.
Object* Shape(Object& parent, const char* name, std::shared_ptr<const Mesh> mesh, Color c, Vec2 at = {},
              int queue = engine::Drawable::kDefaultQueue) {
  Object* o = parent.engine().CreateObject(name, &parent);
  o->transform.SetLocalPosition({at.x, at.y, 0});
  o->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<engine::MeshRenderer>()->sharedMaterial = FlatMaterial(c, queue);
  return o;
}

// Walks the outline counter-clockwise from (rx, 0) without repeating the first point at the end.
// With 28 segments, i = 7 gives a quarter turn and so the top point (0, ry).
std::shared_ptr<Mesh> Ellipse(float rx, float ry, int segments = 28) {
  std::vector<Vec2> outline;
  for (int i = 0; i < segments; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
    outline.push_back({std::cos(a) * rx, std::sin(a) * ry});
  }
  return Mesh::Polygon(std::move(outline));
}

// An egg: rounder at the bottom, narrower at the top.
std::shared_ptr<Mesh> EggMesh(float rx, float ry) {
  std::vector<Vec2> outline;
  constexpr int kSegments = 32;
  for (int i = 0; i < kSegments; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / kSegments;
    float s = std::sin(a);
    // The width shrinks above the middle and grows below it. For rx = 0.3, the point at s = 0.5
    // lies 0.236 from the axis (0.26 * 0.91), while its mirror at s = -0.5 lies 0.283 out (0.26 *
    // 1.09).
    outline.push_back({std::cos(a) * rx * (1 - 0.18f * s), s * ry});
  }
  return Mesh::Polygon(std::move(outline));
}

std::shared_ptr<Mesh> Triangle(Vec2 a, Vec2 b, Vec2 c) { return Mesh::Polygon({a, b, c}); }

// Idle, and a "Collect" that squashes the body (and runs `extra`), then idles again.
template <class Extra>
std::shared_ptr<const AnimatorController> HitController(Extra extra) {
  // A new controller is made on each call because `extra` differs from tile to tile. The squash
  // starts and ends at scale 1, so the return to "Idle" shows no jump.
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", 1).Loop();
  auto& collect =
      c->AddState("Collect", kCollect)
          .Scale("body",
                 {{0, {1, 1, 1}}, {0.08f, {1.16f, 0.86f, 1}}, {0.18f, {0.94f, 1.08f, 1}}, {kCollect, {1, 1, 1}}},
                 Ease::Out)
          .Next("Idle");
  // `extra` adds its tracks to the same state, so they run in step with the squash and start again
  // with it on the next hit.
  extra(collect);
  c->AddTransitionFromAny("Collect").OnTrigger("Collect");
  c->SetDefaultState("Idle");
  return c;
}

// A "Collect" that pops the body away: the tile leaves with it.
std::shared_ptr<const AnimatorController> LeaveController() {
  // Built once and shared by the egg and the multi-colour tile, which need no tracks of their own.
  // "Collect" has no next state, since both builders also set the effect to remove the tile after
  // kCollect.
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", 1).Loop();
    // The body swells to 1.22 in the first 0.1 s at full alpha; only then does it shrink and fade
    // together, reaching alpha 0 at kCollect while still a tenth of its size.
    c->AddState("Collect", kCollect)
        .Scale("body", {{0, {1, 1, 1}}, {0.1f, {1.22f, 1.22f, 1}}, {kCollect, {0.1f, 0.1f, 1}}}, Ease::In)
        .Alpha("body", {{0.1f, 1}, {kCollect, 0}});
    c->AddTransitionFromAny("Collect").OnTrigger("Collect");
    c->SetDefaultState("Idle");
    return c;
  }();
  return controller;
}

// The root every tile shares: one cell of collider, an animator, the tile,
// its collect effect and a "body" for the visuals.
template <class Tile>
Object* TileRoot(Object& root, std::shared_ptr<const AnimatorController> controller, Tile** tile,
                 TileCollectEffect** effect) {
  // The effect is handed the animator and the trigger name "Collect", which both controllers
  // listen for from any state. That makes playing the effect enough to start the animation, so the
  // tile classes need not know the animator.
  root.AddComponent<engine::BoxCollider2D>();
  auto* animator = root.AddComponent<engine::Animator>(std::move(controller));
  *tile = root.AddComponent<Tile>();
  (*tile)->FlyToGoal = true;  // each count shows where it went
  *effect = root.AddComponent<TileCollectEffect>();
  (*effect)->animate = true;
  (*effect)->animator = animator;
  (*effect)->animatorTriggerName = "Collect";
  // The name must stay "body": the controllers' tracks address this child and paths such as
  // "body/Flash" through it.
  return root.engine().CreateObject("body", &root);
}

// Adds to the clip list rather than replacing it, so a second call on the same effect would give
// it two entries.
void Sound(TileCollectEffect& effect, std::shared_ptr<const engine::AudioClip> clip, float volume) {
  effect.playAudio = true;
  effect.audioList.push_back({std::move(clip), volume, 0.06f, 0});
}

// `prefab` is a template name, so it must match a registered one exactly. The callers use a z of
// -0.1, which puts the spawned picture slightly in front of the tile.
void Spawns(TileCollectEffect& effect, const char* prefab, Vec3 offset) {
  effect.spawn = true;
  effect.toSpawn.push_back({prefab, offset, 0});
}

// Cameras: a dark body, a silver lens; each photo fires the flash once.
void BuildCamera(Object& root) {
  auto controller = HitController([](engine::AnimatorState& s) {
    // The flash peaks 0.05 s after the hit and is back at alpha 0 by kCollect, the same value the
    // builder gives it at rest, so it stays dark through "Idle".
    s.Alpha("body/Flash", {{0, 0}, {0.05f, 0.95f}, {kCollect, 0}}, Ease::Out);
  });
  CameraTile* tile = nullptr;
  TileCollectEffect* effect = nullptr;
  Object* body = TileRoot(root, controller, &tile, &effect);
  // A light rim keeps the dark camera apart from a dark board.
  Shape(*body, "TopRim", Mesh::SharedRoundedRect({0.4f, 0.22f}, 0.07f), kSilver, {-0.12f, 0.27f});
  // Rim and case share a centre, and the rim is 0.06 larger on both axes, which leaves a border of
  // 0.03 all round. TopRim and Top differ by the same amount. Both rims come before the dark
  // shapes, or they would cover them.
  Shape(*body, "Rim", Mesh::SharedRoundedRect({0.92f, 0.64f}, 0.13f), kSilver, {0, -0.02f});
  Shape(*body, "Top", Mesh::SharedRoundedRect({0.34f, 0.16f}, 0.05f), kCharcoal, {-0.12f, 0.27f});
  Shape(*body, "Case", Mesh::SharedRoundedRect({0.86f, 0.58f}, 0.1f), kCharcoal, {0, -0.02f});
  Shape(*body, "Band", Mesh::SharedRect({0.86f, 0.08f}), kSilver, {0, 0.14f});
  Shape(*body, "FlashLamp", Mesh::SharedRoundedRect({0.16f, 0.09f}, 0.02f), kWhite, {0.27f, 0.19f});
  Shape(*body, "Lens", Mesh::SharedCircle(0.23f), kSilver, {0, -0.05f});
  Shape(*body, "Glass", Mesh::SharedCircle(0.15f), kInk, {0, -0.05f});
  Shape(*body, "Glint", Mesh::SharedCircle(0.045f), kWhite, {-0.05f, 0.0f});
  // The track "body/Flash" finds this object by name, and it is made last so that it lights up
  // over the whole camera. It shares the lamp's position, so the two must move together.
  Object* flash = Shape(*body, "Flash", Mesh::SharedCircle(0.5f), kWhite, {0.27f, 0.19f});
  flash->alpha = 0;  // lit only while a photo is taken
  Sound(*effect, GoalTileSounds::Get().cameraShutter, 0.7f);
  Spawns(*effect, "CameraPhoto", {0.1f, 0.3f, -0.1f});
}

// Birdhouses: a cream house under a plum roof with a bird looking out; each
// count sends a bird flying off while the one at the door ducks in.
void BuildBirdhouse(Object& root) {
  auto controller = HitController([](engine::AnimatorState& s) {
    // The bird is gone within 0.05 s, stays hidden until 0.25 s and is fully back at kCollect.
    // That covers the moment in which the spawned bird sets off, and leaves the door occupied for
    // the next hit.
    s.Alpha("body/Bird", {{0, 1}, {0.05f, 0}, {0.25f, 0}, {kCollect, 1}});
  });
  BirdhouseTile* tile = nullptr;
  TileCollectEffect* effect = nullptr;
  Object* body = TileRoot(root, controller, &tile, &effect);
  Shape(*body, "Post", Mesh::SharedRect({0.1f, 0.12f}), kPlum, {0, -0.42f});
  Shape(*body, "House", Mesh::Polygon({{-0.3f, -0.36f}, {0.3f, -0.36f}, {0.3f, 0.08f}, {0, 0.32f}, {-0.3f, 0.08f}}),
        kCream);
  // An inverted V, not a full triangle: the inner peak at y = 0.3 lies just below the house's own
  // peak at 0.32. The roof therefore overlaps the wall by a thin strip and no gap shows between
  // them.
  Shape(*body, "Roof",
        Mesh::Polygon({{-0.44f, 0.04f}, {0, 0.44f}, {0.44f, 0.04f}, {0.3f, 0.04f}, {0, 0.3f}, {-0.3f, 0.04f}}), kPlum);
  Shape(*body, "Door", Mesh::SharedCircle(0.11f), kInk, {-0.08f, 0.0f});
  Shape(*body, "Perch", Mesh::SharedRect({0.44f, 0.04f}), kPlum, {0.08f, -0.23f});
  // An empty parent groups the bird's parts, so the single track "body/Bird" addresses them
  // together and one position moves them all.
  Object* bird = body->engine().CreateObject("Bird", body);
  bird->transform.SetLocalPosition({0.1f, -0.13f, 0});
  Shape(*bird, "Tail", Triangle({-0.1f, 0.0f}, {-0.2f, -0.02f}, {-0.16f, 0.07f}), kTeal);
  Shape(*bird, "Body", Ellipse(0.12f, 0.085f), kTeal);
  Shape(*bird, "Head", Mesh::SharedCircle(0.07f), kTeal, {0.1f, 0.07f});
  Shape(*bird, "Eye", Mesh::SharedCircle(0.022f), kWhite, {0.12f, 0.09f});
  Shape(*bird, "Beak", Triangle({0.16f, 0.08f}, {0.24f, 0.06f}, {0.16f, 0.04f}), kBeak);
  Sound(*effect, GoalTileSounds::Get().birdChirp, 0.6f);
  Spawns(*effect, "FlyingBird", {0.1f, 0, -0.1f});
}

// Helium tanks: a tall mint cylinder with a teal band and valve, a balloon
// tied to it; each count lets another balloon rise.
void BuildHeliumTank(Object& root) {
  // The tank needs only the shared squash, so its `extra` adds no track.
  auto controller = HitController([](engine::AnimatorState&) {});
  HeliumTankTile* tile = nullptr;
  TileCollectEffect* effect = nullptr;
  Object* body = TileRoot(root, controller, &tile, &effect);
  Object* string = body->engine().CreateObject("String", body);
  auto* line = string->AddComponent<engine::LineRenderer>();
  // The points are relative to the body, so the string is squashed and moved along with the tank.
  line->useWorldSpace = false;
  line->queue = engine::Drawable::kDefaultQueue;
  line->startWidth = line->endWidth = 0.025f;
  line->startColor = line->endColor = kInk;
  // The string runs from the valve's right edge at x = -0.02 to a point inside the balloon, whose
  // lowest point is at y = 0.14. Being created first, in the same queue as the shapes, it has its
  // upper end hidden behind the balloon.
  line->points = {{-0.02f, 0.33f, 0}, {0.12f, 0.2f, 0}, {0.24f, 0.16f, 0}};
  Shape(*body, "TiedBalloon", Ellipse(0.13f, 0.16f), kPink, {0.27f, 0.3f});
  Shape(*body, "Shine", Ellipse(0.03f, 0.05f), kWhite, {0.22f, 0.34f});
  Shape(*body, "Valve", Mesh::SharedRect({0.12f, 0.1f}), kTeal, {-0.08f, 0.34f});
  // Drawn before the tank and 0.06 larger on both axes, so 0.03 of teal stays visible around the
  // mint.
  Shape(*body, "Outline", Mesh::SharedRoundedRect({0.5f, 0.8f}, 0.23f), kTeal, {-0.08f, -0.06f});
  Shape(*body, "Tank", Mesh::SharedRoundedRect({0.44f, 0.74f}, 0.2f), kMint, {-0.08f, -0.06f});
  Shape(*body, "Band", Mesh::SharedRect({0.44f, 0.12f}), kTeal, {-0.08f, 0.02f});
  Shape(*body, "Stripe", Mesh::SharedRoundedRect({0.06f, 0.4f}, 0.03f), kWhite, {-0.22f, -0.12f});
  Shape(*body, "Foot", Mesh::SharedRect({0.36f, 0.06f}), kTeal, {-0.08f, -0.42f});
  Sound(*effect, GoalTileSounds::Get().balloonRise, 0.6f);
  Spawns(*effect, "Balloon", {0.25f, 0.35f, -0.1f});
}

// Eggs: a speckled egg in a straw nest; collected, it hatches and goes.
void BuildEgg(Object& root) {
  EggTile* tile = nullptr;
  TileCollectEffect* effect = nullptr;
  Object* body = TileRoot(root, LeaveController(), &tile, &effect);
  Shape(*body, "Shell", EggMesh(0.3f, 0.38f), kShell, {0, 0.04f});
  Shape(*body, "Shadow", EggMesh(0.08f, 0.1f), kSpeckle, {0.1f, -0.12f});
  Shape(*body, "Speckle1", Mesh::SharedCircle(0.035f), kSpeckle, {-0.1f, 0.16f});
  Shape(*body, "Speckle2", Mesh::SharedCircle(0.025f), kSpeckle, {0.08f, 0.22f});
  Shape(*body, "Speckle3", Mesh::SharedCircle(0.03f), kSpeckle, {-0.14f, -0.08f});
  Shape(*body, "Glint", Ellipse(0.04f, 0.08f), kWhite, {-0.12f, 0.2f});
  // Drawn last so that the egg sits in it: the shell reaches down to y = -0.34 and the nest starts
  // at -0.2, which hides the lowest 0.14 of the shell.
  Shape(*body, "Nest", Mesh::Polygon({{-0.42f, -0.2f}, {0.42f, -0.2f}, {0.32f, -0.42f}, {-0.32f, -0.42f}}), kStraw);
  // The delay equals the length of the pop, so the tile goes when it has faded out; a shorter one
  // would cut the animation off.
  effect->selfDestroyDelay = true;
  effect->delay = kCollect;
  Sound(*effect, GoalTileSounds::Get().eggHatch, 0.7f);
  Spawns(*effect, "HatchedChick", {0, 0.1f, -0.1f});
}

// A cube of the multi-colour tile: a rounded square that takes its colour's
// liquid, with the colour's white symbol on it.
constexpr float kCubeSize = 0.34f;
// Neighbouring cubes end up 0.04 apart (2 * 0.19 - 0.34), and their outer edges lie at 0.36,
// inside the tray's half width of 0.39. Change size and offset together to keep both margins.
constexpr float kCubeOffset = 0.19f;  // from the tile's centre, on both axes

void BuildCube(Object& root) {
  auto* cube = root.AddComponent<MultiColorTileCube>();
  Shape(root, "Cube", Mesh::SharedRoundedRect({kCubeSize, kCubeSize}, 0.07f), kSilver);
  // The higher queue keeps the symbol visible once the cube below it is drawn with a liquid
  // material.
  Object* symbol = Shape(root, "Symbol", SymbolMesh(TileSymbol::Circle), kWhite, {}, kCubeSymbolQueue);
  symbol->transform.SetLocalScale(0.9f);
  cube->symbolRenderer = symbol->GetComponent<engine::MeshRenderer>();
}

// The multi-colour tile: a slate tray with four cube points. Its placeholders,
// four colours, are what the goal icon shows; the tile swaps them for real
// cubes when it starts.
void BuildMultiColor(Object& root) {
  MultiColorTile* tile = nullptr;
  TileCollectEffect* effect = nullptr;
  Object* body = TileRoot(root, LeaveController(), &tile, &effect);
  Shape(*body, "Rim", Mesh::SharedRoundedRect({0.88f, 0.88f}, 0.14f), kSlateRim);
  Shape(*body, "Tray", Mesh::SharedRoundedRect({0.78f, 0.78f}, 0.1f), kSlate);
  const Color placeholders[] = {Color::FromHex(0xE69F00), Color::FromHex(0x56B4E9), Color::FromHex(0x009E73),
                                Color::FromHex(0xCC79A7)};
  // Top left, top right, bottom left, bottom right. Colours are handed out in this order, so a
  // tile with two of them fills the top row.
  const Vec2 points[] = {{-kCubeOffset, kCubeOffset},
                         {kCubeOffset, kCubeOffset},
                         {-kCubeOffset, -kCubeOffset},
                         {kCubeOffset, -kCubeOffset}};
  // The count indexes both arrays above, so raising kMaxCubes means adding a colour and a position
  // for each new point.
  for (size_t i = 0; i < MultiColorTile::kMaxCubes; ++i) {
    Object* point = body->engine().CreateObject("CubePoint", body);
    point->transform.SetLocalPosition({points[i].x, points[i].y, 0});
    // PaintMultiColorIcon looks up "CubePoint", "Placeholder" and "Dot" by name, so they have to
    // be renamed there too.
    Object* placeholder =
        Shape(*point, "Placeholder", Mesh::SharedRoundedRect({kCubeSize, kCubeSize}, 0.07f), placeholders[i]);
    Shape(*placeholder, "Dot", Mesh::SharedCircle(0.05f), kWhite);
    tile->cubePoints.emplace_back(point);
  }
  // Looked up while the tile is being built, so the cube template has to be registered by then.
  // With a null prefab the tile would still track its colours but show no cubes.
  tile->cubePrefab = engine::Templates::Find("MultiColorCube");
  // These entries stand unless the level's params carry a "colors" array, which replaces them.
  tile->colors = DefaultMultiColorEntries();
  tile->collectEffect = effect;
  effect->selfDestroyDelay = true;
  effect->delay = kCollect;
  Sound(*effect, GoalTileSounds::Get().multiColorDone, 0.7f);

  // A second effect on an object of its own, so a single cube can sound and throw particles while
  // the tile stays. Only the tile's own effect above is wired to the animator and the removal
  // delay.
  Object* cubeGone = body->engine().CreateObject("CubeEffect", &root);
  auto* cubeEffect = cubeGone->AddComponent<TileCollectEffect>();
  Sound(*cubeEffect, GoalTileSounds::Get().cubePlink, 0.6f);
  Spawns(*cubeEffect, "MarkParticles", {0, 0, -0.1f});
  tile->cubeEffect = cubeEffect;
}

// Goes depth first in child order, which is the order BuildMultiColor creates the points in, so
// index i here matches cubePoints[i] on the tile. It does not search inside a point it has found.
void CubePointsUnder(Object& o, std::vector<Object*>& points) {
  for (Object* child : o.children()) {
    if (child->name == "CubePoint") {
      points.push_back(child);
    } else {
      CubePointsUnder(*child, points);
    }
  }
}

// The effects: small pictures that drift off, grow and fade.
void Drifting(Object& root, Vec3 drift, float duration) {
  // The callers choose only path and duration; the growth from 0.8 to 1.1 is common to all four
  // pictures. The final alpha is not set here and stays at FadeAway's own default.
  auto* fade = root.AddComponent<FadeAway>();
  fade->duration = duration;
  fade->startScale = 0.8f;
  fade->endScale = 1.1f;
  fade->startAlpha = 1;
  fade->drift = drift;
}

void BuildPhoto(Object& root) {
  Drifting(root, {0.5f, 1.4f, 0}, 0.8f);
  Shape(root, "Card", Mesh::SharedRoundedRect({0.36f, 0.32f}, 0.03f), kWhite);
  Shape(root, "Picture", Mesh::SharedRect({0.28f, 0.2f}, {0, 0.03f}), kTeal);
  Shape(root, "Sun", Mesh::SharedCircle(0.04f), kChick, {0.07f, 0.07f});
}

void BuildFlyingBird(Object& root) {
  Drifting(root, {1.4f, 1.1f, 0}, 0.9f);
  Shape(root, "Body", Ellipse(0.13f, 0.09f), kWhite);
  Shape(root, "Wing", Triangle({-0.06f, 0.02f}, {0.04f, 0.02f}, {-0.08f, 0.18f}), kSilver);
  Shape(root, "Eye", Mesh::SharedCircle(0.02f), kInk, {0.07f, 0.03f});
  Shape(root, "Beak", Triangle({0.12f, 0.02f}, {0.19f, 0}, {0.12f, -0.02f}), kBeak);
}

void BuildBalloon(Object& root) {
  Drifting(root, {0.1f, 1.6f, 0}, 1.0f);
  Object* string = root.engine().CreateObject("String", &root);
  auto* line = string->AddComponent<engine::LineRenderer>();
  line->useWorldSpace = false;
  line->queue = engine::Drawable::kDefaultQueue;
  line->startWidth = line->endWidth = 0.02f;
  line->startColor = line->endColor = kInk;
  // The top end at y = -0.16 lies inside the skin, which reaches down to -0.19 and is drawn later,
  // so the join is covered.
  line->points = {{0, -0.16f, 0}, {-0.03f, -0.3f, 0}, {0.01f, -0.42f, 0}};
  Shape(root, "Skin", Ellipse(0.15f, 0.19f), kPink);
  Shape(root, "Shine", Ellipse(0.035f, 0.06f), kWhite, {-0.05f, 0.06f});
}

void BuildChick(Object& root) {
  Drifting(root, {0, 1.0f, 0}, 0.7f);
  Shape(root, "Chick", Mesh::SharedCircle(0.14f), kChick);
  Shape(root, "Eye", Mesh::SharedCircle(0.02f), kInk, {0.04f, 0.04f});
  Shape(root, "Beak", Triangle({0.1f, 0.01f}, {0.17f, -0.01f}, {0.1f, -0.03f}), kBeak);
}

}  // namespace

// Changes only the copy it is given and can be run again on the same icon with other colours. An
// icon without cube points is left as it is.
void PaintMultiColorIcon(Object& icon, const std::vector<const TileData*>& colors) {
  std::vector<Object*> points;
  CubePointsUnder(icon, points);
  for (size_t i = 0; i < points.size(); ++i) {
    Object* placeholder = points[i]->FindChild("Placeholder");
    if (!placeholder) continue;
    const TileData* colour = i < colors.size() ? colors[i] : nullptr;
    // Sets both states, so a point hidden by an earlier call returns when it has a colour again.
    // With two colours, points 0 and 1 show and 2 and 3 are hidden; a null entry hides its point
    // as well.
    placeholder->SetActive(colour != nullptr);
    if (!colour) continue;
    // Swaps in another material instead of editing the current one, which other objects may share.
    if (auto* r = placeholder->GetComponent<engine::MeshRenderer>())
      r->sharedMaterial = FlatMaterial(colour->LiquidColor);
    if (Object* dot = placeholder->FindChild("Dot")) {
      if (auto* filter = dot->GetComponent<engine::MeshFilter>()) filter->mesh = SymbolMesh(colour->Symbol);
      // The same scale that BuildCube gives its symbol, so icon and tile match.
      dot->transform.SetLocalScale(0.9f);
    }
  }
}

void RegisterGoalTileTemplates() {
  engine::Templates::Register({"CameraPhoto", BuildPhoto});
  engine::Templates::Register({"FlyingBird", BuildFlyingBird});
  engine::Templates::Register({"Balloon", BuildBalloon});
  engine::Templates::Register({"HatchedChick", BuildChick});
  // Registered ahead of "MultiColor", whose builder looks this template up by name.
  engine::Templates::Register({"MultiColorCube", BuildCube});

  engine::Templates::Register({"Camera", BuildCamera});
  engine::Templates::Register({"Birdhouse", BuildBirdhouse});
  engine::Templates::Register({"HeliumTank", BuildHeliumTank});
  engine::Templates::Register({"Egg", BuildEgg});
  engine::Templates::Register({"MultiColor", BuildMultiColor});

  // Each kind carries the same name as its template above, and only "MultiColor" lists a param.
  RegisterTileKind({"Camera", TileKindId::CameraTile, 1, 1, false, {}});
  RegisterTileKind({"Birdhouse", TileKindId::BirdhouseTile, 1, 1, false, {}});
  RegisterTileKind({"HeliumTank", TileKindId::HeliumTankTile, 1, 1, false, {}});
  RegisterTileKind({"Egg", TileKindId::EggTile, 1, 1, false, {}});
  // Held in a variable because the check for its colour entries has to be set before the kind is
  // moved into the registry.
  TileKind multiColor{"MultiColor", TileKindId::MultiColorTile, 1, 1, false, {"colors"}};
  multiColor.checkInLevel = CheckMultiColorParams;
  RegisterTileKind(std::move(multiColor));
}

}  // namespace pourfall
