// Routines: first step, timing of every wait in the frame, host endings, nesting, stops, failures, the host-less runner.
#include "engine/routines/Routine.h"

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

class Host : public Behaviour {
 public:
  // While null, the host records nothing; tests set it only where the order against Update and
  // LateUpdate matters.
  Trace* trace = nullptr;
  std::function<void()> onUpdate;
  void Update() override {
    if (trace) trace->push_back("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (trace) trace->push_back("LateUpdate");
  }
};

// Records its name when the frame holding it unwinds.
struct Unwind {
  Trace* trace;
  std::string name;
  // Runs when the body finishes and also when a suspended frame is destroyed, so it shows the end
  // of a stopped routine too.
  ~Unwind() { trace->push_back(name); }
};

std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

Routine Steps(Trace& trace) {
  trace.push_back("step1");
  co_await NextFrame{};
  trace.push_back("step2");
}

Routine Phases(Trace& trace) {
  co_await NextFrame{};
  trace.push_back(At("next"));
  // Asked for after Update, so it is still met at the end of the same frame.
  co_await WaitForEndOfFrame{};
  trace.push_back(At("eof"));
  // Asked for at the end of a frame, so the earliest it can be met is the end of the next one.
  co_await WaitForEndOfFrame{};
  trace.push_back(At("eof"));
}

// The name is taken by value because it must live in the coroutine's frame. The trace and the
// counter are references, so the caller has to keep them alive as long as the routine.
Routine Forever(Trace& trace, std::string name, int& steps) {
  Unwind unwind{&trace, name};
  for (;;) {
    co_await NextFrame{};
    ++steps;
  }
}

// Counts before it waits: the count is 1 as soon as the routine starts and n + 1 after n frames.
// Forever counts after its wait and so starts at 0.
Routine Counter(int& count) {
  for (;;) {
    ++count;
    co_await NextFrame{};
  }
}

Routine Inner(Trace& trace, int frames) {
  Unwind unwind{&trace, "inner unwound"};
  trace.push_back(At("inner start"));
  // With 0 frames the wait does not suspend, and the routine ends in the step that started it.
  co_await WaitFrames(frames);
  trace.push_back(At("inner end"));
}

Routine Outer(Trace& trace) {
  Unwind unwind{&trace, "outer unwound"};
  trace.push_back(At("outer start"));
  // The outer routine stays suspended here until the inner one has ended and its frame has been
  // destroyed.
  co_await Inner(trace, 2);
  trace.push_back(At("outer resumed"));
  co_await Inner(trace, 0);
  trace.push_back(At("outer after instant inner"));
}

Routine Thrower(Trace& trace) {
  co_await NextFrame{};
  trace.push_back("about to throw");
  throw std::runtime_error("routine boom");
}

Routine ThrowsAtOnce(std::shared_ptr<int> /*keep*/) {
  throw std::logic_error("first step boom");
  // Not reached, but it is what makes this a coroutine. Without it the exception would come out of
  // the plain call, before StartCoroutine had a routine to run.
  co_return;
}

Routine ParentOfThrower(Trace& trace) {
  // The failure of the nested routine is not passed on: this await simply ends and the next line
  // runs.
  co_await Thrower(trace);
  trace.push_back(At("parent goes on"));
}

Routine FailingPredicate(int& calls) {
  co_await WaitUntil([&calls] {
    // The first check happens at once and returns false; the second, after the next Update,
    // throws.
    if (++calls == 2) throw std::runtime_error("predicate boom");
    return false;
  });
}

// The unused pointer lives in the coroutine's frame, so a caller can tell from its use count
// whether that frame still exists.
Routine Record(Trace& trace, std::string name, std::shared_ptr<int> /*keep*/) {
  trace.push_back(name);
  co_return;
}

class RoutineTest : public engine::testing::EngineTest {
 protected:
  Ref<Host> MakeHost(const std::string& name = "host", bool traced = false) {
    auto host = GameObject::Create(name)->AddComponent<Host>();
    if (traced) host->trace = &trace;
    return host;
  }

  Trace trace;
  // Routines count into these by reference; as members of the fixture they outlive the body of the
  // test and the hosts made in it.
  int steps[8] = {};
  int resumedAt = -1;
  bool gate = false;
  // Reached by reference from inside a routine, which needs its own handle before StartCoroutine
  // has returned it.
  Coroutine self;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutineTheNextAfterUpdate) {
  auto host = MakeHost("host", true);
  Coroutine handle = host->StartCoroutine(Steps(trace));
  EXPECT_EQ(trace, (Trace{"step1"}));
  EXPECT_TRUE(handle);
  EXPECT_TRUE(handle.IsRunning());
  RunFrames(1);
  // The second step falls between Update and LateUpdate of the first frame, and the routine is
  // over with it.
  EXPECT_EQ(trace, (Trace{"step1", "Update", "step2", "LateUpdate"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateAndAtAFrameEndWaitsForTheNext) {
  auto host = MakeHost("host", true);
  host->StartCoroutine(Phases(trace));
  RunFrames(3);
  // The second end of frame is asked for at the end of frame 1 and so arrives in frame 2. Nothing
  // is left for frame 3 but the host's own calls.
  EXPECT_EQ(trace, (Trace{"Update", "next@1", "LateUpdate", "eof@1", "Update", "LateUpdate", "eof@2", "Update",
                          "LateUpdate"}));
}

// Each wait is started before the first frame (start 0) or in the Update of frame `start`;
// `frame` is the frame it resumes in, -1 for never within four seconds.
TEST_F(RoutineTest, WaitsResumeInTheFirstFrameTheyAreDue) {
  struct Case {
    const char* name;
    float dt;
    float timeScale;
    int start;
    // Builds a new routine for the case, writing the frame it resumed in to the given number.
    std::function<Routine(int&)> make;
    int frame;
  };
  auto after = [](auto awaitable) {
    return [awaitable](int& at) -> Routine {
      // The coroutine is a lambda without captures that takes the wait as a parameter. Captures
      // live in the lambda object, which may be gone when the routine resumes, while parameters
      // are kept in the coroutine's own frame.
      return [](auto wait, int& out) -> Routine {
        co_await wait;
        out = Time::frameCount();
      }(awaitable, at);
    };
  };
  const float fps60 = 1.0f / 60.0f, fps30 = 1.0f / 30.0f;
  // The frames follow from the sums: 0.1 s is 6 frames at 60 fps and 3 at 30, added to the frame
  // of the start. At half speed 0.25 s takes 0.5 s of real time, or 30 frames, and 0.5 real
  // seconds at 30 fps from frame 2 end at 2 + 15 = 17. Zero and NaN seconds still wait for one
  // frame.
  const std::vector<Case> cases = {
      {"0.1 s at 60 fps", fps60, 1.0f, 0, after(WaitForSeconds(0.1f)), 6},
      {"0.1 s at 30 fps", fps30, 1.0f, 0, after(WaitForSeconds(0.1f)), 3},
      {"0.1 s at 60 fps from frame 2", fps60, 1.0f, 2, after(WaitForSeconds(0.1f)), 8},
      {"0.1 s at 30 fps from frame 1", fps30, 1.0f, 1, after(WaitForSeconds(0.1f)), 4},
      {"0.25 s at half speed", fps60, 0.5f, 0, after(WaitForSeconds(0.25f)), 30},
      {"0 s waits for the next frame", fps60, 1.0f, 3, after(WaitForSeconds(0.0f)), 4},
      {"NaN seconds wait for the next frame", fps60, 1.0f, 0, after(WaitForSeconds(std::nanf(""))), 1},
      {"scaled seconds stand still at scale 0", fps60, 0.0f, 0, after(WaitForSeconds(0.1f)), -1},
      {"real seconds run on at scale 0", fps60, 0.0f, 0, after(WaitForSecondsRealtime(0.1f)), 6},
      {"real seconds from frame 2 at 30 fps", fps30, 0.0f, 2, after(WaitForSecondsRealtime(0.5f)), 17},
      {"next frame from Update", fps60, 1.0f, 2, after(NextFrame{}), 3},
      {"three frames", fps60, 1.0f, 0, after(WaitFrames(3)), 3},
      {"three frames from Update", fps60, 1.0f, 1, after(WaitFrames(3)), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the frame count at 0 again, since the expected frames are absolute numbers.
    Application::ResetForTests();
    Time::SetTimeScale(c.timeScale);
    int at = -1;
    auto host = MakeHost();
    if (c.start == 0) {
      host->StartCoroutine(c.make(at));
    } else {
      Host* h = host.get();
      host->onUpdate = [&c, &at, h] {
        if (Time::frameCount() == c.start) h->StartCoroutine(c.make(at));
      };
    }
    // Stops as soon as the routine has resumed, or after four seconds' worth of frames, which is
    // how a wait that never ends is told.
    for (int frame = 1; frame <= static_cast<int>(4.0f / c.dt) && at < 0; ++frame) RunFrames(1, c.dt);
    EXPECT_EQ(at, c.frame);
  }
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckAtOnceThenAfterEachUpdate) {
  auto host = MakeHost();
  Host* h = host.get();
  host->onUpdate = [this] {
    // The conditions are checked after Update, so a gate opened in the Update of frame 4 lets both
    // routines go on in frame 4.
    if (Time::frameCount() == 4) gate = true;
  };
  auto waitFor = [this](bool wantGate) -> Routine {
    return [](bool& g, bool want, int& out) -> Routine {
      if (want)
        co_await WaitUntil([&g] { return g; });
      else
        co_await WaitWhile([&g] { return !g; });
      out = Time::frameCount();
    }(gate, wantGate, wantGate ? steps[0] : steps[1]);
  };
  h->StartCoroutine(waitFor(true));
  h->StartCoroutine(waitFor(false));
  RunFrames(6);
  EXPECT_EQ(steps[0], 4);
  EXPECT_EQ(steps[1], 4);
  // Already true: no wait at all.
  h->StartCoroutine(waitFor(true));
  // The condition holds at the first check, so the routine finishes inside StartCoroutine, with
  // the frame count still at 6.
  EXPECT_EQ(steps[0], 6);
}

TEST_F(RoutineTest, RoutinesEndWithTheirHostButNotWhenItIsDisabled) {
  struct Case {
    const char* name;
    std::function<void(Ref<GameObject>, Ref<Host>)> act;
    bool ends;
    int steps;  // a deferred Destroy lets the frame's step run first
  };
  // Each routine has made one step when the host is acted on. A deferred Destroy allows one more,
  // which makes 2; the immediate endings leave it at 1; and disabling lets both further frames
  // count, 1 + 2 = 3.
  const std::vector<Case> cases = {
      {"Destroy object", [](Ref<GameObject> go, Ref<Host>) { Destroy(go); }, true, 2},
      {"DestroyImmediate object", [](Ref<GameObject> go, Ref<Host>) { DestroyImmediate(go); }, true, 1},
      {"Destroy behaviour", [](Ref<GameObject>, Ref<Host> h) { Destroy(h); }, true, 2},
      {"deactivate object", [](Ref<GameObject> go, Ref<Host>) { go->SetActive(false); }, true, 1},
      {"deactivate parent",
       [](Ref<GameObject> go, Ref<Host>) { go->transform()->parent()->gameObject()->SetActive(false); }, true, 1},
      {"disable behaviour", [](Ref<GameObject>, Ref<Host> h) { h->SetEnabled(false); }, false, 3},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    trace.clear();
    auto parent = GameObject::Create("parent");
    auto host = MakeHost(c.name);
    // The parent is there for the case that deactivates it: being inactive through an ancestor
    // ends a routine as well.
    host->transform()->SetParent(parent->transform());
    Coroutine handle = host->StartCoroutine(Forever(trace, "unwound", steps[i]));
    RunFrames(1);
    ASSERT_EQ(steps[i], 1);
    c.act(Ref<GameObject>(host->gameObject()), host);
    RunFrames(2);
    EXPECT_EQ(handle.IsRunning(), !c.ends);
    EXPECT_EQ(trace, c.ends ? Trace{"unwound"} : Trace{});
    EXPECT_EQ(steps[i], c.steps);
  }
  // The host went while its routine was inside a step: it ends at its next suspension.
  trace.clear();
  auto host = MakeHost();
  host->StartCoroutine([](Trace& t, Host* h) -> Routine {
    Unwind unwind{&t, "unwound"};
    // A running step cannot be cut short, so the lines up to the next co_await still run; there
    // the routine is unwound instead of being suspended.
    DestroyImmediate(h->gameObject());
    t.push_back("step goes on");
    co_await NextFrame{};
    t.push_back("never");
  }(trace, host.get()));
  EXPECT_EQ(trace, (Trace{"step goes on", "unwound"}));
}

TEST_F(RoutineTest, StartOnAnInactiveObjectFailsWithoutRunning) {
  auto host = MakeHost("Sleeper");
  host->gameObject()->SetActive(false);
  auto keep = std::make_shared<int>(0);
  Coroutine handle = host->StartCoroutine(Record(trace, "ran", keep));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(trace.empty());
  // Only the local pointer is left, so the refused routine and its parameters were destroyed
  // without a step having run.
  EXPECT_EQ(keep.use_count(), 1);  // the frame is gone
  EXPECT_TRUE(LogContains("Coroutine couldn't be started because the the game object 'Sleeper' is inactive!"));
  EXPECT_EQ(CountLog(LogType::Error), 1u);
}

TEST_F(RoutineTest, NestedRoutineRunsOnTheSameHostAndTheOuterResumesTheFrameItEnds) {
  auto host = MakeHost();
  Coroutine outer = host->StartCoroutine(Outer(trace));
  // Starting the outer routine runs straight into the nested one, up to its first real wait.
  EXPECT_EQ(trace, (Trace{"outer start@0", "inner start@0"}));
  RunFrames(3);
  // The inner routine unwinds before the outer one resumes, and all this happens in frame 2. The
  // second inner waits 0 frames, so it starts and ends in that frame too.
  EXPECT_EQ(trace, (Trace{"outer start@0", "inner start@0", "inner end@2", "inner unwound", "outer resumed@2",
                          "inner start@2", "inner end@2", "inner unwound", "outer after instant inner@2",
                          "outer unwound"}));
  EXPECT_FALSE(outer.IsRunning());

  // Stopping the outer unwinds the nested one first.
  trace.clear();
  outer = host->StartCoroutine(Outer(trace));
  RunFrames(1);
  host->StopCoroutine(outer);
  EXPECT_FALSE(outer.IsRunning());
  EXPECT_EQ(trace, (Trace{"outer start@3", "inner start@3", "inner unwound", "outer unwound"}));
  RunFrames(3);
  // Three further frames add nothing: neither routine is still scheduled.
  EXPECT_EQ(trace.size(), 4u);
}

TEST_F(RoutineTest, StopCoroutineByHandleAndStopAll) {
  auto host = MakeHost("a");
  auto other = MakeHost("b");
  Coroutine a = host->StartCoroutine(Counter(steps[0]));
  Coroutine b = host->StartCoroutine(Counter(steps[1]));
  Coroutine c = other->StartCoroutine(Counter(steps[2]));
  EXPECT_FALSE(a == b);
  host->StopCoroutine(a);
  other->StopCoroutine(b);  // not its routine: ignored
  // An empty handle names no routine, so stopping it has no effect.
  host->StopCoroutine(Coroutine{});
  RunFrames(2);
  EXPECT_EQ(steps[0], 1);
  // One count at the start and one for each of the two frames; the attempt by the other host
  // changed nothing.
  EXPECT_EQ(steps[1], 3);
  EXPECT_TRUE(b.IsRunning());
  host->StopAllCoroutines();
  RunFrames(1);
  EXPECT_FALSE(b.IsRunning());
  EXPECT_EQ(steps[1], 3);
  EXPECT_TRUE(c.IsRunning());
  // StopAllCoroutines reaches only the routines of its own host, so this one goes on: 1 + 2 + 1 =
  // 4.
  EXPECT_EQ(steps[2], 4);

  // Stopped from inside its own step: the step finishes, then the routine ends.
  self = host->StartCoroutine([](Trace& t, Host* h, Coroutine& me) -> Routine {
    Unwind unwind{&t, "unwound"};
    co_await NextFrame{};
    // The handle is read only after a frame has passed, because self is assigned when
    // StartCoroutine returns, which is after the first step.
    h->StopCoroutine(me);
    t.push_back("rest of the step");
    co_await NextFrame{};
    t.push_back("never");
  }(trace, host.get(), self));
  RunFrames(3);
  EXPECT_EQ(trace, (Trace{"rest of the step", "unwound"}));
  EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, ExceptionsAreLoggedAndEndOnlyTheirRoutine) {
  auto host = MakeHost();
  host->StartCoroutine(Counter(steps[0]));
  Coroutine parent = host->StartCoroutine(ParentOfThrower(trace));
  auto keep = std::make_shared<int>(0);
  Coroutine atOnce = host->StartCoroutine(ThrowsAtOnce(keep));
  // The routine was started, so the handle is not empty, although it ended in its first step. On
  // an inactive object the handle is empty.
  EXPECT_TRUE(atOnce);
  EXPECT_FALSE(atOnce.IsRunning());
  EXPECT_EQ(keep.use_count(), 1);
  EXPECT_TRUE(LogContains("first step boom"));
  Coroutine predicate = host->StartCoroutine(FailingPredicate(steps[1]));

  RunFrames(3);
  // The parent resumes in the frame of the failure, frame 1, as if the nested routine had ended
  // normally.
  EXPECT_EQ(trace, (Trace{"about to throw", "parent goes on@1"}));
  EXPECT_FALSE(parent.IsRunning());
  EXPECT_TRUE(LogContains("routine boom"));
  EXPECT_TRUE(LogContains("predicate boom"));
  EXPECT_EQ(steps[1], 2);  // not polled again once it failed
  EXPECT_FALSE(predicate.IsRunning());
  // One each for the first step, the nested routine and the predicate; the parent logs none of its
  // own.
  EXPECT_EQ(CountLog(LogType::Exception), 3u);
  // One count at the start and three frames make 4.
  EXPECT_EQ(steps[0], 4);  // the others went on
}

TEST_F(RoutineTest, AwaitingAHandleResumesWhenThatRoutineEnds) {
  auto host = MakeHost("waiter");
  auto worker = MakeHost("worker");
  auto waitOn = [this](Coroutine target, std::string name) -> Routine {
    return [](Coroutine t, std::string n, Trace& out) -> Routine {
      co_await t;
      out.push_back(At(n));
    }(target, name, trace);
  };
  Coroutine work = worker->StartCoroutine([]() -> Routine { co_await WaitFrames(3); }());
  host->StartCoroutine(waitOn(work, "returned"));
  host->StartCoroutine(waitOn(Coroutine{}, "empty handle"));
  // There is nothing to wait for behind an empty handle, so that routine finishes during its
  // start.
  EXPECT_EQ(trace, (Trace{"empty handle@0"}));
  RunFrames(4);
  EXPECT_EQ(trace, (Trace{"empty handle@0", "returned@3"}));

  // Its host destroyed: the waiter resumes after the next Update.
  Coroutine forever = worker->StartCoroutine(Counter(steps[0]));
  host->StartCoroutine(waitOn(forever, "host gone"));
  worker->onUpdate = [&] {
    // Four frames have run by now, so this is the second of the next three. The waiter belongs to
    // another host and resumes in that same frame 6.
    if (Time::frameCount() == 6) DestroyImmediate(worker->gameObject());
  };
  RunFrames(3);
  EXPECT_EQ(trace.back(), "host gone@6");

  // The usual pattern: co_await StartCoroutine(...) — stopping the waiter leaves the other running.
  Coroutine started;
  Coroutine outer = host->StartCoroutine([](Host* h, int& count, Coroutine& s) -> Routine {
    // The handle is also handed out to the test, which needs it to see whether the inner routine
    // goes on.
    s = h->StartCoroutine(Counter(count));
    co_await s;
  }(host.get(), steps[1], started));
  host->StopCoroutine(outer);
  RunFrames(2);
  EXPECT_TRUE(started.IsRunning());
  // The first count and two frames make 3: a routine awaited through its handle runs on its own,
  // unlike one awaited directly, which is unwound with its waiter.
  EXPECT_EQ(steps[1], 3);
  host->StopCoroutine(started);
}

TEST_F(RoutineTest, AwaitingASceneLoadResumesInTheFrameItIsDone) {
  SceneManager::RegisterScene("Level", [] { GameObject::Create("LevelRoot"); });
  auto kept = MakeHost("kept");
  // The load destroys the objects of the old scene, so the host of the waiting routine has to be
  // exempt from it to see the end.
  DontDestroyOnLoad(kept);
  auto dropped = MakeHost("dropped");
  std::shared_ptr<AsyncOperation> load;
  bool levelThere = false;
  kept->StartCoroutine([](std::shared_ptr<AsyncOperation>& op, bool& there, int& at) -> Routine {
    op = SceneManager::LoadSceneAsync("Level");
    // Set before the first wait, so the load cannot be done until the test allows it. The five
    // frames below must therefore pass without the routine resuming.
    op->allowSceneActivation = false;
    co_await op;
    at = Time::frameCount();
    // Looked up at the very moment of resuming, which shows that the new scene's objects exist by
    // then.
    there = static_cast<bool>(GameObject::Find("LevelRoot"));
  }(load, levelThere, resumedAt));
  Coroutine lost = dropped->StartCoroutine(Forever(trace, "dropped unwound", steps[0]));
  RunFrames(5);
  EXPECT_EQ(resumedAt, -1);
  load->allowSceneActivation = true;
  RunFrames(1);
  EXPECT_EQ(resumedAt, 6);
  EXPECT_TRUE(levelThere);
  EXPECT_FALSE(lost.IsRunning());  // its host went with the old scene
  EXPECT_EQ(trace, (Trace{"dropped unwound"}));

  // Any operation: resumes after the Update of the frame it is seen done.
  auto request = std::make_shared<AsyncOperation>();
  kept->StartCoroutine([](std::shared_ptr<AsyncOperation> op, int& at) -> Routine {
    co_await op;
    at = Time::frameCount();
  }(request, resumedAt));
  RunFrames(2);
  request->Complete();
  RunFrames(1);
  // Six frames had run before, two pass while the operation is open, and it is seen done in the
  // next: 6 + 2 + 1 = 9.
  EXPECT_EQ(resumedAt, 9);
}

TEST_F(RoutineTest, HostlessRunnerSurvivesSceneLoadsAndComesBack) {
  SceneManager::RegisterScene("Level", [] {});
  Coroutine a = RoutineRunner::Start(Counter(steps[0]));
  // The runner is an ordinary object, found by its name once the first routine has been started.
  auto runner = GameObject::Find("[RoutineRunner]");
  ASSERT_TRUE(runner);
  SceneManager::LoadScene("Level");
  RunFrames(2);
  EXPECT_TRUE(a.IsRunning());
  // One count at the start and one in each of the two frames around the scene load, so no step was
  // lost.
  EXPECT_EQ(steps[0], 3);
  RoutineRunner::Stop(a);
  EXPECT_FALSE(a.IsRunning());

  Coroutine b = RoutineRunner::Start(Counter(steps[1]));
  DestroyImmediate(runner);
  EXPECT_FALSE(b.IsRunning());
  // Destroying the runner ended its routines, and this start has to make a new one, which the
  // search below finds again.
  Coroutine c = RoutineRunner::Start(Counter(steps[2]));
  EXPECT_TRUE(c.IsRunning());
  EXPECT_TRUE(GameObject::Find("[RoutineRunner]"));
}

TEST_F(RoutineTest, ResetDestroysEveryRoutineAndTheRunnerStillWorksAfter) {
  auto host = MakeHost();
  Coroutine a = host->StartCoroutine(Forever(trace, "host routine", steps[0]));
  Coroutine b = RoutineRunner::Start(Forever(trace, "runner routine", steps[1]));
  Application::ResetForTests();
  EXPECT_FALSE(a.IsRunning());
  EXPECT_FALSE(b.IsRunning());
  // Both frames were unwound by the reset itself, the host's as well as the runner's.
  EXPECT_EQ(trace.size(), 2u);
  Coroutine c = RoutineRunner::Start(Counter(steps[2]));
  RunFrames(2);
  EXPECT_EQ(steps[2], 3);
  // No frame ran before the reset, so neither routine got past its first wait.
  EXPECT_EQ(steps[0] + steps[1], 0);
}

}  // namespace
