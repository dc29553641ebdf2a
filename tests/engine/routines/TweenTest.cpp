// Tween timing, loops, control, callbacks, targets and time scale, driven by the test clock.
#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/Tween.h"
#include "engine/routines/TweenManual.h"
#include "engine/routines/TweenShortcuts.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Checks tweens by building them, stepping frames of a fixed length and comparing the animated
// number with values worked out by hand. The fixture's float is both the source and the target of
// the tweens it builds, so a tween starts from whatever the one before it left there. Callback
// order is checked through a shared list of strings that the registered callbacks append to. Frame
// lengths are mostly picked so that a duration is a whole number of frames, which lets a test name
// the exact frame of a start, a step or an end. Manual tweens are the exception: they are stepped
// by a separate call and ignore the frames.
class TweenTest : public engine::testing::EngineTest {
 protected:
  // Read by the getter and written by the setter of FloatTo. A test that runs several tweens in
  // turn has to set it back itself when it needs a known start.
  float value = 0.0f;
  std::vector<std::string> calls;

  // The getter is handed over as a function, not as a number, so the tween can read its start when
  // it begins to play rather than when it is built.
  std::shared_ptr<Tweener<float>> FloatTo(float end, float duration) {
    return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // Tags each event with the given name, so one list shows both which callbacks ran and in what
  // order. OnStepComplete holds a single callback, so a test that sets its own on a recorded tween
  // loses the ".step" entries.
  void Record(const TweenPtr& t, const std::string& name) {
    t->OnStart([this, name] { calls.push_back(name + ".start"); });
    t->OnStepComplete([this, name] { calls.push_back(name + ".step"); });
    t->OnComplete([this, name] { calls.push_back(name + ".complete"); });
    t->OnKill([this, name] { calls.push_back(name + ".kill"); });
  }
};

// Each case divides 0.4 s by the frame time: 0.4 * 60 = 24 frames, 0.4 * 45 = 18. The 50 fps case
// asks for the end on frame 20 although the summed time falls a hair short, so the end check has
// to allow for rounding.
TEST_F(TweenTest, ScaleEndsExactlyOnTheFrameThatPassesItsDuration) {
  struct Case {
    int fps;
    int framesToEnd;
  };
  // At 50 fps the float frame times add up to just under 0.4 s on the twentieth frame.
  for (Case c : {Case{60, 24}, Case{30, 12}, Case{45, 18}, Case{50, 20}}) {
    SCOPED_TRACE(c.fps);
    auto go = GameObject::Create("Window");
    go->transform()->SetLocalScale(Vector3(0.3f, 0.3f, 0.3f));
    const Vector3 end(1.1f, 1.1f, 1.1f);
    auto tween = tween::DOScale(go->transform(), end, 0.4f);
    bool completed = false;
    tween->OnComplete([&] { completed = true; });
    const float dt = 1.0f / static_cast<float>(c.fps);
    // Stops one frame early, so the test fails if the tween ends too soon as well as if it ends
    // too late.
    RunFrames(c.framesToEnd - 1, dt);
    EXPECT_FALSE(completed);
    EXPECT_LT(go->transform()->localScale().x, end.x);
    RunFrames(1, dt);
    EXPECT_TRUE(completed);
    Vector3 s = go->transform()->localScale();
    EXPECT_EQ(s.x, end.x);  // exactly, not approximately
    EXPECT_EQ(s.y, end.y);
    EXPECT_EQ(s.z, end.z);
    EXPECT_FALSE(tween->IsActive());  // auto-killed
    // Further frames must not write to the transform once the tween has ended and been killed.
    RunFrames(3, dt);
    EXPECT_EQ(go->transform()->localScale().x, end.x);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartValueIsReadAtTheStart) {
  auto t = FloatTo(10.0f, 1.0f)->SetDelay(0.5f);
  // 15 frames of 1/60 s are 0.25 s, half of the delay.
  RunFrames(15, 1.0f / 60.0f);  // still in its delay
  value = 2.0f;                  // changed before the start: the tween starts from here
  // The first 15 frames use up the rest of the delay and the next 30 play 0.5 s. OutQuad at 0.5 is
  // 0.75, so the value is 2 + 8 * 0.75 = 8. Had the start been read when the tween was built, it
  // would be 10 * 0.75 = 7.5.
  RunFrames(15 + 30, 1.0f / 60.0f);
  EXPECT_NEAR(value, 2.0f + 8.0f * EvaluateEase(Ease::OutQuad, 0.5f), 1e-3f);
  // 0.75 s have passed in all, but the 0.5 s delay is not part of the elapsed time, apart from
  // which 0.5 s is expected to have been played since 0.25 s of the delay ran first.
  EXPECT_NEAR(t->Elapsed(), 0.5f, 1e-4f);
}

TEST_F(TweenTest, TweensCreatedDuringAFrameBeginNextFrame) {
  TweenPtr second;
  auto first = FloatTo(1.0f, 0.1f)->SetEase(Ease::Linear)->OnComplete([&] {
    second = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
  });
  // 0.1 s at 0.02 s a frame ends on frame five, where the callback makes the second tween. Frame
  // six is its first, giving 0.02 s; had it also run in the frame that made it, the result would
  // be 0.04 s.
  RunFrames(6, 0.02f);  // the first completes on the fifth frame
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->Elapsed(), 0.02f, 1e-6f);  // one frame, not two
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> atEachHalfSecond;  // linear 0 -> 1 over 1 s
  };
  // The value on a loop boundary already belongs to the next loop: Restart shows 0 at 1 s. The
  // last loop has no successor and keeps its own end, so Restart finishes on 1, while Yoyo
  // finishes on 0 after two loops and on 1 after three.
  const std::vector<Case> cases = {
      {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f}},
      {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f}},
      {LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}},
      {LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}},
  };
  for (const Case& c : cases) {
    // Joins type and loop count into one number, so the two Yoyo cases can be told apart in a
    // failure.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    // The getter reads this as the start, and the Restart case leaves it at 1, which would give
    // the next case nothing to move.
    value = 0.0f;
    int steps = 0;
    bool completed = false;
    FloatTo(1.0f, 1.0f)
        ->SetEase(Ease::Linear)
        ->SetLoops(c.loops, c.type)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { completed = true; });
    for (size_t i = 0; i < c.atEachHalfSecond.size(); ++i) {
      // 25 frames of 0.02 s make the half second between two entries of the table.
      RunFrames(25, 0.02f);
      EXPECT_NEAR(value, c.atEachHalfSecond[i], 1e-4f) << "at " << (i + 1) * 0.5f << " s";
    }
    // The last loop counts as a step too, so a tween of three loops reports three steps and then
    // its completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_TRUE(completed);
  }
}

TEST_F(TweenTest, YoyoWithAnEaseMirrorsTheWayBack) {
  FloatTo(1.0f, 1.0f)->SetEase(Ease::InQuad)->SetLoops(2, LoopType::Yoyo);
  RunFrames(15, 0.02f);  // 0.3 s
  float forward = value;
  // 15 + 70 frames are 1.7 s, which is 0.7 s into the way back. Mirrored, that is the forward
  // value at 0.3 s: 0.3 * 0.3 = 0.09. Easing the way back afresh would give 1 - 0.7 * 0.7 = 0.51
  // instead.
  RunFrames(70, 0.02f);  // 1.7 s: 0.3 s before the end of the backward loop
  EXPECT_NEAR(value, forward, 1e-4f);
  RunFrames(15, 0.02f);
  EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, InfiniteLoopsKeepRunningUntilKilled) {
  int steps = 0;
  auto t = FloatTo(1.0f, 0.1f)->SetLoops(-1, LoopType::Yoyo)->OnStepComplete([&] { ++steps; });
  // 100 frames of 0.01 s are 1 s, or ten loops of 0.1 s. The exact count also shows that rounding
  // in the summed time neither drops a loop nor adds one.
  RunFrames(100, 0.01f);
  EXPECT_EQ(steps, 10);
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_EQ(t->Duration(), std::numeric_limits<float>::infinity());
  // With an infinite duration this call leaves the tween running, so Kill is what ends it.
  t->Complete();  // no end to jump to
  EXPECT_TRUE(t->IsActive());
  t->Kill();
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(Tween::PlayingTweens(), 0);
}

TEST_F(TweenTest, RelativeAndSpeedBased) {
  value = 5.0f;
  // Relative makes the end an offset from the start: 5 + 3 = 8.
  FloatTo(3.0f, 1.0f)->SetRelative()->SetEase(Ease::Linear);
  RunFrames(50, 0.02f);
  EXPECT_EQ(value, 8.0f);

  value = 0.0f;
  bool done = false;
  // 4 units at 2 units a second: 2 s.
  auto t = FloatTo(4.0f, 2.0f)->SetSpeedBased()->SetEase(Ease::Linear)->OnComplete([&] { done = true; });
  // After 1 s at 2 units a second the value is 2, half of the way to 4.
  RunFrames(50, 0.02f);
  EXPECT_NEAR(value, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t->Duration(), 2.0f);
  RunFrames(50, 0.02f);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenTest, RealTimeTweensRunUnderTimeScaleZero) {
  float scaled = 0.0f, real = 0.0f;
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; })->SetEase(Ease::Linear);
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { real = v; })->SetEase(Ease::Linear)->SetUpdate(true);
  int delayed = 0, delayedScaled = 0;
  Tween::DelayedCall(0.3f, [&] { ++delayed; });  // real time by default
  Tween::DelayedCall(0.3f, [&] { ++delayedScaled; }, false);
  Time::SetTimeScale(0.0f);
  // 15 frames of 0.02 s are 0.3 s of real time and no scaled time at all. The real-time tween is
  // at 0.3 / 0.5 = 0.6 and the real-time call has just come due, while the scaled pair has not
  // moved.
  RunFrames(15, 0.02f);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(real, 0.6f, 1e-4f);
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(delayedScaled, 0);
  RunFrames(15, 0.02f);
  EXPECT_EQ(real, 1.0f);
  Time::SetTimeScale(2.0f);
  // At scale 2 each frame counts 0.04 s, so 8 frames give 0.32 s. That passes the 0.3 s delay of
  // the scaled call and puts the scaled tween at 0.32 / 0.5 = 0.64.
  RunFrames(8, 0.02f);
  EXPECT_EQ(delayedScaled, 1);
  EXPECT_NEAR(scaled, 0.64f, 1e-4f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  auto a = FloatTo(1.0f, 1.0f);
  Record(a, "a");
  RunFrames(10, 0.02f);
  float mid = value;
  // A plain kill leaves the value where it was and reports neither a step nor a completion.
  a->Kill();
  RunFrames(10, 0.02f);
  EXPECT_EQ(value, mid);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.kill"}));

  calls.clear();
  auto b = FloatTo(2.0f, 1.0f);
  Record(b, "b");
  RunFrames(10, 0.02f);
  // Killing with completion first jumps to the end value, then reports step, complete and kill in
  // that order. The kill comes last, so a completion callback still runs before it.
  b->Kill(true);
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.start", "b.step", "b.complete", "b.kill"}));
  b->Kill(true);  // already dead: nothing more
  EXPECT_EQ(calls.size(), 4u);
}

// A bob of the largest loop count (the guides' "forever") completed by a kill, as a scene change kills every
// tween: it ends at once, without walking its two billion loops.
TEST_F(TweenTest, KillingAndCompletingTheLargestLoopCountEndsAtOnce) {
  // Both ways of ending early are tried, since each has to jump to the end without playing the
  // loops between.
  for (bool viaKill : {true, false}) {
    calls.clear();
    auto t = FloatTo(1.0f, 0.5f)->SetLoops(std::numeric_limits<int32_t>::max(), LoopType::Yoyo);
    t->OnComplete([this] { calls.push_back("complete"); });
    RunFrames(10, 0.02f);
    const auto start = std::chrono::steady_clock::now();
    if (viaKill)
      EXPECT_EQ(Tween::KillAll(true), 1);
    else
      t->Complete();
    // A steady clock does not jump when the system time is changed, so it suits measuring a span
    // like this.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(calls, std::vector<std::string>{"complete"});
    EXPECT_FALSE(t->IsActive());
  }
}

TEST_F(TweenTest, CompletePauseRestartAndGoto) {
  // Auto-kill has to be off here: otherwise Complete would also kill the tween, and Goto and
  // Restart would have nothing left to move.
  auto t = FloatTo(1.0f, 1.0f)->SetEase(Ease::Linear)->SetAutoKill(false);
  int plays = 0;
  t->OnPlay([&] { ++plays; });
  RunFrames(10, 0.02f);
  t->Pause();
  // Ten paused frames add nothing, so the value stays at the 0.2 reached before the pause.
  RunFrames(10, 0.02f);
  EXPECT_NEAR(value, 0.2f, 1e-5f);
  EXPECT_FALSE(t->IsPlaying());
  t->Play();
  EXPECT_EQ(plays, 2);  // the start and the resume
  t->Complete();
  EXPECT_EQ(value, 1.0f);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_TRUE(t->IsActive());  // auto-kill off
  // Goto moves a completed tween back to 0.25 s, writes the value at once and clears the completed
  // state, but does not set it playing.
  t->Goto(0.25f);
  EXPECT_NEAR(value, 0.25f, 1e-5f);
  EXPECT_FALSE(t->IsComplete());
  EXPECT_FALSE(t->IsPlaying());
  // Restart writes the start value immediately and sets the tween playing again, so the next 25
  // frames take it to 0.5.
  t->Restart();
  EXPECT_EQ(value, 0.0f);
  RunFrames(25, 0.02f);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(t->ElapsedPercentage(), 0.5f);
}

TEST_F(TweenTest, KillByTargetIdAndAll) {
  auto a = GameObject::Create("A");
  auto b = GameObject::Create("B");
  auto ta = tween::DOMove(a->transform(), Vector3(1, 0, 0), 1.0f);
  auto ta2 = tween::DOScale(a->transform(), 2.0f, 1.0f);
  auto tb = tween::DOMove(b->transform(), Vector3(1, 0, 0), 1.0f)->SetId("b-move");
  // Without a target this tween is out of reach of a kill by transform, so it is found by its id.
  // Ids can be numbers or strings.
  auto free = FloatTo(1.0f, 1.0f)->SetId(7);
  EXPECT_EQ(Tween::PlayingTweens(), 4);
  // The shortcuts register the transform as target, so one call finds both the move and the scale
  // of A and leaves B's tween alone.
  EXPECT_EQ(Tween::Kill(a->transform()), 2);
  EXPECT_FALSE(ta->IsActive());
  EXPECT_FALSE(ta2->IsActive());
  EXPECT_EQ(Tween::KillById(7), 1);
  EXPECT_FALSE(free->IsActive());
  EXPECT_EQ(Tween::Complete(b->transform()), 1);
  EXPECT_EQ(b->transform()->position(), Vector3(1, 0, 0));
  FloatTo(1.0f, 1.0f);
  FloatTo(1.0f, 1.0f);
  // The two new tweens are the whole count: the one on B was completed above and so is no longer
  // alive.
  EXPECT_EQ(Tween::KillAll(true), 2);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Tween::PlayingTweens(), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsWithoutBeingTouched) {
  auto go = GameObject::Create("Gone");
  int sets = 0;
  // The setter just counts and never touches the object, so any write after the object's end shows
  // up in the count.
  auto t = Tween::To<float>([] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f)->SetTarget(go.get());
  Record(t, "t");
  RunFrames(5, 0.02f);
  const int before = sets;
  Destroy(go);
  // Five frames gave 5 writes and this one gives the sixth. The tween notices the loss on a later
  // frame, where it is killed without a further write and without completing.
  RunFrames(1, 0.02f);  // destroyed at the end of this frame; the tween still ran in it
  const int atDestroy = sets;
  RunFrames(5, 0.02f);
  EXPECT_EQ(before, 5);
  EXPECT_EQ(atDestroy, 6);
  EXPECT_EQ(sets, atDestroy);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(calls, (std::vector<std::string>{"t.start", "t.kill"}));

  // Destroyed before it ever started, while waiting out a delay.
  auto go2 = GameObject::Create("Gone2");
  auto s = tween::DOMove(go2->transform(), Vector3(5, 5, 5), 1.0f)->SetDelay(0.5f);
  bool killed = false;
  s->OnKill([&] { killed = true; });
  DestroyImmediate(go2.get());
  // The tween is still in its delay, yet the next update finds the target gone and kills it. The
  // kill callback runs even though the tween never started.
  RunFrames(1, 0.02f);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndTheTweenGoesOn) {
  int updates = 0;
  bool completed = false;
  FloatTo(1.0f, 0.1f)
      ->OnUpdate([&] {
        ++updates;
        throw std::runtime_error("update failed");
      })
      ->OnComplete([&] { completed = true; });
  int after = 0;
  // This call and the next come due on the same frame. The second must still run after the first
  // has thrown.
  Tween::DelayedCall(0.05f, [] { throw std::runtime_error("delayed failed"); });
  Tween::DelayedCall(0.05f, [&] { ++after; });
  RunFrames(10, 0.02f);
  // 0.1 s at 0.02 s a frame is five updates. Each one throws, and the tween still reaches its end
  // and completes.
  EXPECT_EQ(updates, 5);
  EXPECT_TRUE(completed);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(LogContains("update failed"));
  EXPECT_TRUE(LogContains("delayed failed"));
}

TEST_F(TweenTest, ThrowingSetterKillsTheTween) {
  bool killed = false;
  int sets = 0;
  auto t = Tween::To<float>([] { return 0.0f; },
                            [&](float) {
                              if (++sets == 3) throw std::runtime_error("setter failed");
                            },
                            1.0f, 1.0f)
               ->OnKill([&] { killed = true; });
  // Ten frames are 0.2 s of a 1 s tween, so it can't have ended by itself: the kill comes from the
  // third write. Unlike a throwing callback, a throwing setter stops the tween, and the kill
  // callback still runs.
  RunFrames(10, 0.02f);
  EXPECT_EQ(sets, 3);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(LogContains("setter failed"));
}

TEST_F(TweenTest, IntAndQuaternionValues) {
  std::vector<int32_t> seen;
  Tween::Value(0, 100, 0.1f, [&](int32_t v) { seen.push_back(v); })->SetEase(Ease::Linear);
  RunFrames(5, 0.02f);
  // Each frame is a fifth of the 0.1 s, so the steps are 20. The start value 0 is not reported:
  // the first call comes with the first frame's progress.
  EXPECT_EQ(seen, (std::vector<int32_t>{20, 40, 60, 80, 100}));

  Quaternion q = Quaternion::Euler(0, 0, 350);
  Tween::To<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 0, 10), 1.0f)
      ->SetEase(Ease::Linear);
  // Half of the way from 350 to 10 degrees is 0 by the short arc of 20 degrees. By the long arc it
  // would be 180.
  RunFrames(25, 0.02f);
  EXPECT_LT(Quaternion::Angle(q, Quaternion::identity()), 0.01f);  // through 0, the short way
  RunFrames(25, 0.02f);
  EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 0, 10)), 0.01f);

  // Incremental loops keep turning: two quarter turns end half a turn round.
  q = Quaternion::identity();
  Tween::To<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 0, 90), 0.2f)
      ->SetLoops(2, LoopType::Incremental);
  // 20 frames are 0.4 s, two loops of 0.2 s. The second loop starts from 90 and adds another 90.
  // The ease doesn't matter, since just the end is checked.
  RunFrames(20, 0.02f);
  EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 0, 180)), 0.01f);
}

TEST_F(TweenTest, KillAllFromACallbackInTheMiddleOfAFrame) {
  auto other = FloatTo(1.0f, 1.0f);
  bool otherKilled = false;
  other->OnKill([&] { otherKilled = true; });
  TweenPtr late;
  // 0.04 s ends on the second frame, so KillAll runs from inside the update of that frame, while
  // the tweens are being gone through.
  Tween::Value(0.0f, 1.0f, 0.04f, [](float) {})->OnComplete([&] {
    Tween::KillAll();
    late = Tween::Value(0.0f, 1.0f, 0.1f, [](float) {});  // created after the kill: it runs
  });
  RunFrames(2, 0.02f);
  EXPECT_TRUE(otherKilled);
  ASSERT_TRUE(late);
  EXPECT_TRUE(late->IsActive());
  RunFrames(5, 0.02f);
  // The tween has been killed by now, but the pointer kept here still reports that it completed.
  EXPECT_TRUE(late->IsComplete());
  EXPECT_EQ(Tween::PlayingTweens(), 0);
}

// A callback that replaces itself keeps what it captured until it returns, and the new one runs next time.
TEST_F(TweenTest, StepCallbackReplacingItselfRunsToItsEnd) {
  auto tween = FloatTo(1.0f, 0.1f)->SetEase(Ease::Linear)->SetLoops(3);
  auto label = std::make_shared<std::string>("first");
  tween->OnStepComplete([this, tween, label] {
    tween->OnStepComplete([this] { calls.push_back("second"); });
    calls.push_back(*label);  // the old callback's captures are still alive here
  });
  // From here the callback's own copy is the sole owner of the string. If setting the new callback
  // destroyed the old one at once, the read after it would use freed memory.
  label.reset();
  // Three loops of 0.1 s end within these 0.4 s: the first step runs the old callback, the other
  // two the new one.
  RunFrames(20, 0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(TweenTest, ResetKillsEverythingWithoutCallbacks) {
  bool killed = false;
  FloatTo(1.0f, 1.0f)->OnKill([&] { killed = true; });
  // A reset drops the tweens without calling OnKill, unlike the kills above.
  Application::ResetForTests();
  EXPECT_EQ(Tween::PlayingTweens(), 0);
  EXPECT_FALSE(killed);
}

// A manual tween stands still through frames and moves only by the caller's steps, from the step after it was
// made manual; one it makes in its callback waits for the next step, and a killed one leaves the manual list.
TEST_F(TweenTest, AManualTweenMovesOnlyByTheCallersSteps) {
  TweenPtr second;
  auto first = SetManualUpdate(FloatTo(1.0f, 0.1f)->SetEase(Ease::Linear)->OnComplete([&] {
    second = SetManualUpdate(Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}));
  }));
  // These 0.5 s are five times the tween's duration, so any link to the frames would show.
  RunFrames(10, 0.05f);
  EXPECT_EQ(value, 0.0f) << "moved by the frames";
  // Each step is half of the 0.1 s, so the value goes to 0.5 and then to 1.
  ManualUpdateTweens(0.05f, 0.05f);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
  ManualUpdateTweens(0.05f, 0.05f);
  EXPECT_EQ(value, 1.0f);
  ASSERT_TRUE(second);
  // The second tween was made during the step that completed the first, and that step must not
  // move it.
  EXPECT_EQ(second->Elapsed(), 0.0f);
  RunFrames(3, 0.05f);
  EXPECT_EQ(second->Elapsed(), 0.0f);
  ManualUpdateTweens(0.25f, 0.25f);
  EXPECT_NEAR(second->Elapsed(), 0.25f, 1e-6f);
  second->Kill(false);
  RunFrames(1);
  EXPECT_EQ(Tween::PlayingTweens(), 0);
}

}  // namespace
