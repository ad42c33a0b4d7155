#include "effects/DropletBurst.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "effects/LiquidMaterial.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pourfall {
namespace {

std::shared_ptr<const engine::Mesh> DropletMesh() {
  static const std::shared_ptr<const engine::Mesh> mesh = engine::Mesh::Circle(1, 12);
  return mesh;
}

// Droplets fly in front of every bottle and its glass.
constexpr int kDropletQueue = 3010;

std::shared_ptr<const engine::Material> DropletMaterial(const TileData* liquid) {
  static const auto plain = [] {
    auto m = std::make_shared<engine::Material>("Unlit");
    m->SetFloat(engine::Material::IdOf("_RenderQueue"), kDropletQueue);
    return m;
  }();
  if (!liquid) return plain;
  // The colour's liquid drawn in front: one copy per liquid material, kept for the run.
  static std::map<const engine::Material*, std::shared_ptr<const engine::Material>> copies;
  std::shared_ptr<const engine::Material> source = LiquidMaterialFor(*liquid);
  auto& copy = copies[source.get()];
  if (!copy) {
    auto m = std::make_shared<engine::Material>(*source);
    m->SetFloat(engine::Material::IdOf("_RenderQueue"), kDropletQueue);
    copy = m;
  }
  return copy;
}

}  // namespace

void DropletBurst::Play(const TileData* liquid) {
  if (played_) return;
  played_ = true;
  engine::Random& rng = engine::Rng();
  int count = rng.Range(minDroplets, std::max(minDroplets, maxDroplets) + 1);
  // One material for the whole burst: its droplets share the colour.
  std::shared_ptr<const engine::Material> material = DropletMaterial(liquid);
  droplets_.reserve(static_cast<size_t>(count));
  // Unwatched, the burst still takes its numbers from the generator, so what
  // the game draws after it comes out the same.
  const bool drawn = engine().framesDrawn();
  for (int i = 0; i < count; ++i) {
    // Evenly around the circle with some jitter, thrown a little upwards overall.
    float degrees = 360.0f * static_cast<float>(i) / static_cast<float>(count) + rng.Range(-15.0f, 15.0f);
    float speed = rng.Range(minSpeed, maxSpeed);
    engine::Vec2 velocity = engine::Rotate({speed, 0}, degrees) + engine::Vec2{0, 1.0f};
    float scale = dropletRadius * rng.Range(0.7f, 1.3f);
    if (!drawn) continue;
    engine::Object* o = engine().CreateObject("Droplet", &object());
    o->transform.SetLocalScale(scale);
    o->AddComponent<engine::MeshFilter>()->mesh = DropletMesh();
    o->AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
    droplets_.push_back({engine::Ref<engine::Object>(o), velocity});
  }
  engine().Destroy(&object(), lifetime);
}

void DropletBurst::OnStart() { Play(nullptr); }

void DropletBurst::OnUpdate() {
  if (!engine().framesDrawn()) return Component::OnUpdate();
  float dt = engine().time().deltaTime();
  age_ += dt;
  float left = std::clamp(1 - age_ / lifetime, 0.0f, 1.0f);
  object().alpha = left;
  for (Droplet& d : droplets_) {
    engine::Object* o = d.object.get();
    if (!o) continue;
    d.velocity.y -= gravity * dt;
    o->transform.SetLocalPosition(o->transform.localPosition() + engine::Vec3{d.velocity * dt});
    o->transform.SetLocalScale(o->transform.localScale() * (1 - 0.8f * dt));
  }
}

}  // namespace pourfall
