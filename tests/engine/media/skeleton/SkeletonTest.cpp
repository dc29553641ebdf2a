// Skeleton animation state: track events, completion, queued entries, clearing and the skeleton components.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/media/skeleton/SkeletonAnimation.h"
#include "engine/media/skeleton/SkeletonGraphic.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

// Drives skeleton animations through simulated frames and checks which entry is current on a track
// and which events it raises. SetUp gives the hero component its data and then takes the animation
// state from it; this raw pointer belongs to the component, and tests use it to set, queue and
// clear entries. Listen writes an entry's events into heard under a tag, so that the order between
// two entries can be compared. The last tests check that SkeletonGraphic builds its state from
// fields set before it wakes.
class SkeletonTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data = Resources::Load<SkeletonData>("Tests/Media/Hero");
    ASSERT_TRUE(data);
    auto go = GameObject::Create("Hero");
    hero = go->AddComponent<SkeletonAnimation>();
    hero->skeletonDataAsset = data;
    state = hero->animationState();
    ASSERT_NE(state, nullptr);
  }
  // Writes what an entry hears, in order.
  void Listen(const std::shared_ptr<TrackEntry>& entry, const std::string& tag) {
    // Heard only for queued entries. SetAnimation makes its entry current before returning it, so
    // a listener added afterwards comes too late for that entry's start.
    entry->Start.Add([this, tag](TrackEntry*) { heard.push_back(tag + " start"); });
    entry->Interrupt.Add([this, tag](TrackEntry*) { heard.push_back(tag + " interrupt"); });
    entry->End.Add([this, tag](TrackEntry*) { heard.push_back(tag + " end"); });
    entry->Complete.Add([this, tag](TrackEntry*) { heard.push_back(tag + " complete"); });
    entry->Event.Add([this, tag](TrackEntry*, const skeleton::Event& e) {
      heard.push_back(tag + " event " + e.name + " " + std::to_string(e.intValue) + " " + e.stringValue);
    });
  }
  std::shared_ptr<SkeletonData> data;
  Ref<SkeletonAnimation> hero;
  AnimationState* state = nullptr;
  std::vector<std::string> heard;
};

TEST_F(SkeletonTest, DataGivesDurationsIncludingOnesReadFromKeyTimes) {
  ASSERT_TRUE(data->FindAnimation("attack"));
  EXPECT_FLOAT_EQ(data->FindAnimation("attack")->duration, 0.5f);
  EXPECT_FLOAT_EQ(data->FindAnimation("run")->duration, 0.8f);  // no "duration": the latest key
  // Names are matched by case, and an unknown name gives null here, whereas SetAnimation below
  // throws for one.
  EXPECT_EQ(data->FindAnimation("Attack"), nullptr);
  EXPECT_EQ(data->skins, std::vector<std::string>{"default"});
  EXPECT_THROW(state->SetAnimation(0, "fly", false), std::invalid_argument);
}

TEST_F(SkeletonTest, TrackEventFiresInItsFrameThenCompleteAtTheEndOnce) {
  auto entry = state->SetAnimation(0, "attack", false);
  Listen(entry, "attack");
  EXPECT_FLOAT_EQ(entry->animationEnd, 0.5f);
  // 14 frames are about 0.233 s, just short of the event at 0.25 s, which the next frame reaches.
  RunFrames(14);
  EXPECT_TRUE(heard.empty());
  RunFrames(1);  // 0.25 s
  EXPECT_EQ(heard, std::vector<std::string>{"attack event hit 7 slash"});  // int from the skeleton's defaults
  RunFrames(15);  // 0.5 s
  EXPECT_EQ(heard.back(), "attack complete");
  RunSeconds(1.0f);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(state->GetCurrent(0), entry);  // holds its end until replaced
  EXPECT_TRUE(entry->isComplete());
  EXPECT_FLOAT_EQ(entry->animationTime(), 0.5f);

  // Replacing an entry interrupts it and then ends it, in that order. Complete is not raised
  // again, since it was already reported at 0.5 s.
  state->SetAnimation(0, "idle", true);
  EXPECT_EQ(heard, (std::vector<std::string>{"attack event hit 7 slash", "attack complete", "attack interrupt",
                                             "attack end"}));
}

TEST_F(SkeletonTest, LoopingEntryCompletesEveryLoopAndTimeScalesMultiply) {
  auto entry = state->SetAnimation(0, "idle", true);
  int completes = 0;
  state->Complete.Add([&](TrackEntry*) { ++completes; });
  // Track time advances by real time times both scales. One second at 2.0 gives two loops of idle;
  // the next second at 2.0 * 0.5 adds one more, so trackTime ends at 3 and keeps counting across
  // loops.
  hero->timeScale = 2.0f;
  RunSeconds(1.0f);
  EXPECT_EQ(completes, 2);
  entry->timeScale = 0.5f;
  RunSeconds(1.0f);
  EXPECT_EQ(completes, 3);
  EXPECT_NEAR(entry->trackTime, 3.0f, 1e-3f);
}

TEST_F(SkeletonTest, QueuedEntryStartsWhenTheCurrentOneCompletes) {
  auto attack = state->SetAnimation(0, "attack", false);
  // A delay of 0 means "when the entry before it completes" and is turned into that entry's
  // length, 0.5 s for attack.
  auto run = state->AddAnimation(0, "run", true, 0.0f);
  Listen(attack, "attack");
  Listen(run, "run");
  EXPECT_FLOAT_EQ(run->delay, 0.5f);
  EXPECT_EQ(attack->next(), run);
  RunFrames(30);
  EXPECT_EQ(state->GetCurrent(0), attack);
  RunFrames(1);  // the frame after the end: the queued entry takes over, with this frame's time
  EXPECT_EQ(state->GetCurrent(0), run);
  EXPECT_NEAR(run->trackTime, 1.0f / 60.0f, 1e-5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"attack event hit 7 slash", "attack complete", "attack interrupt",
                                             "attack end", "run start"}));
  // A delay counts from the start of the entry before it.
  auto idle = state->AddAnimation(0, "idle", false, 0.3f);
  EXPECT_FLOAT_EQ(idle->delay, 0.3f);
  // run had already played one frame, so 0.3 s more carries it past the delay although its own 0.8
  // s are not over.
  RunSeconds(0.3f);
  EXPECT_EQ(state->GetCurrent(0), idle);
}

TEST_F(SkeletonTest, ClearingAndEmptyAnimationsEndTheTrack) {
  engine::MediaRequestLog::SetRecording(true);
  auto a = state->SetAnimation(1, "idle", true);
  auto queued = state->AddAnimation(1, "run", true, 0.0f);
  int disposed = 0;
  queued->Dispose.Add([&](TrackEntry*) { ++disposed; });
  Listen(a, "idle");
  // Clearing raises End without Interrupt, as nothing takes the entry's place. The queued entry
  // never started, so it is only disposed.
  state->ClearTrack(1);
  EXPECT_EQ(heard, std::vector<std::string>{"idle end"});
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(state->GetCurrent(1), nullptr);
  // Asking for a track that was never used gives null as well.
  EXPECT_EQ(state->GetCurrent(7), nullptr);

  auto b = state->SetAnimation(0, "attack", false);
  auto empty = state->SetEmptyAnimation(0, 0.0f);
  Listen(empty, "empty");
  EXPECT_EQ(empty->animation()->name, "<empty>");
  // With a mix time of 0 the empty animation is over at once; the track then has no entry at all,
  // unlike after attack, which would hold its last pose.
  RunFrames(2);
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  EXPECT_EQ(heard.back(), "empty end");

  state->SetAnimation(0, "idle", true);
  state->SetAnimation(2, "run", true);
  state->ClearTracks();
  EXPECT_TRUE(state->tracks().empty());
  // Counts the calls for tracks 1 and 0. The log is kept only because recording was turned on at
  // the top of the test.
  EXPECT_EQ(state->CountRequests("SetAnimation", "idle"), 2u);
}

TEST_F(SkeletonTest, GraphicStartsItsStartingAnimationWhenItWakesAndCanBeResetToATime) {
  auto go = GameObject::Create("Npc");
  // Keeps the component from waking before its data and starting animation are set, as it starts
  // that animation when it wakes.
  go->SetActive(false);
  auto graphic = go->AddComponent<SkeletonGraphic>();
  graphic->skeletonDataAsset = data;
  graphic->startingAnimation = "idle";
  graphic->startingLoop = true;
  go->SetActive(true);
  ASSERT_TRUE(graphic->animationState()->GetCurrent(0));
  EXPECT_EQ(graphic->animationState()->GetCurrent(0)->animation()->name, "idle");
  EXPECT_TRUE(graphic->animationState()->GetCurrent(0)->loop);

  // Clear, restart the starting animation once and jump into it.
  AnimationState* st = graphic->animationState();
  st->ClearTracks();
  auto entry = st->SetAnimation(0, graphic->startingAnimation, false);
  // Writing trackTime jumps within the entry; the next frame adds its own 1/60 s on top.
  entry->trackTime = 0.3f;
  RunFrames(1);
  EXPECT_NEAR(entry->animationTime(), 0.3f + 1.0f / 60.0f, 1e-5f);

  // While frozen, ten frames leave the time exactly where it was.
  graphic->freeze = true;
  RunFrames(10);
  EXPECT_NEAR(entry->animationTime(), 0.3f + 1.0f / 60.0f, 1e-5f);

  hero->SetAnimationName("run");
  EXPECT_EQ(state->GetCurrent(0)->animation()->name, "run");
  // Missing data is reported by the return value and the log, not by an exception as for an
  // unknown animation name.
  EXPECT_FALSE(hero->SetSkeletonData("Tests/Media/Missing"));
  EXPECT_TRUE(LogContains("could not be loaded"));
}

TEST_F(SkeletonTest, PrefabsSetTheSkeletonDataAndStartingAnimationBeforeAwakeAndClonesKeepThem) {
  auto prefab = Prefab::Parse(R"({"name": "Npc", "components": [{"type": "SkeletonGraphic",
      "skeletonDataAsset": "Tests/Media/Hero", "startingAnimation": "idle", "startingLoop": true, "timeScale": 2}]})",
                              "Npc.prefab.json");
  ASSERT_TRUE(prefab);
  auto npc = Instantiate(prefab);
  auto graphic = npc->GetComponent<SkeletonGraphic>();
  EXPECT_EQ(graphic->skeletonDataAsset, data);
  EXPECT_FLOAT_EQ(graphic->timeScale, 2.0f);
  ASSERT_TRUE(graphic->IsValid());  // built in Awake from the prefab's fields
  EXPECT_EQ(graphic->animationState()->GetCurrent(0)->animation()->name, "idle");

  // The clone points to the same skeleton data rather than to a copy, and carries the fields it
  // needs to start idle by itself.
  auto copy = Instantiate(npc.get())->GetComponent<SkeletonGraphic>();
  EXPECT_EQ(copy->skeletonDataAsset, data);
  EXPECT_EQ(copy->startingAnimation, "idle");
  EXPECT_TRUE(copy->startingLoop);
}

}  // namespace
