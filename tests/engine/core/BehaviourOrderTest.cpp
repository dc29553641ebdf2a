// The update order under churn: execution order then creation order through creates and destroys
// anywhere in the order, and passes and walks whose callbacks create and destroy behaviours.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

std::vector<int> updates;
std::vector<int> paused;

class Tagged : public Behaviour {
 public:
  int id = -1;
  std::function<void()> onUpdate, onPause;
  void Update() override {
    updates.push_back(id);
    if (onUpdate) onUpdate();
  }
  void OnApplicationPause(bool) override {
    paused.push_back(id);
    if (onPause) onPause();
  }
};
class TaggedEarly : public Tagged {};
class TaggedLate : public Tagged {};
class TaggedFresh : public Tagged {};  // an execution order no other behaviour has
ENGINE_EXECUTION_ORDER(TaggedEarly, -5);
ENGINE_EXECUTION_ORDER(TaggedLate, 7);
ENGINE_EXECUTION_ORDER(TaggedFresh, 4242);

struct Made {
  int id;
  int order;
  Ref<GameObject> go;
};

class BehaviourOrderTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    updates.clear();
    paused.clear();
  }

  Ref<Tagged> Make(int order) {
    auto go = GameObject::Create("b" + std::to_string(nextId));
    Ref<Tagged> t;
    switch (order) {
      case -5: t = go->AddComponent<TaggedEarly>(); break;
      case 7: t = go->AddComponent<TaggedLate>(); break;
      case 4242: t = go->AddComponent<TaggedFresh>(); break;
      default: t = go->AddComponent<Tagged>(); break;
    }
    t->id = nextId;
    made.push_back({nextId++, order, go});
    return t;
  }
  // The ids of the live behaviours in the order they must update.
  std::vector<int> Expected() const {
    std::vector<Made> live;
    for (auto& m : made)
      if (m.go) live.push_back(m);
    std::stable_sort(live.begin(), live.end(), [](auto& a, auto& b) { return a.order < b.order; });
    std::vector<int> ids;
    for (auto& m : live) ids.push_back(m.id);
    return ids;
  }
  std::vector<int> Frame() {
    updates.clear();
    RunFrames(1);
    return updates;
  }

  int nextId = 0;
  std::vector<Made> made;
};

// Rounds of creates and destroys at random places (the front, the end, the middle; at once and at the
// frame's end), enough to leave and squeeze many holes; every frame updates the live ones in order.
TEST_F(BehaviourOrderTest, ChurnKeepsExecutionThenCreationOrder) {
  std::mt19937 rng(7);
  const int orders[] = {-5, 0, 0, 7};
  for (int i = 0; i < 300; ++i) Make(orders[rng() % 4]);
  ASSERT_EQ(Frame(), Expected());
  for (int round = 0; round < 40; ++round) {
    std::vector<size_t> live;
    for (size_t i = 0; i < made.size(); ++i)
      if (made[i].go) live.push_back(i);
    const int removals = static_cast<int>(rng() % (round % 5 == 0 ? 200 : 30));
    std::vector<Ref<GameObject>> deferred;
    for (int r = 0; r < removals && !live.empty(); ++r) {
      size_t pick;
      switch (rng() % 3) {
        case 0: pick = 0; break;                // the oldest
        case 1: pick = live.size() - 1; break;  // the newest
        default: pick = rng() % live.size(); break;
      }
      Ref<GameObject> go = made[live[pick]].go;
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
      if (rng() % 2) {
        DestroyImmediate(go);
      } else {
        Destroy(go);
        deferred.push_back(go);
      }
    }
    const int creates = static_cast<int>(rng() % 40);
    for (int c = 0; c < creates; ++c) Make(orders[rng() % 4]);
    // The deferred ones still update in this frame and are gone after it.
    const std::vector<int> expected = Expected();
    ASSERT_EQ(Frame(), expected) << "round " << round;
    for (auto& go : deferred) ASSERT_FALSE(go) << "round " << round;
  }
  ASSERT_EQ(Frame(), Expected());
}

// One behaviour's Update creates and destroys others mid-pass: the destroyed ones that had not run do
// not run, the new ones (their lists' ends, a list made during the pass) wait for the next frame, and
// destroying most of the list around the cursor loses none of the rest.
TEST_F(BehaviourOrderTest, APassSurvivesCreatesAndDestroysFromItsCallbacks) {
  Make(-5);                                           // 0
  for (int i = 0; i < 60; ++i) Make(0);               // 1..60
  Make(7);                                            // 61
  Make(7);                                            // 62
  RunFrames(1);
  Ref<Tagged> actor = made[41].go->GetComponent<Tagged>();  // id 41, in the middle of order 0
  std::vector<int> fresh;
  // Once: a callback must not clear the function it runs in.
  bool done = false;
  actor->onUpdate = [&] {
    if (std::exchange(done, true)) return;
    for (int i = 1; i <= 40; ++i) DestroyImmediate(made[i].go);  // all before it: a squeeze is due
    DestroyImmediate(made[50].go);                               // ahead of it, same list
    DestroyImmediate(made[62].go);                               // ahead of it, a later list
    DestroyImmediate(made[41].go);                               // itself
    for (int order : {-5, 0, 7, 4242}) fresh.push_back(Make(order)->id);
  };
  std::vector<int> expected{0};
  for (int i = 1; i <= 41; ++i) expected.push_back(i);
  for (int i = 42; i <= 60; ++i)
    if (i != 50) expected.push_back(i);
  expected.push_back(61);
  EXPECT_EQ(Frame(), expected);
  EXPECT_EQ(Frame(), (std::vector<int>{0, fresh[0], 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 54, 55, 56, 57, 58,
                                       59, 60, fresh[1], 61, fresh[2], fresh[3]}));
}

// The application notices walk the order in place: ones destroyed during the walk are skipped, ones
// made during it are not visited, and nothing is visited twice.
TEST_F(BehaviourOrderTest, ANoticeWalkSkipsTheDestroyedAndTheNew) {
  for (int i = 0; i < 30; ++i) Make(i % 2 ? 0 : 7);
  Ref<Tagged> actor = Make(0);  // id 30, the end of order 0
  RunFrames(1);
  bool done = false;
  actor->onPause = [&] {
    if (std::exchange(done, true)) return;
    for (int i = 0; i < 30; i += 3) DestroyImmediate(made[i].go);
    Make(0);
    Make(7);
    Make(-5);
  };
  Application::NotifyPause(true);
  std::vector<int> expected;
  for (int i = 1; i < 30; i += 2) expected.push_back(i);  // order 0, all before the actor
  expected.push_back(30);
  for (int i = 0; i < 30; i += 2)  // order 7, less what the actor destroyed
    if (i % 3 != 0) expected.push_back(i);
  EXPECT_EQ(paused, expected);
  paused.clear();
  Application::NotifyPause(false);
  EXPECT_EQ(paused, Expected());
}

}  // namespace

namespace {
std::vector<std::string> calls;
class LateOnly : public Behaviour {
 public:
  void LateUpdate() override { calls.push_back("late"); }
};
class Plain : public Behaviour {};
class UpdateAboveAPlainBase : public Plain {
 public:
  void Update() override { calls.push_back("update"); }
};
}  // namespace

// A behaviour leaves the passes its class does not override and keeps the ones it does, through a
// squeeze of the order and a disable and enable.
TEST_F(BehaviourOrderTest, EachBehaviourRunsExactlyThePassesItOverrides) {
  calls.clear();
  auto late = GameObject::Create("late")->AddComponent<LateOnly>();
  auto update = GameObject::Create("update")->AddComponent<UpdateAboveAPlainBase>();
  std::vector<Ref<GameObject>> churn;
  for (int i = 0; i < 64; ++i) churn.push_back(GameObject::Create("plain" + std::to_string(i)));
  for (auto& go : churn) go->AddComponent<Plain>();
  for (int frame = 0; frame < 3; ++frame) {
    calls.clear();
    Application::Tick(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "late"})) << "frame " << frame;
    if (frame == 0) {
      for (auto& go : churn) DestroyImmediate(go.get());  // enough holes to squeeze
      update->SetEnabled(false);
      update->SetEnabled(true);
    }
  }
}

namespace {
// An execution order of their own, so that every behaviour of it is one of these.
class PlainAlone : public Behaviour {};
class UpdateAlone : public Behaviour {
 public:
  void Update() override { calls.push_back("update"); }
};
class LateAlone : public Behaviour {
 public:
  void LateUpdate() override { calls.push_back("late"); }
};
class PausedAlone : public Behaviour {
 public:
  void OnApplicationPause(bool) override { calls.push_back("pause"); }
};
ENGINE_EXECUTION_ORDER(PlainAlone, 9191);
ENGINE_EXECUTION_ORDER(PausedAlone, 9191);
ENGINE_EXECUTION_ORDER(UpdateAlone, 9191);
ENGINE_EXECUTION_ORDER(LateAlone, 9191);
}  // namespace

// Once every behaviour of an order has left the passes, notices still reach them, and newcomers to that
// order still run their passes, whoever leaves the order afterwards: one that had left them all, the rest
// of them at once (a squeeze too), or a newcomer.
TEST_F(BehaviourOrderTest, AnOrderWhoseBehavioursAllLeftThePassesStillHearsNoticesAndRunsNewcomers) {
  std::vector<Ref<GameObject>> plain;
  for (int i = 0; i < 40; ++i) plain.push_back(GameObject::Create("plain" + std::to_string(i)));
  for (auto& go : plain) go->AddComponent<PlainAlone>();
  plain[0]->AddComponent<PausedAlone>();
  RunFrames(2);
  calls.clear();
  Application::NotifyPause(true);
  Application::NotifyPause(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "pause"}));
  auto updater = GameObject::Create("updater");
  updater->AddComponent<UpdateAlone>();
  auto late = GameObject::Create("late");
  late->AddComponent<LateAlone>();
  const std::vector<std::string> both{"update", "late"};
  auto frame = [] {
    calls.clear();
    Application::Tick(1.0f / 60.0f);
    return calls;
  };
  EXPECT_EQ(frame(), both);
  DestroyImmediate(plain[0].get());
  EXPECT_EQ(frame(), both) << "after one that had left every pass";
  for (size_t i = 1; i < plain.size(); ++i) DestroyImmediate(plain[i].get());
  EXPECT_EQ(frame(), both) << "after the rest";
  DestroyImmediate(late.get());
  GameObject::Create("second updater")->AddComponent<UpdateAlone>();
  EXPECT_EQ(frame(), (std::vector<std::string>{"update", "update"}));
  EXPECT_EQ(frame(), (std::vector<std::string>{"update", "update"}));
}

// The frame after one behaviour is created and another destroyed looks at the passes' members, not at
// every behaviour of their order that left the passes long ago.
TEST_F(BehaviourOrderTest, AFrameAfterAChangeLooksOnlyAtThePassesMembers) {
  constexpr int kIdle = 2000;
  std::vector<Ref<GameObject>> idle;
  for (int i = 0; i < kIdle; ++i) idle.push_back(GameObject::Create("idle"));
  for (auto& go : idle) go->AddComponent<PlainAlone>();
  auto updater = GameObject::Create("updater");
  updater->AddComponent<UpdateAlone>();
  RunFrames(2);
  World& world = World::Get();
  auto visitsOfAFrame = [&] {
    const uint64_t before = world.BehaviourVisits();
    Application::Tick(1.0f / 60.0f);
    return world.BehaviourVisits() - before;
  };
  const uint64_t plain = visitsOfAFrame();
  for (int round = 0; round < 3; ++round) {
    DestroyImmediate(idle[static_cast<size_t>(round) * 7].get());
    GameObject::Create("newcomer")->AddComponent<PlainAlone>();
    EXPECT_LE(visitsOfAFrame(), plain + 3) << "round " << round;
  }
  EXPECT_LT(plain, 100u);
}
