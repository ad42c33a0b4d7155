#include "board/BoardTemplates.h"

#include <initializer_list>
#include <memory>

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "effects/BottleLabel.h"
#include "effects/BottleMesh.h"
#include "effects/EffectTemplates.h"
#include "effects/JellySpring.h"
#include "effects/Liquid.h"
#include "effects/SymbolMesh.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Mesh.h"

namespace pourfall {
namespace {

using engine::AnimatorController;
using engine::Ease;
using engine::Material;
using engine::Object;
using engine::Vec3;

constexpr int kGlassQueue = 3002;
constexpr int kSymbolQueue = 3003;

// Seconds of the bottle's animations. "FallIn" is stretched to the config's
// fall duration when it plays.
constexpr float kCollect = 0.3f;
constexpr float kPop = 0.22f;  // the moment the squashed bottle pops
constexpr float kPreCollect = 0.2f;
constexpr float kDestroy = 0.22f;
constexpr float kWrong = 0.36f;
constexpr float kInCombo = 0.8f;
constexpr float kShuffle = NormalTile::kShuffleDuration;
constexpr float kFallInDrop = 0.45f;  // world units above its cell a refilled bottle starts

std::shared_ptr<const Material> GlassMaterial() {
  static const auto glass = [] {
    auto m = std::make_shared<Material>("Glass");
    m->SetFloat(Material::IdOf("_RenderQueue"), kGlassQueue);
    return m;
  }();
  return glass;
}

std::shared_ptr<const Material> SymbolMaterial() {
  static const auto symbol = [] {
    auto m = std::make_shared<Material>("Unlit");
    m->SetColor(Material::IdOf("_Color"), engine::Color{1, 1, 1, 0.9f});
    m->SetFloat(Material::IdOf("_RenderQueue"), kSymbolQueue);
    return m;
  }();
  return symbol;
}

void AddTransitions(AnimatorController& c, std::initializer_list<const char*> from, const char* to) {
  for (const char* state : from) c.AddTransition(state, to).OnTrigger(to);
}

std::shared_ptr<const AnimatorController> BottleController() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", 1).Loop();
    // Squash, stretch, pop: the bottle is gone at the end and takes its damage.
    c->AddState("Collect", kCollect)
        .Scale("container", {{0, {1, 1, 1}},
                             {0.1f, {1.22f, 0.74f, 1}},
                             {0.17f, {0.9f, 1.18f, 1}},
                             {kPop, {1.3f, 1.3f, 1}},
                             {kCollect, {0.2f, 0.2f, 1}}})
        .Alpha("container", {{kPop, 1}, {kCollect, 0}})
        .Event(kCollect, "TakeDamageForAnimator");
    c->AddState("PreCollect", kPreCollect)
        .Scale("container", {{0, {1, 1, 1}}, {0.08f, {1.1f, 0.9f, 1}}, {kPreCollect, {1, 1, 1}}}, Ease::Out)
        .Next("Idle");
    c->AddState("Destroy", kDestroy)
        .Scale("container", {{0, {1, 1, 1}}, {0.07f, {1.2f, 1.2f, 1}}, {kDestroy, {0, 0, 1}}}, Ease::In);
    // A quick shake of the head, dying out, with a small squash: the tap was heard, and did nothing.
    c->AddState("Wrong", kWrong)
        .Position("container", {{0, {0, 0, 0}},
                                {0.05f, {-0.08f, 0, 0}},
                                {0.12f, {0.08f, 0, 0}},
                                {0.19f, {-0.05f, 0, 0}},
                                {0.26f, {0.03f, 0, 0}},
                                {kWrong, {0, 0, 0}}})
        .Scale("container", {{0, {1, 1, 1}}, {0.06f, {1.05f, 0.96f, 1}}, {kWrong, {1, 1, 1}}})
        .Next("Idle");
    // Drops in from just above the cell, stretched as it falls, squashed as it
    // lands. A bottle of the top row starts beyond the board's edge, which
    // nothing clips, so it is short and fades in until it is inside.
    c->AddState("FallIn", NormalTile::kFallInDuration)
        .Position("container", {{0, {0, kFallInDrop, 0}}, {0.7f * NormalTile::kFallInDuration, {0, 0, 0}}}, Ease::In)
        .Alpha("container", {{0, 0}, {0.55f * NormalTile::kFallInDuration, 1}})
        .Scale("container", {{0, {0.9f, 1.12f, 1}},
                             {0.7f * NormalTile::kFallInDuration, {1.14f, 0.86f, 1}},
                             {NormalTile::kFallInDuration, {1, 1, 1}}})
        .Next("Idle");
    // Shrinks away, turns, and comes back: the colour changes out of sight, halfway.
    c->AddState("Shuffle", kShuffle)
        .Scale("container", {{0, {1, 1, 1}}, {kShuffle / 2, {0.25f, 0.25f, 1}}, {kShuffle, {1, 1, 1}}}, Ease::InOut)
        .Next("Idle");
    // Chained in the drag-to-connect mode: a slow swell while the bool holds.
    c->AddState("InCombo", kInCombo)
        .Loop()
        .Scale("container", {{0, {1.08f, 1.08f, 1}}, {kInCombo / 2, {1.14f, 1.14f, 1}}, {kInCombo, {1.08f, 1.08f, 1}}});
    c->SetDefaultState("Idle");

    // Nothing interrupts the collection, and only it or a drop-in follows "Destroy".
    c->AddTransitionFromAny("Collect").OnTrigger("Collect");
    AddTransitions(*c, {"Idle", "PreCollect", "Wrong", "FallIn"}, "Destroy");
    AddTransitions(*c, {"Idle", "PreCollect", "Wrong"}, "FallIn");
    AddTransitions(*c, {"Idle", "Wrong"}, "PreCollect");
    AddTransitions(*c, {"Idle", "PreCollect"}, "Wrong");
    AddTransitions(*c, {"Idle", "PreCollect", "Wrong"}, "Shuffle");
    AddTransitions(*c, {"Shuffle"}, "Destroy");
    c->AddTransition("Idle", "InCombo").When("isInCombo", true);
    c->AddTransition("InCombo", "Idle").When("isInCombo", false);
    AddTransitions(*c, {"InCombo"}, "Destroy");
    AddTransitions(*c, {"InCombo"}, "PreCollect");
    return c;
  }();
  return controller;
}

Object* MeshChild(Object& parent, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                  engine::MeshRenderer** renderer) {
  Object* o = parent.engine().CreateObject(name, &parent);
  o->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
  *renderer = o->AddComponent<engine::MeshRenderer>();
  return o;
}

void BuildBottle(Object& root) {
  engine::Engine& e = root.engine();
  root.AddComponent<engine::BoxCollider2D>();
  root.AddComponent<engine::Animator>(BottleController());
  auto* tile = root.AddComponent<NormalTile>();
  tile->FlyToGoal = true;  // a collected bottle shows where it counted

  // The visuals hang in "container", which JellySpring puts on its spring when the bottle starts.
  Object* container = e.CreateObject("container", &root);
  root.AddComponent<JellySpring>()->container = container;

  Object* liquid = MeshChild(*container, "Liquid", BottleLiquidMesh(), &tile->liquidRenderer);
  auto* l = liquid->AddComponent<Liquid>();
  l->meshRenderer = tile->liquidRenderer;
  l->mesh = BottleLiquidMesh();
  l->SetFillAmount(0);  // new bottles fill up to their level as they appear
  MeshChild(*container, "Glass", BottleMesh(), &tile->glassRenderer);
  tile->glassRenderer->sharedMaterial = GlassMaterial();
  Object* symbol = MeshChild(*container, "Symbol", SymbolMesh(TileSymbol::Circle), &tile->symbolRenderer);
  symbol->transform.SetLocalPosition({0, -0.33f, 0});
  symbol->transform.SetLocalScale(0.75f);
  tile->symbolRenderer->sharedMaterial = SymbolMaterial();

  Object* label = e.CreateObject("StackText", container);
  label->transform.SetLocalPosition({0, -0.06f, 0});
  tile->stackTextMesh = label->AddComponent<BottleLabel>();
  tile->stackTextMesh->SetEnabled(false);  // empty until the bottle holds two bottles' worth
}

void BuildSlot(Object& root) {
  root.AddComponent<FormationSlot>();
  // Shows the cell while authoring; the slot hides it when the level runs.
  Object* marker = root.engine().CreateObject("Marker", &root);
  marker->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::SharedRoundedRect({0.9f, 0.9f}, 0.1f);
  static const auto faint = [] {
    auto m = std::make_shared<Material>("Unlit");
    m->SetColor(Material::IdOf("_Color"), engine::Color{1, 1, 1, 0.15f});
    return m;
  }();
  marker->AddComponent<engine::MeshRenderer>()->sharedMaterial = faint;
}

}  // namespace

void RegisterBoardTemplates() {
  engine::Templates::Register({"NormalTile", BuildBottle});
  engine::Templates::Register({"FormationSlot", BuildSlot});
  RegisterEffectTemplates();
}

}  // namespace pourfall
