// Ray casts and overlap queries among 30, 3,000 and 10,000 static boxes, each round timed against raw
// Bullet on the same boxes, interleaved: a picking ray straight down against rayTest with the closest-hit
// callback, and a small sphere overlap against contactTest (goal: within 2x of raw Bullet at every size).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr int kQueries = 1000;  // per round, at points spread over the boxes
constexpr float kBox = 0.5f;
constexpr double kGoalRatio = 2.0;

// Boxes of 0.5 on a square grid of spacing 1, in layers of at most 50 x 50.
struct Layout {
  std::vector<btVector3> centres;
  int side = 1;
  explicit Layout(int count) {
    // Rounding the root up fits the boxes in one layer until the cap of 50 applies: 30 gives side
    // 6 and a single layer whose sixth row stays empty, 3,000 gives side 50 and a second layer of
    // 500, 10,000 gives four full layers.
    side = std::min(50, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    for (int i = 0; i < count; ++i) {
      int perLayer = side * side;
      // x runs fastest, then z, then the layer: with side 50, box 2551 lands at (1, 1, 1).
      centres.emplace_back(static_cast<float>(i % side), static_cast<float>(i / perLayer),
                           static_cast<float>((i % perLayer) / side));
    }
  }
  // The query points: over boxes and the gaps between them, the same in both worlds.
  std::vector<btVector3> Points() const {
    std::vector<btVector3> points;
    uint32_t seed = 777;
    for (int i = 0; i < kQueries; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The seed's top 24 bits fit a float exactly, so the quotient runs from 0 to just under 1
      // before it is spread over the side. The multiplication above relies on unsigned overflow
      // wrapping.
      float x = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * static_cast<float>(side);
      seed = seed * 1664525u + 1013904223u;
      float z = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * static_cast<float>(side);
      // Shifting by half a spacing puts each box in the middle of a 1 x 1 cell, of which it covers
      // a quarter seen from above. y = 0 is the centre height of the lowest layer.
      points.emplace_back(x - 0.5f, 0, z - 0.5f);
    }
    return points;
  }
};

// Members are built in this order and destroyed in reverse: world keeps pointers to config,
// dispatcher and broadphase, so they must stand before it. One shape serves all the objects, which
// this struct owns because a Bullet world does not.
struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape shape{btVector3(kBox / 2, kBox / 2, kBox / 2)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  explicit RawWorld(const Layout& layout) {
    world.setForceUpdateAllAabbs(false);  // as the engine's world: what stands still keeps its bounds
    for (const btVector3& c : layout.centres) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&shape);
      // Adding an object takes its bounds from the transform, and with forced updates off a
      // sleeping object's bounds are not refreshed later, so it is placed before it is added.
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      o->forceActivationState(ISLAND_SLEEPING);
      // The mask leaves out the static group, so the boxes form no pairs with one another, while
      // the default filters of the ray and contact callbacks still match them.
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      objects.push_back(std::move(o));
    }
    for (int i = 0; i < 10; ++i) world.performDiscreteCollisionDetection();  // as the engine's steps
  }
  ~RawWorld() {
    // The objects are freed before the world, whose destructor would otherwise still visit them.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  int Rays(const std::vector<btVector3>& points) {
    int hits = 0;
    for (const btVector3& p : points) {
      btVector3 from = p + btVector3(0, 30, 0), to = p + btVector3(0, -70, 0);  // 100 long, straight down
      // Each ray needs a new callback: it keeps the closest fraction found so far, and an old hit
      // would cut the next ray short.
      btCollisionWorld::ClosestRayResultCallback result(from, to);
      world.rayTest(from, to, result);
      hits += result.hasHit();
    }
    return hits;
  }
  // A sphere of 0.6 at y = 0 reaches the lowest layer only, as the next one's underside is at
  // 0.75. Centred on a box it finds that box alone, the neighbours' faces being 0.75 away; midway
  // between four boxes it finds all four, their edges about 0.35 away.
  int Overlaps(const std::vector<btVector3>& points) {
    struct Collect : btCollisionWorld::ContactResultCallback {
      std::vector<const btCollisionObject*> found;
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                               const btCollisionObjectWrapper* w1, int, int) override {
        // The probe may come as either object of the pair, so the other one is recorded. A
        // positive distance is a gap, not an overlap. Entries are contact points, with no check
        // for an object listed twice.
        if (cp.getDistance() <= 0) found.push_back(w1->getCollisionObject() == probe ? w0->getCollisionObject()
                                                                                      : w1->getCollisionObject());
        return 0;
      }
      const btCollisionObject* probe = nullptr;
    };
    int found = 0;
    btSphereShape sphere(0.6f);
    for (const btVector3& p : points) {
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
      Collect collect;
      collect.probe = &probe;
      world.contactTest(&probe, collect);
      found += static_cast<int>(collect.found.size());
    }
    return found;
  }
};

// The queries are static because they go through the global Physics; an instance still has to be
// alive around them, since its destructor takes the boxes out of the scene.
struct EngineWorld {
  std::vector<engine::Ref<engine::GameObject>> objects;
  explicit EngineWorld(const Layout& layout) {
    engine::Physics::SetAutoSimulation(false);
    for (const btVector3& c : layout.centres) {
      auto go = engine::GameObject::Create("Item");
      go->transform()->SetPosition({c.x(), c.y(), c.z()});
      go->AddComponent<engine::BoxCollider>()->size = {kBox, kBox, kBox};
      objects.push_back(go);
    }
    for (int i = 0; i < 10; ++i) engine::Physics::Simulate(0.016f);
  }
  ~EngineWorld() {
    for (auto& go : objects) engine::DestroyImmediate(go);
  }
  static int Rays(const std::vector<btVector3>& points) {
    int hits = 0;
    engine::RaycastHit hit;
    for (const btVector3& p : points)
      hits += engine::Physics::Raycast(engine::Ray({p.x(), p.y() + 30, p.z()}, engine::Vector3::down()), hit, 100);
    return hits;
  }
  static int Overlaps(const std::vector<btVector3>& points) {
    int found = 0;
    for (const btVector3& p : points)
      found += static_cast<int>(engine::Physics::OverlapSphere({p.x(), p.y(), p.z()}, 0.6f).size());
    return found;
  }
};

template <bool kRays>
void BM_Query(benchmark::State& state) {
  engine::Application::ResetForTests();
  const int count = static_cast<int>(state.range(0));
  Layout layout(count);
  auto points = layout.Points();
  {
    // The enclosing block ends the life of both worlds, the engine's first, before the reset at
    // the end of the function.
    RawWorld raw(layout);
    EngineWorld scene(layout);
    // This untimed pass gets the counts for the report and runs both query paths once before
    // timing starts. The counts are only shown side by side; a difference does not fail the run.
    int rawFound = kRays ? raw.Rays(points) : raw.Overlaps(points);
    int found = kRays ? EngineWorld::Rays(points) : EngineWorld::Overlaps(points);
    // Raw Bullet's boxes are rounded by their margin at the corners, so a ray may count a hit less there.
    state.counters["found"] = found;
    state.counters["raw_found"] = rawFound;
    bench::Interleaved timing;
    int sink = 0;
    for (auto _ : state) {
      if (kRays)
        timing.Round([&] { sink += raw.Rays(points); }, [&] { sink += EngineWorld::Rays(points); });
      else
        timing.Round([&] { sink += raw.Overlaps(points); }, [&] { sink += EngineWorld::Overlaps(points); });
    }
    benchmark::DoNotOptimize(sink);
    timing.Report(state, "raw_bullet", bench::kDrawnFrameSeconds);
    char what[96];
    // The 1000 in the text is written out, so it has to change together with kQueries.
    std::snprintf(what, sizeof what, "%s among %d colliders, median engine over raw Bullet",
                  kRays ? "1000 ray casts" : "1000 sphere overlaps", count);
    bench::PrintGoal(what, timing.MedianRatio(), "x", kGoalRatio);
    std::printf("     min ratio %.3f\n", timing.MinRatio());
  }
  engine::Application::ResetForTests();
}
BENCHMARK_TEMPLATE(BM_Query, true)->Name("BM_RayCast")->Arg(30)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(15));
BENCHMARK_TEMPLATE(BM_Query, false)->Name("BM_OverlapSphere")->Arg(30)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(15));

}  // namespace

BENCHMARK_MAIN();
