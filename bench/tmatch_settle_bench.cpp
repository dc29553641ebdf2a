// The triple-match level's settle with the game's own code: the largest shipped layout's items created in
// the level stage and given their 100 steps of 0.016 s, beside raw Bullet stepping the same boxes from the
// same places, interleaved; a hash of every pose after 300 steps (two builds that settle alike print the
// same); one tap's screen ray cast against the pile as a share of a drawn frame; and the frames of that
// level's start, from entering it until it takes taps, each as a share of the 33 ms logic frame (goal: none
// over a third), with the heap allocations of the worst, its main-thread processor time beside its wall time, and
// the named scopes that ran in it.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchTiming.h"
#include "CountingAllocator.h"
#include "config/tables/TMatchConfigManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchPrepareState.h"
#include "triplematch/level/TMatchStateSystem.h"
#include "triplematch/TMatchSystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"

namespace {

// One settle is 100 steps of 0.016 s, or 1.6 s of simulated time. The raw side and the engine side
// both take these two constants, so the work they are compared on stays equal. The hash run shares
// only the step length and counts its own 300 steps.
constexpr int kSteps = 100;
constexpr float kStep = 0.016f;

// All that passes from the engine's world to the raw one: a world-space centre, half extents and a
// rotation in Bullet's own types. Mass, damping and collision groups are not carried, so RawScene
// sets them itself.
struct Box {
  btVector3 position, half;
  btQuaternion rotation;
};

// The largest layout's spawn list.
TMatch::TMatchLayoutResult Largest(int32_t& layoutId) {
  const auto& layouts = Quenlow::Config::TMatch::TMatchConfigManager::Instance()->LayoutList();
  size_t best = 0;
  // Starting at -1 lets even a layout without items win the first comparison, and the strict >
  // keeps the earliest of equals: counts of 60, 90 and 90 pick index 1.
  int32_t bestCount = -1;
  for (size_t i = 0; i < layouts.size(); ++i) {
    int32_t n = 0;
    for (auto& [id, cnt] : TMatch::TMatchPrepareState::BuildLayoutResult(layouts[i])) n += cnt;
    if (n > bestCount) bestCount = n, best = i;
  }
  // The id goes out beside the spawn list for the printed lines, and BM_LevelStartFrames uses it
  // alone to find the layout's config again.
  layoutId = layouts[best].Id;
  return TMatch::TMatchPrepareState::BuildLayoutResult(layouts[best]);
}

// The level stage with the pile created; gravity off as the create state settles it.
struct GameLevel {
  std::shared_ptr<TMatchEnvSystem> env = std::make_shared<TMatchEnvSystem>();
  std::shared_ptr<TMatchItemSystem> items = std::make_shared<TMatchItemSystem>();
  explicit GameLevel(const TMatch::TMatchLayoutResult& pile) {
    // Seeded before anything is created, so whatever the stage and the items draw from
    // engine::Random is the same for each GameLevel. Otherwise a pose that depends on a draw would
    // change between runs, and the pose hashes of two builds could not be compared.
    engine::Random::InitState(5);
    env->Init();
    env->ToGlobal();
    items->ToGlobal();
    for (auto& [id, cnt] : pile)
      for (int k = 0; k < cnt; ++k) items->Create(id);
    for (auto& item : items->Items()) item->DisbaleGravity();
    // From here the pile should move only through explicit Physics::Simulate calls, so the step
    // counts are exact. The switch is global and the destructor turns it back on, so two
    // GameLevels must not be alive at once.
    engine::Physics::SetAutoSimulation(false);
  }
  // Takes things down in the reverse of the constructor's order: the items go before the stage
  // they lie in, and automatic stepping returns only once both are released.
  ~GameLevel() {
    items->Release();
    env->Release();
    engine::Physics::SetAutoSimulation(true);
  }
  // Every static and item box as the physics world holds them now.
  std::vector<Box> Statics() const {
    std::vector<Box> out;
    for (auto& c : env->sceneInstant->GetComponentsInChildren<engine::BoxCollider>()) out.push_back(Of(*c));
    return out;
  }
  // One box per item, in the order of Items(). Each item's object has to carry a BoxCollider, as
  // the pointer is used without a test.
  std::vector<Box> Bodies() const {
    std::vector<Box> out;
    for (auto& item : items->Items()) out.push_back(Of(*item->Obj()->GetComponent<engine::BoxCollider>()));
    return out;
  }
  static Box Of(const engine::BoxCollider& c) {
    auto* t = c.transform();
    // A Bullet box is centred on its body, so the collider's offset is folded into the position,
    // turned into world axes first. With the object at (1, 0, 0) turned 90 degrees about z, an
    // offset of (0, 1, 0) becomes (-1, 0, 0) and the centre lands at (0, 0, 0).
    engine::Vector3 centre = t->position() + t->rotation() * c.ScaledCenter();
    engine::Vector3 h = c.ScaledHalfExtents();
    engine::Quaternion q = t->rotation();
    return {{centre.x, centre.y, centre.z}, {h.x, h.y, h.z}, btQuaternion(q.x, q.y, q.z, q.w)};
  }
};

// The member order matters: the world points at the four members declared before it, so it must be
// destroyed before them. Bullet does not own shapes or objects, so the two vectors do.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  RawScene(const std::vector<Box>& statics, const std::vector<Box>& bodies) {
    // Set before any body is added, because addRigidBody copies the world's gravity into the body.
    // Zero matches the pile, whose items have theirs turned off.
    world.setGravity(btVector3(0, 0, 0));
    world.getSolverInfo().m_numIterations = 6;
    for (auto& b : statics) {
      shapes.push_back(std::make_unique<btBoxShape>(b.half));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setWorldTransform(btTransform(b.rotation, b.position));
      // Statics sit in the static group and collide with every group but their own, so the fixed
      // boxes that touch each other cost no pair tests.
      world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      objects.push_back(std::move(o));
    }
    for (auto& b : bodies) {
      shapes.push_back(std::make_unique<btBoxShape>(b.half));
      btVector3 inertia;
      // The inertia is worked out for a mass of 1 and has to go with the same mass in the
      // construction info below.
      shapes.back()->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(btTransform(b.rotation, b.position));
      // No linear damping, and an angular damping of about 0.0488. Bullet multiplies the spin by
      // (1 - damping)^dt each step, which here is exp(-0.05 dt), so a freely spinning body keeps
      // about 92 % of its spin over the 1.6 s settle.
      body->setDamping(0, 1 - std::exp(-0.05f));
      world.addRigidBody(body.get());
      objects.push_back(std::move(body));
    }
  }
  // Member destruction would free the objects while the world still lists them, and the world's
  // own destructor walks that list, so they are taken out first.
  ~RawScene() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

// The reset runs first so that it cannot undo the two settings after it. The screen size fixes the
// pixel space in which the tap benchmark projects its points and casts its rays.
void Setup() {
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  engine::Camera::SetScreenSize(1080, 1920);
}

void BM_SettleLargestLayout(benchmark::State& state) {
  Setup();
  int32_t layoutId = 0;
  auto pile = Largest(layoutId);
  bench::Interleaved timing;
  size_t bodies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<GameLevel>(pile);
    // Built after the level and before either side has stepped, because it copies the boxes from
    // where the level's colliders are now.
    auto raw = std::make_unique<RawScene>(level->Statics(), level->Bodies());
    bodies = level->items->Items().size();
    state.ResumeTiming();
    // With zero as the most substeps, Bullet takes exactly one step of the given length and keeps
    // no left-over time, so each call matches one Simulate call.
    timing.Round([&] { for (int i = 0; i < kSteps; ++i) raw->world.stepSimulation(kStep, 0, kStep); },
                 [&] { for (int i = 0; i < kSteps; ++i) engine::Physics::Simulate(kStep); });
    state.PauseTiming();
    raw.reset();
    level.reset();
    state.ResumeTiming();
  }
  // The time is set against ten drawn frames, here and in the printed percentage: a median of 16.7
  // ms would print as 10 %.
  timing.Report(state, "raw_bullet", 10 * bench::kDrawnFrameSeconds);
  std::printf("layout %d, %zu bodies: settle over raw Bullet min %.2f median %.2f; median %.2f ms, %.1f %% of 10 frames\n",
              layoutId, bodies, timing.MinRatio(), timing.MedianRatio(), timing.MedianSeconds() * 1e3,
              100 * timing.MedianSeconds() / (10 * bench::kDrawnFrameSeconds));
  engine::Application::ResetForTests();
}
BENCHMARK(BM_SettleLargestLayout)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(9));

// Every item's pose after 300 steps as one hash: two builds print the same hash when they settle the pile bit
// for bit the same.
void BM_PoseHashAfter300Steps(benchmark::State& state) {
  Setup();
  int32_t layoutId = 0;
  auto pile = Largest(layoutId);
  uint64_t hash = 1469598103934665603ull;
  for (auto _ : state) {
    GameLevel level(pile);
    // The GameLevel constructor turned gravity off, so this run turns it on again and its pile
    // falls, unlike the one in the settle benchmark.
    for (auto& item : level.items->Items()) item->EnableGravity();
    for (int i = 0; i < 300; ++i) engine::Physics::Simulate(kStep);
    for (auto& item : level.items->Items()) {
      auto* t = item->Obj()->transform();
      const engine::Vector3 p = t->position();
      const engine::Quaternion q = t->rotation();
      const float f[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
      const auto* b = reinterpret_cast<const unsigned char*>(f);
      // Works on the raw bytes of the seven floats, 28 per item, so the smallest difference in one
      // bit shows, and even 0.0 and -0.0 hash apart. The order of the items counts too.
      for (size_t i = 0; i < sizeof f; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    }
  }
  std::printf("layout %d: every pose after 300 steps hashes to %016llx\n", layoutId,
              static_cast<unsigned long long>(hash));
  engine::Application::ResetForTests();
}
BENCHMARK(BM_PoseHashAfter300Steps)->Iterations(bench::Rounds(1));

void BM_TapRayCast(benchmark::State& state) {
  Setup();
  int32_t layoutId = 0;
  GameLevel level(Largest(layoutId));
  for (int i = 0; i < kSteps; ++i) engine::Physics::Simulate(kStep);
  auto* cam = level.env->tMatchCamera.get();
  std::vector<engine::Vector3> points;
  // Projected once after the settle. Nothing steps the physics in the timed loop, so the points
  // stay on the items.
  for (auto& item : level.items->Items()) points.push_back(cam->WorldToScreenPoint(item->Obj()->transform()->position()));
  bench::Interleaved timing;
  size_t next = 0;
  for (auto _ : state) {
    timing.Sample([&] {
      engine::RaycastHit hit;
      // The index wraps, so the samples go round the whole pile instead of timing one ray: with 90
      // points, sample 90 aims at point 0 again.
      auto ray = cam->ScreenPointToRay(points[next++ % points.size()]);
      bool found = engine::Physics::Raycast(ray, hit, 100.0f, TMatchBaseItem::kItemLayerMask);
      benchmark::DoNotOptimize(found);
      benchmark::DoNotOptimize(level.items->FindItem(hit.rigidbody()));
    });
  }
  timing.Report(state, "", bench::kDrawnFrameSeconds);
  std::printf("one tap's ray cast and item lookup over %zu items: min %.2f us median %.2f us, %.4f %% of a 16.7 ms frame\n",
              points.size(), timing.MinSeconds() * 1e6, timing.MedianSeconds() * 1e6,
              100 * timing.MedianSeconds() / bench::kDrawnFrameSeconds);
}
BENCHMARK(BM_TapRayCast)->Iterations(bench::Rounds(2000));

// The largest layout's level entered as the game does, frame by frame until Play: the worst frame's share of
// the 33 ms logic frame, over several starts.
void BM_LevelStartFrames(benchmark::State& state) {
  Setup();
  QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  int32_t layoutId = 0;
  Largest(layoutId);
  std::shared_ptr<Quenlow::Config::TMatch::Layout> layout;
  for (const auto& l : Quenlow::Config::TMatch::TMatchConfigManager::Instance()->LayoutList())
    if (l.Id == layoutId) layout = std::make_shared<Quenlow::Config::TMatch::Layout>(l);
  constexpr float kDt = 1.0f / 60.0f;
  bench::Interleaved worst, worstCpu;
  std::vector<double> worstAllocs;
  int frames = 0;
  // The worst frame of the last start: its number and its largest named scopes.
  int worstFrame = 0;
  std::vector<engine::FrameProfile::Entry> worstParts;
  engine::FrameProfile::SetEnabled(true);
  for (auto _ : state) {
    engine::Random::InitState(7);
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = 40;
    param->layoutCfg = layout;
    auto host = std::make_unique<TMatchSystem>();
    double longest = 0, longestCpu = 0;
    uint64_t allocs = 0;
    // There may be no current state yet, so the pointer is tested before its type is asked for.
    auto playing = [] {
      auto* s = TMatch::TMatchStateSystem::Instance()->curState();
      return s && s->Type() == TMatch::TMatchStateType::Play;
    };
    frames = 0;
    // Runs one piece of work as a frame. NextFrame comes first so that the scopes read afterwards
    // belong to this work alone, and the processor clock is read outside the wall-clock span so
    // that reading it adds nothing to the span.
    auto frame = [&](auto&& work) {
      uint64_t n = 0;
      engine::FrameProfile::NextFrame();
      const double cpu = engine::FrameProfile::ThreadSeconds();
      double t = bench::SecondsOf([&] { n = bench::AllocationsOf(work); });
      const double cpuSpent = engine::FrameProfile::ThreadSeconds() - cpu;
      // Allocations, frame number and scopes all follow the frame with the longest wall time. The
      // entries are copied because the next frame starts them anew.
      if (t > longest) {
        longest = t, allocs = n, worstFrame = frames;
        const auto entries = engine::FrameProfile::Entries();
        worstParts.assign(entries.begin(), entries.end());
      }
      // Kept apart from the wall time, so the two maxima may come from different frames.
      longestCpu = std::max(longestCpu, cpuSpent);
      ++frames;
    };
    frame([&] { host->Enter(param); });
    // Gives up after 300 ticks, 5 s of game time, so a level that never reaches Play cannot hang
    // the run.
    for (int i = 0; i < 300 && !playing(); ++i)
      frame([&] {
        engine::Application::Tick(kDt);
        host->Update(kDt);
        host->LateUpdate(kDt);
      });
    if (!playing()) state.SkipWithError("the level never reached play");
    // One value per start goes in, so the median printed later is that of the starts' worst
    // frames, not of all frames.
    worst.Add(longest);
    worstCpu.Add(longestCpu);
    worstAllocs.push_back(static_cast<double>(allocs));
    state.PauseTiming();
    host->Exit();
    host.reset();
    for (int i = 0; i < 3; ++i) engine::Application::Tick(kDt);
    state.ResumeTiming();
  }
  const double share = worst.MedianSeconds() / bench::kLogicFrameSeconds;
  state.counters["frames_to_play"] = frames;
  state.counters["worst_frame_share_median"] = share;
  state.counters["worst_frame_share_min"] = worst.MinSeconds() / bench::kLogicFrameSeconds;
  state.counters["worst_frame_allocations_median"] = bench::Interleaved::Median(worstAllocs);
  std::printf("level start of layout %d, %d frames to play: worst frame min %.2f ms median %.2f ms, share of 33 ms "
              "min %.3f median %.3f; its allocations (median) %.0f\n",
              layoutId, frames, worst.MinSeconds() * 1e3, worst.MedianSeconds() * 1e3,
              worst.MinSeconds() / bench::kLogicFrameSeconds, share, bench::Interleaved::Median(worstAllocs));
  std::printf("  its main-thread processor time: worst frame min %.2f ms median %.2f ms, share min %.3f median %.3f\n",
              worstCpu.MinSeconds() * 1e3, worstCpu.MedianSeconds() * 1e3,
              worstCpu.MinSeconds() / bench::kLogicFrameSeconds, worstCpu.MedianSeconds() / bench::kLogicFrameSeconds);
  // Largest first. Of the top eight, those with a count of zero are left out, so fewer may print.
  std::sort(worstParts.begin(), worstParts.end(), [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
  std::string parts;
  for (size_t i = 0; i < worstParts.size() && i < 8; ++i)
    if (worstParts[i].count > 0) parts += fmt::format(" \"{}\"={:.3f}", worstParts[i].name, worstParts[i].seconds * 1e3);
  std::printf("  the last start's worst frame (%d of %d; frame 0 is the entry):%s\n", worstFrame, frames, parts.c_str());
  bench::PrintGoal("worst frame of a triple-match level start, share of the 33 ms logic frame", share, "", 1.0 / 3);
  engine::FrameProfile::SetEnabled(false);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_LevelStartFrames)->Unit(benchmark::kMillisecond)->Iterations(bench::Rounds(7));

}  // namespace

BENCHMARK_MAIN();
