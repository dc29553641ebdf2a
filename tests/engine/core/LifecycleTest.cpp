// Behaviour lifecycle order, references, execution order, activation and failure containment.
#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records every lifecycle callback as a line of text such as "a.Update" in one shared list, and
// checks the order of those lines after frames, activations, reparenting and destroys. Recorder
// writes the lines, Make creates a recorder whose name is set before its first callback, and
// NextFrameUpdates reduces a frame to the names that updated. The list is global and outlives a
// test, so SetUp empties it, and tests clear it again before the part they measure. Other tests
// compare the kept hierarchy state, scene roots, lookups and frame times directly.
std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  // Read when a callback runs, so a callback that fires before the id is set is recorded under
  // "?".
  std::string id = "?";
  bool throwInUpdate = false;
  void Awake() override { calls.push_back(id + ".Awake"); }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void Update() override {
    calls.push_back(id + ".Update");
    // Thrown after the call is recorded, so a failing update still shows in the list.
    if (throwInUpdate) throw std::runtime_error("boom in " + id);
  }
  void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

class Early : public Recorder {};
class Late : public Recorder {};
// Lower values update first. A plain Recorder, with no order of its own, falls between these two.
ENGINE_EXECUTION_ORDER(Early, -100);
ENGINE_EXECUTION_ORDER(Late, 100);

// Awake and OnEnable fire before the id is set; name them through a static.
template <typename T>
Ref<T> Make(const std::string& id, Ref<GameObject> go = nullptr) {
  if (!go) go = GameObject::Create(id);
  // Adding a component to an active object would run Awake and OnEnable inside AddComponent,
  // before the id is known. While the object is inactive they wait, and SetActive(true) below
  // fires them under the right name. An object passed in ends up active too, whatever it was
  // before.
  go->SetActive(false);
  auto r = go->AddComponent<T>();
  r->id = id;
  go->SetActive(true);
  return r;
}

class LifecycleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so that callbacks it may cause are cleared away with the rest.
    EngineTest::SetUp();
    calls.clear();
  }
  // After a settling frame: who updates in the next one, in order.
  std::vector<std::string> NextFrameUpdates() {
    // Takes the Start calls and pending destroys out of the way, so that the second frame holds
    // only the settled order.
    RunFrames(1);
    calls.clear();
    RunFrames(1);
    std::vector<std::string> updates;
    // ".Update" has 7 characters, and the size test keeps the subtraction from wrapping on shorter
    // lines. "a.LateUpdate" does not match, since its last 7 characters begin with "e" and not
    // with the dot.
    for (auto& c : calls)
      if (c.size() > 7 && c.compare(c.size() - 7, 7, ".Update") == 0) updates.push_back(c.substr(0, c.size() - 7));
    return updates;
  }
};

TEST_F(LifecycleTest, TwoBehavioursCreatedInOneFrame) {
  Make<Recorder>("a");
  Make<Recorder>("b");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  calls.clear();
  RunFrames(2);
  // A frame goes phase by phase, not object by object: each Start comes before the first Update,
  // and each Update before the first LateUpdate. The second frame has no Start.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                             "b.LateUpdate", "a.Update", "b.Update", "a.LateUpdate",
                                             "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyRunsAtFrameEndAndRefReadsNull) {
  auto a = Make<Recorder>("a");
  Ref<GameObject> go = a->gameObject();
  RunFrames(1);
  calls.clear();

  struct Killer : Behaviour {
    Ref<GameObject> victim;
    void Update() override { Destroy(victim); }
  };
  auto killerGo = GameObject::Create("killer");
  killerGo->AddComponent<Killer>()->victim = go;
  RunFrames(1);  // killer starts and destroys in Update; victim still updates this frame
  EXPECT_FALSE(go);
  EXPECT_FALSE(a);
  // The reference reads as null, yet it can still tell that its target was destroyed.
  EXPECT_TRUE(a.WasDestroyed());
  // The recorder was created before the killer, so its Update comes ahead of the Destroy call. Its
  // LateUpdate comes after that call and shows that the object lives on to the end of the frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  calls.clear();
  RunFrames(1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, DestroyImmediateNullsAtOnce) {
  auto a = Make<Recorder>("a");
  DestroyImmediate(a->gameObject());
  EXPECT_FALSE(a);
  // No frame has run: OnDestroy was called inside DestroyImmediate.
  EXPECT_EQ(calls.back(), "a.OnDestroy");
}

// An OnDestroy that destroys another tree at once: both trees get every OnDestroy, each once, and
// the outer destroy's remaining children still get theirs.
class DestroysOther : public Recorder {
 public:
  Ref<GameObject> other;
  void OnDestroy() override {
    // Recorded before the nested destroy, which puts this object's line ahead of the other tree's.
    Recorder::OnDestroy();
    if (other) DestroyImmediate(other.get());
  }
};

TEST_F(LifecycleTest, DestroyFromOnDestroyFinishesBothTrees) {
  auto other = Make<Recorder>("x");
  Make<Recorder>("x1")->transform()->SetParent(other->transform());
  auto a = Make<DestroysOther>("a");
  a->other = other->gameObject();
  Make<Recorder>("a1")->transform()->SetParent(a->transform());
  Make<Recorder>("a2")->transform()->SetParent(a->transform());
  calls.clear();
  // Only queued here; the frame below carries it out, and the immediate destroy of the other tree
  // happens in the middle of it.
  Destroy(a->gameObject());
  RunFrames(1);
  std::vector<std::string> destroys;
  for (auto& c : calls)
    if (c.ends_with(".OnDestroy")) destroys.push_back(c);
  // The whole tree of x is finished inside the OnDestroy of a, between a and its children. A
  // parent comes before its children, and siblings keep their order.
  EXPECT_EQ(destroys, (std::vector<std::string>{"a.OnDestroy", "x.OnDestroy", "x1.OnDestroy", "a1.OnDestroy",
                                                "a2.OnDestroy"}));
  EXPECT_FALSE(other);
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
  Make<Late>("late");
  Make<Recorder>("mid1");
  Make<Early>("early");
  Make<Recorder>("mid2");
  // The order value decides first, so "early" leads although it was made third. mid1 and mid2
  // share a value and fall back to creation order.
  EXPECT_EQ(NextFrameUpdates(), (std::vector<std::string>{"early", "mid1", "mid2", "late"}));
}

// Removals leave holes in the update order and the root list; what is left keeps its order.
TEST_F(LifecycleTest, OrdersSurviveDestroysInTheMiddle) {
  std::vector<Ref<Recorder>> made;
  for (int i = 0; i < 40; ++i) made.push_back(Make<Recorder>("r" + std::to_string(i)));
  Make<Early>("early");
  RunFrames(1);
  // Every other one goes, plus one made and destroyed before it ever updated.
  for (int i = 0; i < 40; i += 2) Destroy(made[i]->gameObject());
  auto doomed = Make<Recorder>("doomed");
  // Never reaches a frame, so it must leave neither an Update nor a root behind.
  DestroyImmediate(doomed->gameObject());
  Make<Late>("late");
  Make<Early>("early2");
  std::vector<std::string> expected{"early", "early2"};
  for (int i = 1; i < 40; i += 2) expected.push_back("r" + std::to_string(i));
  expected.push_back("late");
  // The settling frame inside NextFrameUpdates performs the queued destroys, so the root checks
  // below already see the survivors only.
  EXPECT_EQ(NextFrameUpdates(), expected);

  // The scene's roots: the survivors in creation order, positions counted without the holes.
  std::vector<std::string> roots;
  for (auto& go : SceneManager::GetActiveScene().GetRootGameObjects()) roots.push_back(go->name);
  std::vector<std::string> rootsExpected;
  for (int i = 1; i < 40; i += 2) rootsExpected.push_back("r" + std::to_string(i));
  // Roots ignore the execution order: "late" stands between the two early ones because it was made
  // between them.
  rootsExpected.insert(rootsExpected.end(), {"early", "late", "early2"});
  EXPECT_EQ(roots, rootsExpected);
  // 20 odd-numbered recorders and the three made with an order.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 23);
  Transform* late = GameObject::Find("late")->transform();
  // The odd ones take 0 to 19 and "early" takes 20.
  EXPECT_EQ(late->GetSiblingIndex(), 21);
  late->SetAsFirstSibling();
  EXPECT_EQ(late->GetSiblingIndex(), 0);
  // Moving "late" to the front shifts the others by one, so r1 goes from 0 to 1.
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects()[1]->name, "r1");
  EXPECT_EQ(GameObject::Find("r1")->transform()->GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, ExceptionInOneUpdateDoesNotStopOthers) {
  auto a = Make<Recorder>("a");
  a->throwInUpdate = true;
  Make<Recorder>("b");
  RunFrames(2);
  int bUpdates = 0;
  for (auto& c : calls) bUpdates += c == "b.Update";
  EXPECT_EQ(bUpdates, 2);
  // One per frame: a behaviour that throws stays enabled and is updated again in the next frame.
  EXPECT_EQ(CountLog(LogType::Exception), 2u);
  EXPECT_TRUE(LogContains("boom in a"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  auto go = GameObject::Create("parent");
  auto child = GameObject::Create("child");
  child->transform()->SetParent(go->transform());
  go->SetActive(false);
  auto r = child->AddComponent<Recorder>();
  // Early enough without Make, because the inactive parent already holds Awake back.
  r->id = "c";
  EXPECT_TRUE(calls.empty());
  RunFrames(1);
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  go->SetActive(false);
  EXPECT_EQ(calls.back(), "c.OnDisable");
  // The child's own flag is untouched; only the state it gets through its parent changes.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

// The hierarchy flag is kept rather than walked: after every change of an own flag or a parent (and
// destroys that take subtrees with them) each object reads what walking its parents gives, and a
// frame updates exactly the behaviours of active objects.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsFlagsAndParents) {
  // A fixed seed makes each run take the same steps, so the step number in a failure message can
  // be reproduced.
  std::mt19937 rng(3);
  std::vector<Ref<GameObject>> objects;
  auto make = [&] {
    // Destroyed objects keep their slot in the list, so its size gives a name that has not been
    // used before.
    auto go = GameObject::Create("o" + std::to_string(objects.size()));
    go->AddComponent<Recorder>()->id = go->name;
    objects.push_back(go);
  };
  for (int i = 0; i < 12; ++i) make();
  // The reference answer: an object is active only if its own flag and those of all its ancestors
  // are set.
  auto walked = [](const GameObject& go) {
    for (const Transform* t = go.transform(); t; t = t->parent())
      if (!t->gameObject()->activeSelf()) return false;
    return true;
  };
  for (int step = 0; step < 400; ++step) {
    auto& go = objects[rng() % objects.size()];
    // A destroy also takes the subtree, so several slots may read null afterwards.
    if (!go) continue;
    // Three cases in eight flip the object's flag and one detaches it. Case 7 destroys one time in
    // four and otherwise falls through to the reparenting that 4, 5 and 6 do.
    switch (rng() % 8) {
      case 0:
      case 1:
      case 2: go->SetActive(!go->activeSelf()); break;
      case 3: go->transform()->SetParent(nullptr, rng() % 2 == 0); break;
      case 7:
        if (rng() % 4 == 0) {
          DestroyImmediate(go);
          // May reallocate the list and leave `go` dangling, so the case ends right after it.
          make();
          break;
        }
        [[fallthrough]];
      default: {
        auto& parent = objects[rng() % objects.size()];
        // A parent from below `go` would close a loop, and walking up the parents would never end.
        if (parent && !parent->transform()->IsChildOf(go->transform())) go->transform()->SetParent(parent->transform());
      }
    }
    // Checks each live object, not just the changed one, since a change has to reach everything
    // below it.
    for (auto& o : objects)
      if (o) { ASSERT_EQ(o->activeInHierarchy(), walked(*o)) << o->name << " after step " << step; }
    if (step % 50 == 49) {
      calls.clear();
      RunFrames(1);
      std::vector<std::string> expected, updated;
      for (auto& o : objects)
        if (o && walked(*o)) expected.push_back(o->name);
      for (auto& c : calls)
        if (c.ends_with(".Update")) updated.push_back(c.substr(0, c.size() - 7));
      // Order is not the question here. Duplicates survive sorting, so an object updated twice in
      // a frame would still fail.
      std::sort(expected.begin(), expected.end());
      std::sort(updated.begin(), updated.end());
      ASSERT_EQ(updated, expected) << "after step " << step;
    }
  }
}

// Every callback of an activation or a reparenting reads the whole subtree's new state.
TEST_F(LifecycleTest, CallbacksReadTheSubtreesNewHierarchyState) {
  // Reads its object's first child, a level below the object whose state changes.
  struct Reader : Behaviour {
    std::vector<std::string> seen;
    std::string ChildState() const {
      if (transform()->childCount() == 0) return "none";
      return transform()->GetChild(0)->gameObject()->activeInHierarchy() ? "on" : "off";
    }
    void OnEnable() override { seen.push_back("enable:" + ChildState()); }
    void OnDisable() override { seen.push_back("disable:" + ChildState()); }
  };
  auto root = GameObject::Create("root");
  auto child = GameObject::Create("child");
  auto grandchild = GameObject::Create("grandchild");
  child->transform()->SetParent(root->transform());
  grandchild->transform()->SetParent(child->transform());
  auto reader = child->AddComponent<Reader>();
  auto inactive = GameObject::Create("inactive");
  inactive->SetActive(false);

  root->SetActive(false);
  root->SetActive(true);
  child->transform()->SetParent(inactive->transform());
  child->transform()->SetParent(nullptr);
  // In turn: the component is added, root goes off, root comes back, the child moves under the
  // inactive object, and it moves out again. Each OnDisable already sees the grandchild off, and
  // each OnEnable sees it on, so the subtree's state is set before the first callback.
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"enable:on", "disable:off", "enable:on", "disable:off", "enable:on"}));
  EXPECT_TRUE(grandchild->activeInHierarchy());
  inactive->SetActive(true);
  // Takes the grandchild away from the reader's object, so its state now comes from its new parent
  // alone.
  grandchild->transform()->SetParent(inactive->transform());
  inactive->SetActive(false);
  EXPECT_FALSE(grandchild->activeInHierarchy());
  DestroyImmediate(inactive);
  EXPECT_FALSE(grandchild);
}

TEST_F(LifecycleTest, DisabledBehaviourStartsWhenEnabled) {
  auto go = GameObject::Create("x");
  go->SetActive(false);
  auto r = go->AddComponent<Recorder>();
  r->id = "r";
  r->SetEnabled(false);
  go->SetActive(true);
  RunFrames(1);
  // Awake depends on the object being active, not on the behaviour being enabled. OnEnable and
  // Start wait for SetEnabled.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
  r->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, LookupsAndRegistry) {
  auto root = GameObject::Create("Root");
  auto child = GameObject::Create("Tap");
  child->transform()->SetParent(root->transform());
  child->AddComponent<Recorder>()->id = "r";
  EXPECT_TRUE(root->GetComponentInChildren<Recorder>());
  EXPECT_TRUE(child->GetComponentInParent<Transform>());
  EXPECT_TRUE(GameObject::Find("Tap"));
  EXPECT_TRUE(GameObject::Find("Root/Tap"));
  EXPECT_TRUE(FindObjectOfType<Recorder>());
  // Inactive objects drop out of the lookups by name and, by default, of those by type; passing
  // true brings them back in the latter.
  child->SetActive(false);
  EXPECT_FALSE(GameObject::Find("Tap"));
  EXPECT_FALSE(root->GetComponentInChildren<Recorder>());
  EXPECT_TRUE(root->GetComponentInChildren<Recorder>(true));
  EXPECT_FALSE(FindObjectOfType<Recorder>());
  EXPECT_TRUE(FindObjectOfType<Recorder>(true));
  EXPECT_TRUE(ComponentRegistry::Has("Transform"));
  // An unknown type name gives null rather than an exception.
  EXPECT_EQ(root->AddComponent("NoSuchComponent"), nullptr);
}

TEST_F(LifecycleTest, QuitNotifiesThenDestroys) {
  struct Quitter : Recorder {
    void OnApplicationQuit() override { calls.push_back(id + ".OnApplicationQuit"); }
  };
  Make<Quitter>("q");
  RunFrames(1);
  calls.clear();
  Application::Shutdown();
  // The quit call comes while the behaviour is still enabled and its object alive.
  EXPECT_EQ(calls, (std::vector<std::string>{"q.OnApplicationQuit", "q.OnDisable", "q.OnDestroy"}));
}

TEST_F(LifecycleTest, FrameDeltaIsCappedAndScaled) {
  RunFrames(1, 2.0f);
  // The frame took 2 seconds but counts as a third of one, while the real-time clock below moves
  // on by the full 2.
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.3333333f, 1e-5);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-5);
  Time::SetTimeScale(0.5f);
  RunFrames(1, 0.1f);
  // Under the cap, so only the scale applies: 0.1 * 0.5 = 0.05. The unscaled value ignores it.
  EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace
