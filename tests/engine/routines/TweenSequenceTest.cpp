// Sequences: timeline building, callback order, loops, nested targets and refusals.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/TweenShortcuts.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Builds timelines out of small tweens, steps them with RunFrames(frame count, seconds per frame)
// and compares values, callback order and durations with times worked out by hand. Tweens made by
// the helpers write into the fixture's value, and noted callbacks append to calls. GoogleTest
// constructs a new fixture for each test, so both start fresh, but a test that runs several
// sequences has to reset value itself. Sequences are assembled before the first frame runs,
// because a started one refuses further additions.
class TweenSequenceTest : public engine::testing::EngineTest {
 protected:
  float value = 0.0f;
  std::vector<std::string> calls;

  // Drives the shared value through a getter and setter, so tweens chained in one sequence act on
  // the same number. Linear ease keeps expected values simple: halfway in time is halfway in
  // value.
  TweenPtr Linear(float end, float duration) {
    return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
        ->SetEase(Ease::Linear);
  }
  TweenCallback Note(const std::string& name) {
    return [this, name] { calls.push_back(name); };
  }
  // Hands back the same tween, so it can be wrapped inline inside Append or Join.
  TweenPtr Recorded(TweenPtr t, const std::string& name) {
    t->OnStart(Note(name + ".start"));
    t->OnStepComplete(Note(name + ".step"));
    t->OnComplete(Note(name + ".complete"));
    t->OnKill(Note(name + ".kill"));
    return t;
  }
};

TEST_F(TweenSequenceTest, CallbacksRunInTimelineOrder) {
  auto seq = Sequence::Create();
  seq->PrependCallback(Note("P"));
  seq->Append(Recorded(Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}), "a"));
  seq->AppendCallback(Note("B"));
  seq->Append(Recorded(Tween::Value(0.0f, 1.0f, 0.2f, [](float) {}), "b"));
  seq->Join(Recorded(Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}), "c"));
  // An absolute time, independent of what was appended last: 0.15 falls after c starts at 0.1 and
  // before it ends at 0.2.
  seq->InsertCallback(0.15f, Note("I"));
  seq->AppendInterval(0.1f);
  seq->AppendCallback(Note("E"));
  Recorded(seq, "seq");
  // a fills 0 to 0.1, b 0.1 to 0.3 and the interval 0.3 to 0.4. c joins b at 0.1 and ends earlier,
  // so it adds nothing, and callbacks take no time.
  EXPECT_FLOAT_EQ(seq->Duration(), 0.4f);
  RunFrames(25, 0.02f);
  // b and c start at the same time and keep the order in which they were added. No kill entry is
  // expected for the nested tweens, just the one from the sequence.
  EXPECT_EQ(calls, (std::vector<std::string>{"seq.start", "P", "a.start", "a.step", "a.complete", "B", "b.start",
                                             "c.start", "I", "c.step", "c.complete", "b.step", "b.complete", "E",
                                             "seq.step", "seq.complete", "seq.kill"}));
}

TEST_F(TweenSequenceTest, WindowOpenScalesThroughOvershootAndEndsExactly) {
  auto go = GameObject::Create("Window");
  Transform* t = go->transform();
  t->SetLocalScale(Vector3::zero());
  bool done = false;
  auto seq = Sequence::Create();
  seq->Append(tween::DOScale(t, 1.1f, 0.15f));
  seq->Append(tween::DOScale(t, 1.0f, 0.1f));
  seq->OnComplete([&] { done = true; });
  RunFrames(9, 1.0f / 60.0f);  // 0.15 s
  EXPECT_NEAR(t->localScale().x, 1.1f, 1e-4f);
  // 14 frames make about 0.233 s, just short of the 0.25 s end, so completion must land on the
  // next frame.
  RunFrames(5, 1.0f / 60.0f);
  EXPECT_FALSE(done);
  RunFrames(1, 1.0f / 60.0f);  // 0.25 s
  EXPECT_TRUE(done);
  EXPECT_EQ(t->localScale().x, 1.0f);
  EXPECT_EQ(t->localScale(), Vector3::one());
}

TEST_F(TweenSequenceTest, SequenceLoops) {
  struct Case {
    LoopType type;
    std::vector<float> values;  // every 0.25 s
    int startCalls, endCalls;
  };
  // Each loop lasts 0.5 s. At exactly 0.5 s Restart already shows the second loop's start, 0,
  // while Yoyo is at its turning point, 1. Callbacks are expected once per forward pass, so Yoyo's
  // way back adds no calls.
  const std::vector<Case> cases = {
      {LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}, 2, 2},
      {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The Restart case leaves value at 1; without the reset Yoyo would tween from 1 to 1.
    value = 0.0f;
    int startCalls = 0, endCalls = 0, steps = 0;
    auto seq = Sequence::Create();
    seq->AppendCallback([&] { ++startCalls; });
    seq->Append(Linear(1.0f, 0.5f));
    seq->AppendCallback([&] { ++endCalls; });
    seq->SetLoops(2, c.type)->OnStepComplete([&] { ++steps; });
    for (size_t i = 0; i < c.values.size(); ++i) {
      RunFrames(25, 0.01f);
      EXPECT_NEAR(value, c.values[i], 1e-4f) << "at " << (i + 1) * 0.25f << " s";
    }
    EXPECT_EQ(startCalls, c.startCalls);
    EXPECT_EQ(endCalls, c.endCalls);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(seq->IsActive());
  }
}

TEST_F(TweenSequenceTest, PrependInsertJoinAndNestedDelays) {
  std::vector<std::pair<std::string, int>> starts;
  int frame = 0;
  // The name is copied because the argument is a temporary, while frame is captured by reference
  // so that it is read when the tween starts.
  auto mark = [&](const std::string& name) { return [&, name] { starts.push_back({name, frame}); }; };
  auto seq = Sequence::Create();
  seq->Append(Tween::Value(0.0f, 1.0f, 0.2f, [](float) {})->OnStart(mark("a")));    // ends at [0.2, 0.4]
  seq->Prepend(Tween::Value(0.0f, 1.0f, 0.1f, [](float) {})->OnStart(mark("b")));   // ends at [0.1, 0.2]
  seq->PrependInterval(0.1f);
  seq->Insert(0.0f, Tween::Value(0.0f, 1.0f, 0.05f, [](float) {})->OnStart(mark("c")));
  seq->Join(Tween::Value(0.0f, 1.0f, 0.3f, [](float) {})->OnStart(mark("d")));       // with c, at 0
  // The delay counts inside the sequence: inserted at 0.1 with 0.2 of delay, e starts at 0.3,
  // which is frame 6 at 0.05 s per frame.
  seq->Insert(0.1f, Tween::Value(0.0f, 1.0f, 0.1f, [](float) {})->SetDelay(0.2f)->OnStart(mark("e")));
  EXPECT_FLOAT_EQ(seq->Duration(), 0.4f);
  for (frame = 1; frame <= 8; ++frame) RunFrames(1, 0.05f);
  EXPECT_EQ(starts, (std::vector<std::pair<std::string, int>>{{"c", 1}, {"d", 1}, {"b", 2}, {"a", 4}, {"e", 6}}));
}

TEST_F(TweenSequenceTest, SequenceEaseShapesTheWholeTimeline) {
  auto seq = Sequence::Create();
  seq->Append(Linear(1.0f, 1.0f));
  seq->SetEase(Ease::InQuad);
  RunFrames(25, 0.02f);
  // Half of the 1 s timeline eases to 0.5 * 0.5 = 0.25, and the linear tween inside is sampled
  // there.
  EXPECT_NEAR(value, 0.25f, 1e-4f);
}

TEST_F(TweenSequenceTest, NestedTweenOnDestroyedObjectStopsAndTheSequenceGoesOn) {
  auto go = GameObject::Create("Flying");
  bool nestedKilled = false, done = false;
  auto seq = Sequence::Create();
  seq->Append(tween::DOMove(go->transform(), Vector3(10, 0, 0), 0.2f)->OnKill([&] { nestedKilled = true; }));
  seq->Append(Linear(1.0f, 0.2f));
  seq->OnComplete([&] { done = true; });
  RunFrames(5, 0.02f);
  // 0.1 s in, the move is half done and the second tween has not begun.
  DestroyImmediate(go.get());
  RunFrames(20, 0.02f);
  EXPECT_TRUE(nestedKilled);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 1.0f);

  // A sequence whose own target goes is killed whole.
  auto owner = GameObject::Create("Owner");
  bool killed = false;
  // The first part left value at 1, where a tween to 1 would change nothing and the final
  // comparison would prove nothing.
  value = 0.0f;
  auto seq2 = Sequence::Create();
  seq2->Append(Linear(1.0f, 1.0f));
  seq2->SetTarget(owner.get())->OnKill([&] { killed = true; });
  RunFrames(5, 0.02f);
  float before = value;
  DestroyImmediate(owner.get());
  RunFrames(5, 0.02f);
  EXPECT_TRUE(killed);
  EXPECT_EQ(value, before);
}

TEST_F(TweenSequenceTest, KillWithCompletingRunsTheRestOfTheTimeline) {
  auto seq = Sequence::Create();
  seq->Append(Linear(1.0f, 0.2f));
  seq->AppendCallback(Note("mid"));
  seq->Append(Linear(3.0f, 0.2f));
  seq->OnComplete(Note("complete"));
  seq->OnKill(Note("kill"));
  RunFrames(2, 0.02f);
  // Only 0.04 s has run, so the rest of the first tween, the callback and the whole second tween
  // must be carried out inside this call, before complete and kill.
  seq->Kill(true);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"mid", "complete", "kill"}));
}

TEST_F(TweenSequenceTest, RefusesChangesOnceStartedAndControlOfNestedTweens) {
  auto inner = Linear(1.0f, 0.2f);
  auto seq = Sequence::Create();
  seq->Append(inner);
  seq->Append(inner);  // already nested
  EXPECT_TRUE(LogContains("already belongs to a sequence"));
  EXPECT_FLOAT_EQ(seq->Duration(), 0.2f);
  // Refused, since the sequence controls its nested tweens: inner stays active and a message is
  // logged.
  inner->Kill();
  EXPECT_TRUE(inner->IsActive());
  EXPECT_TRUE(LogContains("inside a sequence"));
  EXPECT_EQ(Tween::PlayingTweens(), 1);  // the nested tween is the sequence's own

  // One frame is enough to start the sequence, which is what closes it to changes.
  RunFrames(1, 0.02f);
  seq->AppendInterval(1.0f);
  EXPECT_TRUE(LogContains("refused once the sequence has started"));
  EXPECT_FLOAT_EQ(seq->Duration(), 0.2f);

  auto looping = Linear(1.0f, 0.1f)->SetLoops(-1);
  auto seq2 = Sequence::Create();
  seq2->Append(looping);
  // An endless loop count is taken as a single pass when nested, which keeps the sequence's
  // duration finite.
  EXPECT_FLOAT_EQ(seq2->Duration(), 0.1f);
}

TEST_F(TweenSequenceTest, RestartReplaysFromTheStart) {
  auto seq = Sequence::Create();
  seq->AppendCallback(Note("begin"));
  seq->Append(Linear(1.0f, 0.2f));
  // Keeps the finished sequence alive; 15 frames run 0.3 s, past its 0.2 s end, and Restart still
  // has to work.
  seq->SetAutoKill(false);
  RunFrames(15, 0.02f);
  EXPECT_EQ(value, 1.0f);
  seq->Restart();
  // Restart rewinds value at once, before another frame runs.
  EXPECT_EQ(value, 0.0f);
  RunFrames(5, 0.02f);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"begin", "begin"}));
}

}  // namespace
