#include "bombs/BombTemplates.h"

#include <cmath>
#include <memory>
#include <vector>

#include "bombs/BombRocket.h"
#include "bombs/CrossBombTile.h"
#include "bombs/StraightBombTile.h"
#include "bombs/TNTBombTile.h"
#include "board/TileLayers.h"
#include "effects/DropletBurst.h"
#include "effects/FadeAway.h"
#include "effects/LiquidTrail.h"
#include "effects/TileCollectEffect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "feedback/GameSounds.h"
#include "level/assets/TileKind.h"
#include "effects/FlatMaterial.h"

namespace pourfall {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr const char* kRocket = "BombRocket";
constexpr const char* kRocketTrail = "BombRocketTrail";
constexpr const char* kBurst = "BombBurst";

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

// The parts every bomb shares; returns its "body" child.
template <class T>
Object* BombRoot(Object& root, Color accent, const GameSounds& sounds, bool big) {
  root.AddComponent<engine::BoxCollider2D>();
  root.AddComponent<engine::Animator>(BombController());
  auto* effect = root.AddComponent<TileCollectEffect>();
  effect->spawn = true;
  effect->toSpawn.push_back({kBurst, {0, 0, -0.5f}, 0});
  effect->playAudio = true;
  effect->audioList.push_back({big ? sounds.tntBlast : sounds.bombBlast, 0.7f, 0.06f, 0});
  root.AddComponent<T>();
  Object* body = root.engine().CreateObject("body", &root);
  Shape(*body, "Rim", engine::Mesh::RoundedRect({0.9f, 0.9f}, 0.24f, 8), accent, kRimQueue);
  Shape(*body, "Face", engine::Mesh::RoundedRect({0.78f, 0.78f}, 0.18f, 8), kBody, kBodyQueue);
  return body;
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
    Shape(*body, "Arrow", engine::Mesh::Polygon(Turned(Arrow(-0.03f, 0.33f, 0.1f, 0.2f), angle)), kWhite,
          kMarkQueue);
  }
  Shape(*body, "Hub", engine::Mesh::Circle(0.09f, 20), kCrossAccent, kMarkQueue + 1);
}

void BuildTNT(Object& root) {
  Object* body = BombRoot<TNTBombTile>(root, kTNTAccent, GameSounds::Get(), true);
  for (float x : {-0.19f, 0.0f, 0.19f}) {
    Object* stick = Shape(*body, "Stick", engine::Mesh::RoundedRect({0.16f, 0.5f}, 0.05f, 4), kTNTAccent, kMarkQueue);
    stick->transform.SetLocalPosition({x, -0.05f, 0});
  }
  Object* band = Shape(*body, "Band", engine::Mesh::Rect({0.6f, 0.1f}), kBody, kMarkQueue + 1);
  band->transform.SetLocalPosition({0, -0.05f, 0});
  Object* fuse = Shape(*body, "Fuse", engine::Mesh::Rect({0.04f, 0.14f}), kWhite, kMarkQueue);
  fuse->transform.SetLocalPosition({0, 0.26f, 0});
  Object* spark = Shape(*body, "Spark", engine::Mesh::Circle(0.06f, 16), kFuse, kMarkQueue + 1);
  spark->transform.SetLocalPosition({0, 0.34f, 0});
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
  Shape(root, "Core", engine::Mesh::Circle(0.05f, 12), kWhite, kRocketQueue + 1);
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

// A flash ring and a spray of sparks where a bomb went off.
void BuildBurst(Object& root) {
  auto* fade = root.AddComponent<FadeAway>();
  fade->duration = 0.4f;
  fade->startScale = 0.5f;
  fade->endScale = 1.6f;
  auto* ring = root.AddComponent<engine::LineRenderer>();
  ring->useWorldSpace = false;
  ring->startWidth = ring->endWidth = 0.12f;
  ring->startColor = ring->endColor = kFuse;
  ring->queue = kRocketQueue;
  constexpr int kSegments = 32;
  for (int i = 0; i <= kSegments; ++i) {
    float a = 2 * engine::kPi * static_cast<float>(i) / kSegments;
    ring->points.push_back({std::cos(a) * 0.6f, std::sin(a) * 0.6f, 0});
  }
  auto* sparks = root.engine().CreateObject("Sparks", &root)->AddComponent<DropletBurst>();
  sparks->minDroplets = 8;
  sparks->maxDroplets = 10;
  sparks->dropletRadius = 0.07f;
}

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
}

}  // namespace pourfall
