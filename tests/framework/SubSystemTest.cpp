// Sub-system manager passes, the single-instance bases and the profiler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/core/Manager.h"
#include "framework/core/ProfilerSystem.h"
#include "framework/core/SubSystemManager.h"
#include "support/EngineTest.h"

using namespace Framework;

namespace {

// Records each callback as a line in one shared list, so that the order of the manager's passes
// can be compared as plain text. The list outlives a single test, which is why the fixture empties
// it in SetUp and PassOrder clears it between phases. The other tests use the same fixture for
// looking up single instances, measuring the frame rate and dropping delays at an engine reset.
std::vector<std::string> calls;

// The letter prefixes the recorded lines and makes every instantiation a type of its own, with its
// own GlobalSystem base. That lets several of them sit in one manager.
template <char Id>
class Member : public GlobalSystem<Member<Id>>, public IInitable, public IStart, public IUpdatable {
 public:
  void Init() override { calls.push_back(std::string(1, Id) + ".Init"); }
  void Release() override { calls.push_back(std::string(1, Id) + ".Release"); }
  void Start() override { calls.push_back(std::string(1, Id) + ".Start"); }
  // Declaring this overload hides the Update overloads inherited from SubSystem, and the using
  // line after it makes them visible again.
  void Update(float) override { calls.push_back(std::string(1, Id) + ".Update"); }
  using SubSystem::Update;
};

// It records nothing but updates, so it shows that a system without the start interface still
// takes its turn in the update pass between "a" and "c".
class UpdateOnly : public SubSystem, public IUpdatable {
 public:
  void Update(float) override { calls.push_back("u.Update"); }
  using SubSystem::Update;
};

class Pauser : public SubSystem, public IOnApplicationPause {
 public:
  void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
};

class SubSystemTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calls.clear();
  }
};

TEST_F(SubSystemTest, PassOrder) {
  SubSystemManager m;
  EXPECT_FALSE(m.AddSubSystem<Member<'x'>>());  // no group yet
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(m.AddGroup("A"));
  EXPECT_FALSE(m.AddGroup("A"));
  m.AddSubSystem<Member<'a'>>();
  m.AddSubSystem<UpdateOnly>();
  m.AddSubSystem<Member<'c'>>();
  m.AddSubSystem<Pauser>("B");  // unknown group: made
  m.AddSubSystem<Member<'b'>>();
  // Init runs as each system is added, so the order is that of the AddSubSystem calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Init", "c.Init", "b.Init"}));
  calls.clear();
  m.Start();
  m.Update(0.1f);
  m.OnApplicationPause(true);
  m.Release();
  // Start and update follow the order of adding, but release runs backwards, so a system goes
  // before those added ahead of it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "c.Start", "b.Start", "a.Update", "u.Update", "c.Update",
                                             "b.Update", "pause", "b.Release", "c.Release", "a.Release"}));
  calls.clear();
  // Release leaves no system behind, so this pass records nothing and the group name can be used
  // again.
  m.Update(0.1f);
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(m.AddGroup("A"));  // empty again
}

TEST_F(SubSystemTest, GlobalInstanceIsTheAddedOne) {
  // This instance exists before any manager has the system. Adding the system puts another in its
  // place, so a pointer fetched earlier must be fetched again.
  auto* bare = Member<'g'>::Instance();
  SubSystemManager m;
  m.AddGroup("G");
  m.AddSubSystem<Member<'g'>>();
  EXPECT_NE(Member<'g'>::Instance(), bare);
}

TEST_F(SubSystemTest, ProfilerReportsSixtyAfterTheSixtyFirstFrame) {
  ProfilerSystem p;
  // Sixty steps of 1/60 s come to about one second, yet the rate still reads 0 until one more
  // update arrives.
  for (int i = 0; i < 60; ++i) p.Update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(p.FPS(), 0.0f);
  p.Update(1.0f / 60.0f);
  EXPECT_NEAR(p.FPS(), 60.0f, 0.01f);
}

class Boss : public Manager<Boss> {
 public:
  int inits = 0;
  // The count tells a created instance, which is initialised once by the lookup, from a placed
  // one, which the lookup leaves at 0.
  void InitImmediately() override { ++inits; }
};

TEST_F(SubSystemTest, ManagerFindsOrCreatesAKeptObject) {
  Boss* boss = Boss::Instance();
  EXPECT_EQ(boss->inits, 1);
  EXPECT_EQ(boss->gameObject()->name, "(anonymous namespace).Boss (Singleton)");
  engine::SceneManager::RegisterScene("Other", [] {});
  engine::SceneManager::LoadScene("Other");
  EXPECT_EQ(Boss::Instance(), boss);

  // The boss made above outlives scene loads, so it has to be dropped here before a placed one can
  // become the instance.
  engine::Application::ResetForTests();
  auto go = engine::GameObject::Create("placed");
  auto placed = go->AddComponent<Boss>();
  EXPECT_EQ(Boss::Instance(), placed.get());
  EXPECT_EQ(placed->inits, 0);
}

// Placed instances are known without a scene search: an inactive or destroyed one does not
// count, and of two live ones the first in the scene wins.
TEST_F(SubSystemTest, ManagerPicksOnlyALivePlacedInstance) {
  auto hidden = engine::GameObject::Create("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Boss>();
  auto second = engine::GameObject::Create("second");
  auto first = engine::GameObject::Create("first");
  auto late = second->AddComponent<Boss>();
  auto early = first->AddComponent<Boss>();
  // This object was created second and got its component last. Moving it to the front makes scene
  // order differ from creation order, so the check shows which one decides.
  first->transform()->SetAsFirstSibling();
  EXPECT_EQ(Boss::Instance(), early.get());

  engine::DestroyImmediate(first);
  EXPECT_EQ(Boss::Instance(), late.get());
  engine::DestroyImmediate(second);
  // With both live ones destroyed only the inactive one is left, and the lookup creates a new
  // object instead of returning it.
  Boss* made = Boss::Instance();
  EXPECT_EQ(made->inits, 1);
  EXPECT_EQ(made->gameObject()->name, "(anonymous namespace).Boss (Singleton)");
}

// A delay still waiting at a test reset never completes in the next test, and keeps nothing alive; a hook
// of the process itself outlives the reset.
TEST_F(SubSystemTest, ADelayStillWaitingAtATestResetNeverCompletesAfterIt) {
  std::vector<int> done;
  std::weak_ptr<SubSystem> held;
  {
    // The test's only strong reference ends with this block, so from then on nothing but the
    // waiting delays could keep the system alive.
    auto sub = std::make_shared<UpdateOnly>();
    held = sub;
    sub->DelayCareDestory(100, [&](bool) { done.push_back(100); });
    sub->DelayCareDestory(1000, [&](bool) { done.push_back(1000); });
  }
  RunSeconds(0.5f);
  EXPECT_EQ(done, std::vector<int>{100});
  int resident = 0;
  auto token = engine::Application::AddLoopHook(engine::LoopPhase::AfterUpdate, [&] { ++resident; });
  engine::Application::ResetForTests();
  // Two seconds is well past the 1000 ms delay, so it would have fired by now had it survived the
  // reset.
  RunSeconds(2.0f);
  // The hook captures a local variable by reference, so it must be removed before the test
  // returns.
  engine::Application::RemoveLoopHook(engine::LoopPhase::AfterUpdate, token);
  EXPECT_EQ(done, std::vector<int>{100});
  EXPECT_TRUE(held.expired());
  EXPECT_GT(resident, 0);
}

}  // namespace
