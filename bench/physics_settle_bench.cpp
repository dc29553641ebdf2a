// The triple-match settle: a new level's items are stacked where they land and pushed apart by 100 physics
// steps of 0.016 s with gravity off, 10 steps a drawn frame, before they are shown (goal: under 15 % of the
// 10 frames). Beside it, for scale, 200 boxes falling into a walled tray with gravity on. Both against the same
// scene stepped in raw Bullet, interleaved; also the heap allocations per step once the pile lies still.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kBodies = 200;
constexpr int kSteps = 100;
constexpr float kStep = 0.016f;
constexpr double kGoalShare = 0.15;
constexpr float kHalf = 2.5f;

void* CountedAlloc(size_t size) {
  ++bench::allocations;
  return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }

struct Placement {
  btVector3 position;
  btVector3 size;
  btQuaternion rotation;
};

// The tray (floor top at y = 0, walls 10 high) and the pile: layers of 5 x 5 boxes of 0.5, each turned.
std::vector<Placement> Walls() {
  const float w = 2 * kHalf + 2, h = 10;
  return {{{0, -0.5f, 0}, {w, 1, w}, btQuaternion::getIdentity()},
          {{-kHalf - 0.5f, h / 2, 0}, {1, h, w}, btQuaternion::getIdentity()},
          {{kHalf + 0.5f, h / 2, 0}, {1, h, w}, btQuaternion::getIdentity()},
          {{0, h / 2, -kHalf - 0.5f}, {w, h, 1}, btQuaternion::getIdentity()},
          {{0, h / 2, kHalf + 0.5f}, {w, h, 1}, btQuaternion::getIdentity()}};
}
// The game's start: items stacked at random points of the tray, overlapping their neighbours.
std::vector<Placement> Stacked() {
  std::vector<Placement> pile;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kBodies; ++i) {
    engine::Quaternion q = engine::Quaternion::Euler(i * 7.0f, i * 13.0f, i * 3.0f);
    float x = -kHalf + 0.5f + next() * (2 * kHalf - 1), z = -kHalf + 0.5f + next() * (2 * kHalf - 1);
    pile.push_back({{x, 0.25f + next() * 4.0f, z}, {0.5f, 0.5f, 0.5f}, btQuaternion(q.x, q.y, q.z, q.w)});
  }
  return pile;
}
std::vector<Placement> Pile() {
  std::vector<Placement> pile;
  for (int i = 0; i < kBodies; ++i) {
    int x = i % 5, z = (i / 5) % 5, y = i / 25;
    engine::Quaternion q = engine::Quaternion::Euler(i * 7.0f, i * 13.0f, i * 3.0f);
    pile.push_back({{-1.6f + x * 0.8f + 0.05f * y, 1 + y * 0.8f, -1.6f + z * 0.8f}, {0.5f, 0.5f, 0.5f},
                    btQuaternion(q.x, q.y, q.z, q.w)});
  }
  return pile;
}

// Where the bodies start and whether gravity pulls them.
struct Start {
  std::vector<Placement> bodies;
  bool gravity;
};
Start Falling() { return {Pile(), true}; }
Start GameSettle() { return {Stacked(), false}; }

// The reference: the same bodies straight in Bullet, with no engine around them.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  explicit RawScene(const Start& start) {
    world.setGravity(btVector3(0, start.gravity ? -9.81f : 0, 0));
    world.getSolverInfo().m_numIterations = 6;  // as the engine steps
    for (auto& p : Walls()) {
      shapes.push_back(std::make_unique<btBoxShape>(p.size * 0.5f));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setWorldTransform(btTransform(p.rotation, p.position));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      o->forceActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      objects.push_back(std::move(o));
    }
    for (auto& p : start.bodies) {
      shapes.push_back(std::make_unique<btBoxShape>(p.size * 0.5f));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(btTransform(p.rotation, p.position));
      body->setDamping(0, 1 - std::exp(-0.05f));
      world.addRigidBody(body.get());
      objects.push_back(std::move(body));
    }
  }
  ~RawScene() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.stepSimulation(kStep, 0, kStep);
  }
};

struct EngineScene {
  std::vector<engine::Ref<engine::GameObject>> objects;
  explicit EngineScene(const Start& start) {
    engine::Physics::SetAutoSimulation(false);
    auto add = [&](const Placement& p, bool body) {
      auto go = engine::GameObject::Create(body ? "Item" : "Wall");
      go->transform()->SetPosition({p.position.x(), p.position.y(), p.position.z()});
      go->transform()->SetRotation({p.rotation.x(), p.rotation.y(), p.rotation.z(), p.rotation.w()});
      go->AddComponent<engine::BoxCollider>()->size = {p.size.x(), p.size.y(), p.size.z()};
      if (body) go->AddComponent<engine::Rigidbody>()->SetUseGravity(start.gravity);
      objects.push_back(go);
    };
    for (auto& p : Walls()) add(p, false);
    for (auto& p : start.bodies) add(p, true);
  }
  ~EngineScene() {
    for (auto& go : objects) engine::DestroyImmediate(go);
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::Physics::Simulate(kStep);
  }
};

// 100 steps from the start, interleaved with raw Bullet; the median's share of 10 drawn frames.
double TimeSettle(benchmark::State& state, Start (*start)()) {
  engine::Application::ResetForTests();
  btAlignedAllocSetCustom(CountedAlloc, CountedFree);
  bench::Interleaved timing;
  for (auto _ : state) {
    auto raw = std::make_unique<RawScene>(start());
    auto scene = std::make_unique<EngineScene>(start());
    timing.Round([&] { raw->Steps(kSteps); }, [&] { EngineScene::Steps(kSteps); });
    state.PauseTiming();
    scene.reset();
    raw.reset();
    state.ResumeTiming();
  }
  timing.Report(state, "raw_bullet", 10 * bench::kDrawnFrameSeconds);
  return timing.MedianSeconds() / (10 * bench::kDrawnFrameSeconds);
}

void BM_GameSettleTwoHundredItems(benchmark::State& state) {
  double share = TimeSettle(state, &GameSettle);
  bench::PrintGoal("100 steps of 200 stacked items pushed apart, gravity off, share of 10 drawn frames", share, "",
                   kGoalShare);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_GameSettleTwoHundredItems)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(7));

void BM_FallingTwoHundredBoxes(benchmark::State& state) {
  double share = TimeSettle(state, &Falling);
  std::printf("for scale: 100 steps of 200 boxes falling into the tray, share of 10 drawn frames: %.3f\n", share);

  // Once the pile lies still (settled and asleep, or nearly), a step should not allocate.
  double perStep = 0, rawPerStep = 0;
  {
    EngineScene scene(Falling());
    EngineScene::Steps(600);
    perStep = static_cast<double>(bench::AllocationsOf([] { EngineScene::Steps(100); })) / 100;
    RawScene raw(Falling());
    raw.Steps(600);
    rawPerStep = static_cast<double>(bench::AllocationsOf([&] { raw.Steps(100); })) / 100;
  }
  state.counters["allocs_per_step"] = perStep;
  state.counters["raw_allocs_per_step"] = rawPerStep;
  bench::PrintGoal("heap allocations per step of the lying pile, engine over raw Bullet", perStep - rawPerStep, "",
                   0.5);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_FallingTwoHundredBoxes)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(7));

}  // namespace

BENCHMARK_MAIN();
