#pragma once

#include <utility>
#include <vector>

#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/Ref.h"
#include "engine/physics/Physics2D.h"

// The Box2D side of Physics2D, seen only inside engine/physics.
namespace engine {

struct Physics2D::World {
  explicit World(const Physics2D& physics) : filter(physics), world(b2Vec2(0, -9.81f)) {
    world.SetContactFilter(&filter);
    world.SetDestructionListener(&goodbyes);
    world.SetContactListener(&contacts);
  }

  class LayerFilter : public b2ContactFilter {
   public:
    explicit LayerFilter(const Physics2D& physics) : physics_(physics) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

   private:
    const Physics2D& physics_;
  };
  // Hears of fixtures and joints Box2D destroys along with a body.
  class Goodbyes : public b2DestructionListener {
   public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
  };
  // Collects contacts that begin during a world step; Box2D is locked then,
  // so they are delivered once the step is over.
  class ContactLog : public b2ContactListener {
   public:
    void BeginContact(b2Contact* contact) override;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> begun;
  };

  // Declared before the world, which must not outlive them.
  LayerFilter filter;
  Goodbyes goodbyes;
  ContactLog contacts;
  b2World world;

  // Queries find their candidates in a Box2D dynamic tree of their own: the
  // world's broadphase holds the poses of the last step, and queries must
  // see the transforms as they are now.
  b2DynamicTree queryTree;
};

}  // namespace engine
