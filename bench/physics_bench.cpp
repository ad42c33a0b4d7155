// Micro-benchmarks of Physics2D on a 9 x 9 board of bottles laid out as the
// game does: a static tile box on each bottle, a dynamic container (a trigger
// circle on "Ignore Raycast") hung by a spring from a frozen body.
// 81 dynamic + 81 frozen bodies, 81 springs, 162 colliders.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

#include "JellyRig.h"

namespace {

using namespace engine;

constexpr int kGrid = 9;
constexpr float kStep = 0.02f;

Template Bottle() {
  return {"Bottle", [](Object& root) {
            root.AddComponent<BoxCollider2D>();
            bench::AddJellyRig(root);
          }};
}

struct Board {
  Board() : engine(std::make_unique<Engine>()) {
    Physics2D& physics = engine->physics();
    for (int layer = 0; layer < Layers::kCount; ++layer) {
      physics.SetLayerCollision(Layers::kIgnoreRaycast, layer, false);
    }
    Template bottle = Bottle();
    for (int cell = 0; cell < kGrid * kGrid; ++cell) {
      Vec3 at{static_cast<float>(cell % kGrid - kGrid / 2), static_cast<float>(cell / kGrid - kGrid / 2), 0};
      engine->Instantiate(bottle, at);
    }
    containers = engine->FindObjectsOfType<Rigidbody2D>();
    containers.erase(std::remove_if(containers.begin(), containers.end(),
                                    [](Rigidbody2D* rb) { return rb->constraints() == Freeze::All; }),
                     containers.end());
  }
  void Settle() {
    for (int i = 0; i < 500; ++i) engine->physics().Step(kStep);
  }
  Physics2D& physics() { return engine->physics(); }

  std::unique_ptr<Engine> engine;
  std::vector<Rigidbody2D*> containers;
};

// Everything asleep: the cost of watching transforms and of an idle world.
void BM_StepAsleep(benchmark::State& state) {
  Board board;
  board.Settle();
  for (auto _ : state) board.physics().Step(kStep);
}
BENCHMARK(BM_StepAsleep);

// Every container wobbling: each gets a small push before each step.
void BM_StepAllWobbling(benchmark::State& state) {
  Board board;
  board.Settle();
  float sign = 1;
  for (auto _ : state) {
    sign = -sign;
    for (Rigidbody2D* rb : board.containers) rb->AddImpulse({0.02f * sign, 0});
    board.physics().Step(kStep);
  }
}
BENCHMARK(BM_StepAllWobbling);

// The game moves tiles by their transforms: one row slides each step.
void BM_StepWithMovedTiles(benchmark::State& state) {
  Board board;
  board.Settle();
  std::vector<Object*> row;
  for (Object* o : board.engine->AllObjects()) {
    if (!o->parent() && o->transform.position().y == 0) row.push_back(o);
  }
  float dx = 0.01f;
  for (auto _ : state) {
    dx = -dx;
    for (Object* o : row) o->transform.Translate({dx, 0, 0});
    board.physics().Step(kStep);
  }
}
BENCHMARK(BM_StepWithMovedTiles);

void BM_OverlapPointAll(benchmark::State& state) {
  Board board;
  board.Settle();
  std::vector<Collider2D*> hits;
  for (auto _ : state) {
    board.physics().OverlapPointAll({0.2f, 0.3f}, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_OverlapPointAll);

void BM_OverlapCircleAllContainers(benchmark::State& state) {
  Board board;
  board.Settle();
  std::vector<Collider2D*> hits;
  for (auto _ : state) {
    board.physics().OverlapCircleAll({0, 0}, 3, hits, 1u << Layers::kIgnoreRaycast);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_OverlapCircleAllContainers);

void BM_OverlapBoxAllRotated(benchmark::State& state) {
  Board board;
  board.Settle();
  std::vector<Collider2D*> hits;
  for (auto _ : state) {
    board.physics().OverlapBoxAll({0.5f, 0.5f}, {2, 1}, 30, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_OverlapBoxAllRotated);

void BM_CircleCastAcrossTheBoard(benchmark::State& state) {
  Board board;
  board.Settle();
  std::vector<CastHit2D> hits;
  for (auto _ : state) {
    board.physics().CircleCastAll({-6, 0.1f}, 0.25f, {1, 0}, 12, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_CircleCastAcrossTheBoard);

// "Along the board normal": no direction in the plane, an overlap at the origin.
void BM_CircleCastAlongTheNormal(benchmark::State& state) {
  Board board;
  board.Settle();
  std::vector<CastHit2D> hits;
  for (auto _ : state) {
    board.physics().CircleCastAll({1, 1}, 0.25f, {0, 0}, 10, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_CircleCastAlongTheNormal);

}  // namespace

BENCHMARK_MAIN();
