// The animator: clip events by frame, transitions by trigger, bool, int and exit time, cross-fades, play rules and reset.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/assets/Sprite.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/Animator.h"
#include "engine/media/RuntimeAnimatorController.h"
#include "engine/media/SpriteRenderer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Drives an Animator through whole frames and checks its state, its parameters and the events its
// clips raise. The fixture puts this receiver and the animator on one object, so events named
// OnHalf and OnAnimationEvent arrive here and can be counted. Most tests use the shared Door
// controller; others build small controllers from JSON to reach one special case. Parameter
// changes and requests made between frames show their effect after the next frame, so the tests
// run a frame before they look at the state.
class DoorEvents : public Behaviour {
 public:
  int halves = 0;
  std::vector<std::string> texts;
  void OnHalf() { ++halves; }
  void OnAnimationEvent(const std::string& text) { texts.push_back(text); }
};
ENGINE_MESSAGE_RECEIVER(DoorEvents, OnHalf);
ENGINE_MESSAGE_RECEIVER(DoorEvents, OnAnimationEvent);

// Does whatever a test asks when the half-way event arrives.
class Wrecker : public Behaviour {
 public:
  // Must be set before the event arrives, because calling an empty std::function throws.
  std::function<void()> action;
  void OnHalf() { action(); }
};
ENGINE_MESSAGE_RECEIVER(Wrecker, OnHalf);

class AnimatorTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto go = GameObject::Create("Door");
    events = go->AddComponent<DoorEvents>();
    animator = go->AddComponent<Animator>();
    // The controller comes from the shared test assets, so the state names, clip lengths and
    // parameter defaults expected below depend on that asset.
    animator->SetRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Tests/Media/Door"));
    ASSERT_TRUE(animator->runtimeAnimatorController());
  }
  // Accepts the short state name or the one with its layer, such as "Base Layer.Open", and looks
  // at the base layer unless told otherwise.
  bool In(const std::string& state, int layer = 0) {
    return animator->GetCurrentAnimatorStateInfo(layer).IsName(state);
  }
  Ref<Animator> animator;
  Ref<DoorEvents> events;
};

TEST_F(AnimatorTest, EventAtHalfOfAOneSecondClipFiresOnceInTheFrameThatPassesIt) {
  // Checking each frame, not just the last, catches an event that fires too early.
  for (int frame = 1; frame < 30; ++frame) {
    RunFrames(1);
    ASSERT_EQ(events->halves, 0) << "frame " << frame;
  }
  RunFrames(1);  // 30 × 1/60 s reaches 0.5 s
  EXPECT_EQ(events->halves, 1);
  RunFrames(29);
  EXPECT_EQ(events->halves, 1);
  // 30 + 29 + 31 frames make 90, or 1.5 s, which is the half-way point of the second loop.
  RunFrames(31);  // the looping clip passes 0.5 s again in its second loop
  EXPECT_EQ(events->halves, 2);
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

TEST_F(AnimatorTest, TriggerTakesTheTransitionOnceAndExitTimeMovesOnAtTheClipEnd) {
  RunFrames(1);
  animator->SetTrigger("open");
  // A trigger reads as a true bool until a transition uses it up.
  EXPECT_TRUE(animator->GetBool("open"));
  EXPECT_TRUE(In("Idle"));  // takes effect at the animator's next advance
  RunFrames(1);
  EXPECT_TRUE(In("Open"));
  EXPECT_TRUE(In("Base Layer.Open"));
  EXPECT_FALSE(animator->GetBool("open"));  // consumed
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.5f);

  // The frame that took the transition gave Open no playing time, so its 0.5 s clip needs 30 more
  // frames, and after 29 the end event is still due.
  RunFrames(29);
  EXPECT_TRUE(events->texts.empty());
  RunFrames(1);  // 0.5 s into the half-second clip: its end event, then the exit-time transition
  EXPECT_EQ(events->texts, std::vector<std::string>{"Opened"});
  EXPECT_TRUE(In("Closed"));
  // Another second in Closed must not raise the end event again.
  RunSeconds(1.0f);
  EXPECT_EQ(events->texts.size(), 1u);
  // An empty state has length 0 and reads as finished once it has run.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.0f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, BoolAndIntConditionsIncludingAnAnyStateTransition) {
  animator->SetBool("walking", true);
  RunFrames(1);
  EXPECT_TRUE(In("Walk"));
  RunFrames(10);  // the any-state transition does not restart the state it leads to
  EXPECT_TRUE(In("Walk"));
  // Eleven frames have run since the bool was set, but the first only took the transition, so the
  // 1 s clip stands at 10/60.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 10.0f / 60.0f, 1e-4f);
  animator->SetBool("walking", false);
  RunFrames(1);
  EXPECT_TRUE(In("Idle"));

  // The value 1 is the controller's default, as nothing has set the parameter yet.
  EXPECT_EQ(animator->GetInteger("level"), 1);
  animator->SetInteger("level", 2);
  RunFrames(1);
  EXPECT_TRUE(In("Idle"));  // greater than 2 does not hold for 2
  animator->SetInteger("level", 3);
  RunFrames(1);
  EXPECT_TRUE(In("Fast"));
  AnimatorStateInfo fast = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(fast.length, 0.5f);  // a 1 s clip at speed 2
  EXPECT_FLOAT_EQ(fast.speed, 2.0f);
  EXPECT_TRUE(fast.loop);
  // This is the parameter named "speed" at its default, separate from the state's own speed of 2
  // checked above.
  EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.5f);
}

TEST_F(AnimatorTest, CrossFadesBlendForTheirDurationThenSwitch) {
  engine::MediaRequestLog::SetRecording(true);
  RunFrames(1);
  // CrossFade takes its duration as a share of the current state's length: 0.5 of 1 s is 30
  // frames.
  animator->CrossFade("Walk", 0.5f);  // half of the 1 s Idle
  RunFrames(1);
  EXPECT_TRUE(animator->IsInTransition(0));
  // During the blend the old state is still the current one and the target is reported as the next
  // state.
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));
  ASSERT_EQ(animator->GetNextAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(animator->GetNextAnimatorClipInfo(0)[0].clip->name, "walk");
  // The frame that began the fade counts towards it, so 1 + 29 frames complete the 30.
  RunFrames(29);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(In("Walk"));
  // With no transition under way the next state info is empty, and its hash is 0.
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);

  // Here the duration is in seconds, whatever the state's length: 0.25 s is 15 frames, so the fade
  // still runs after 14 and ends with one more.
  animator->CrossFadeInFixedTime("Idle", 0.25f);
  RunFrames(14);
  EXPECT_TRUE(animator->IsInTransition(0));
  RunFrames(1);
  EXPECT_TRUE(In("Idle"));
  EXPECT_EQ(animator->CountRequests("CrossFade", "Walk"), 1u);
  EXPECT_EQ(animator->CountRequests("CrossFadeInFixedTime", "Idle"), 1u);
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessATimeIsGivenAndFindsTheLayer) {
  engine::MediaRequestLog::SetRecording(true);
  RunFrames(18);  // 0.3 s into Idle
  animator->Play("Idle");
  RunFrames(1);
  // Without a start time, playing the running state leaves it alone: 18 + 1 frames have passed.
  // The same call with time 0 restarts it, so only 1/60 has passed afterwards.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 19.0f / 60.0f, 1e-4f);
  animator->Play("Idle", 0, 0.0f);
  RunFrames(1);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f / 60.0f, 1e-4f);
  // Layer -1 looks for the state across the layers. Starting at 0.5, one frame at speed 2 adds
  // 2/60 of the 1 s clip.
  animator->Play(Animator::StringToHash("Fast"), -1, 0.5f);
  RunFrames(1);
  EXPECT_TRUE(In("Fast"));
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 2.0f / 60.0f, 1e-4f);

  animator->Play("Blink", -1, 0.0f);  // only the second layer has it
  RunFrames(1);
  EXPECT_TRUE(In("Blink", 1));
  // Starting Blink on the second layer leaves the base layer's state as it was.
  EXPECT_TRUE(In("Fast", 0));

  animator->Play("Nowhere");
  RunFrames(1);
  EXPECT_TRUE(LogContains("State could not be found"));
  // An unknown state is logged and the current one keeps playing.
  EXPECT_TRUE(In("Fast"));

  // Both the short name and the name with its layer give a hash that finds the state.
  EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Open")));
  EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Base Layer.Open")));
  EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("Open")));
  // There are two layers, 0 and 1, so index 2 is out of range and answers false instead of
  // failing.
  EXPECT_FALSE(animator->HasState(2, Animator::StringToHash("Open")));
  EXPECT_EQ(animator->layerCount(), 2);
  EXPECT_EQ(animator->GetLayerIndex("Overlay"), 1);
  // All five calls count: two for Idle, then Fast by its hash, Blink, and the refused Nowhere.
  EXPECT_EQ(animator->CountRequests("Play"), 5u);
}

TEST_F(AnimatorTest, DisablingOrSwappingTheControllerStartsOverFromTheDefaults) {
  animator->SetBool("walking", true);
  RunFrames(1);
  ASSERT_TRUE(In("Walk"));
  // Switching the object off drops the running state and the parameter values, and both are back
  // at their defaults without a frame being run.
  animator->gameObject()->SetActive(false);
  animator->gameObject()->SetActive(true);
  EXPECT_TRUE(In("Idle"));
  EXPECT_FALSE(animator->GetBool("walking"));

  animator->keepAnimatorStateOnDisable = true;
  // The reset above cleared the bool, so it has to be set again before there is a Walk state to
  // keep.
  animator->SetBool("walking", true);
  RunFrames(1);
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_TRUE(In("Walk"));

  auto other = RuntimeAnimatorController::FromJson(nlohmann::json::parse(R"({
      "clips": [{"name": "spin", "length": 2}],
      "layers": [{"states": [{"name": "Spin", "clip": "spin"}]}]})"));
  animator->SetRuntimeAnimatorController(other);
  // The new controller's default state is current at once, before any frame has run.
  EXPECT_TRUE(In("Spin"));
  // The new controller declares no parameters, so "walking" is gone with the old one, and setting
  // it is logged.
  EXPECT_EQ(animator->parameterCount(), 0);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f);
  animator->SetBool("walking", true);
  EXPECT_TRUE(LogContains("Parameter 'walking' does not exist."));

  animator->SetRuntimeAnimatorController(nullptr);
  animator->Play("Spin");
  EXPECT_TRUE(LogContains("Animator is not playing an AnimatorController"));
  // A frame with no controller set has to run through without crashing.
  RunFrames(1);
}

TEST_F(AnimatorTest, ClipsOfTheControllerAndManualSteppingInUnscaledTime) {
  // This is a reference into the controller, so the controller has to stay alive while the list is
  // read.
  const auto& clips = animator->runtimeAnimatorController()->animationClips;
  ASSERT_EQ(clips.size(), 4u);
  EXPECT_EQ(clips[1]->name, "open");
  EXPECT_FLOAT_EQ(clips[1]->length, 0.5f);
  // The default state's clip can be read before the first frame.
  ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip->name, "idle");

  // Disabled, the animator gets no time from frames, so the single OnHalf comes from the manual
  // step of 0.5 s.
  animator->SetEnabled(false);
  animator->Update(0.5f);  // manual steps run without the frame's advance
  EXPECT_EQ(events->halves, 1);

  animator->SetEnabled(true);
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  // With game time stopped, only unscaled time can carry the clip past 0.5 s and raise the second
  // event.
  Time::SetTimeScale(0.0f);
  RunSeconds(1.0f);
  EXPECT_EQ(events->halves, 2);
}

TEST_F(AnimatorTest, ReceiverMayDestroyOrResetTheAnimatorItListensTo) {
  auto controller = animator->runtimeAnimatorController();
  // Builds an object whose receiver acts on the animator in the middle of its update. The clip has
  // two OnHalf events at the same time and the controller has two layers, so when the first event
  // swaps, clears or destroys something, there is still another event and another layer to deal
  // with.
  auto make = [&](std::function<void(Animator&)> act) {
    auto go = GameObject::Create("Wreck");
    auto wrecker = go->AddComponent<Wrecker>();
    auto a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(
        RuntimeAnimatorController::FromJson(nlohmann::json::parse(R"({"clips":[{"name":"c","length":1,
            "events":[{"time":0.5,"function":"OnHalf"},{"time":0.5,"function":"OnHalf"}]}],
            "layers":[{"states":[{"name":"A","clip":"c"}]},{"states":[{"name":"B","clip":"c"}]}]})")));
    // The action keeps a bare pointer, so it may only run while the animator exists. The receiver
    // sits on the same object as the animator it acts on.
    Animator* raw = a.get();
    wrecker->action = [raw, act] { act(*raw); };
    return a;
  };
  auto swapped = make([&](Animator& a) { a.SetRuntimeAnimatorController(controller); });
  auto cleared = make([](Animator& a) { a.SetRuntimeAnimatorController(nullptr); });
  auto destroyed = make([](Animator& a) { DestroyImmediate(a.gameObject()); });
  // One second takes each clip past its events at 0.5 s, so the actions have run before the
  // checks.
  RunSeconds(1.0f);
  EXPECT_TRUE(swapped->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FALSE(cleared->runtimeAnimatorController());
  // The reference tests false once its object has been destroyed, so it can still be held and
  // asked here.
  EXPECT_FALSE(destroyed);
}

TEST_F(AnimatorTest, BadControllersAreRefusedWithTheFault) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // Each entry breaks one rule and gives a piece of the message that must name it, such as the
  // missing clip or state, so an error that arises for another reason does not pass.
  const Case cases[] = {
      {R"({"layers":[{"states":[{"name":"A","clip":"none"}]}]})", "no clip named \"none\""},
      {R"({"layers":[{"defaultState":"B","states":[{"name":"A"}]}]})", "has no state \"B\""},
      {R"({"layers":[{"states":[{"name":"A"}],"transitions":[{"from":"A","to":"Z","hasExitTime":true}]}]})",
       "has no state \"Z\""},
      {R"({"layers":[{"states":[{"name":"A"},{"name":"B"}],"transitions":[{"from":"A","to":"B"}]}]})",
       "needs a condition or an exit time"},
      {R"({"parameters":[{"name":"n","type":"int"}],"layers":[{"states":[{"name":"A"}],
          "transitions":[{"from":"Any","to":"A","conditions":[{"param":"n","mode":"if"}]}]}]})",
       "does not fit parameter \"n\""},
      {R"({"parameters":[{"name":"n","type":"vector"}]})", "unknown parameter type"},
      {R"({"clips":[{"name":"c","length":-1}]})", "not negative"},
      {R"([1,2])", "must be a JSON object"},
  };
  for (const auto& c : cases) {
    try {
      // The table's text has to be valid JSON: a parse error from nlohmann is not a
      // std::runtime_error and would get past the catch below.
      RuntimeAnimatorController::FromJson(nlohmann::json::parse(c.json), "bad");
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

}  // namespace

namespace {

// A clip's tracks: a child's sprite held from key to key and the object's own colour blended between keys,
// following the state's time, wrapped when it loops; a missing node is passed over.
TEST_F(AnimatorTest, TracksSetSpritesAndBlendColoursAtTheClipsTime) {
  auto go = GameObject::Create("Flash");
  auto child = GameObject::Create("img");
  // The track finds its node by the path "img" below the animator's object, so the child needs
  // both that name and this parent.
  child->transform()->SetParent(go->transform(), false);
  auto childRenderer = child->AddComponent<SpriteRenderer>();
  auto ownRenderer = go->AddComponent<SpriteRenderer>();
  auto flash = go->AddComponent<Animator>();
  flash->SetRuntimeAnimatorController(RuntimeAnimatorController::FromJson(nlohmann::json::parse(R"({
    "clips": [{"name": "blink", "length": 1, "loop": true, "tracks": [
      {"path": "img", "sprite": [{"time": 0, "sprite": "Tests/Media/Frames/a"}, {"time": 0.5, "sprite": "Tests/Media/Frames/b"}]},
      {"color": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#00000000"}]},
      {"path": "gone", "color": [{"time": 0, "color": "#FF0000"}]}]}],
    "layers": [{"name": "Base Layer", "defaultState": "Blink", "states": [{"name": "Blink", "clip": "blink"}]}]})")));
  RunFrames(15);  // 0.25 s
  // Fatal, because the next line reads through the pointer.
  ASSERT_TRUE(childRenderer->sprite);
  EXPECT_EQ(childRenderer->sprite->name, "a");
  // Colour goes from all ones to all zeros over 1 s, so at 0.25 s each channel is 0.75. This track
  // has no path and so acts on the animator's own object.
  EXPECT_NEAR(ownRenderer->color.r, 0.75f, 0.02f);
  EXPECT_NEAR(ownRenderer->color.a, 0.75f, 0.02f);
  RunFrames(30);  // 0.75 s
  // Sprites are not blended: from its key at 0.5 s, "b" holds until the loop returns to "a".
  EXPECT_EQ(childRenderer->sprite->name, "b");
  EXPECT_NEAR(ownRenderer->color.r, 0.25f, 0.02f);
  RunFrames(30);  // 1.25 s: the loop starts over
  EXPECT_EQ(childRenderer->sprite->name, "a");
  EXPECT_NEAR(ownRenderer->color.r, 0.75f, 0.02f);
  // The track for the node "gone" is skipped without logging an error.
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

// A component that takes named float values from a clip, told once per sample that changed them.
struct Dial : Behaviour, IAnimatedProperties {
  float angle = 0.0f;
  int applied = 0;
  // Returns false for a name it does not have, as with the "unknown" curve below, and then leaves
  // its value alone.
  bool SetAnimatedFloat(std::string_view field, float value) override {
    if (field != "angle") return false;
    angle = value;
    return true;
  }
  // Counts the notices, so the test can tell one per sample from one per curve.
  void OnDidApplyAnimationProperties() override { ++applied; }
};

TEST_F(AnimatorTest, FloatCurvesBlendNamedValuesAndTellTheComponentOnce) {
  auto go = GameObject::Create("Dial");
  auto dial = go->AddComponent<Dial>();
  // This local hides the fixture's animator of the same name, so the test works on the Dial
  // object.
  auto animator = go->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(RuntimeAnimatorController::FromJson(nlohmann::json::parse(R"({
    "clips": [{"name": "turn", "length": 1, "tracks": [{"floats": [
      {"field": "angle", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
      {"field": "unknown", "keys": [{"time": 0, "value": 1}]}]}]}],
    "layers": [{"name": "Base Layer", "defaultState": "Turn", "states": [{"name": "Turn", "clip": "turn"}]}]})")));
  RunFrames(30);  // 0.5 s
  // Half of the way from 0 to 90 is 45. One frame moves the value by 1.5, so the margin of 2
  // covers a frame either way.
  EXPECT_NEAR(dial->angle, 45.0f, 2.0f);
  const int before = dial->applied;
  EXPECT_GT(before, 0);
  RunFrames(1);
  EXPECT_EQ(dial->applied, before + 1) << "once per sample, whatever the number of curves";
  nlohmann::json bad = {{"name", "bad"}, {"length", 1},
                        {"tracks", nlohmann::json::parse(R"([{"floats": [{"field": "", "keys": [{"time": 0, "value": 1}]}]}])")}};
  // A curve with an empty field name could not be matched to a value and is refused when the clip
  // is read.
  EXPECT_THROW(AnimationClip::FromJson(bad), std::runtime_error);
}

TEST_F(AnimatorTest, ATrackNamingNoSpriteOrABadColourIsRefusedWithItsClip) {
  // The tracks fail for different reasons: a sprite that cannot be found, a colour that cannot be
  // parsed, a negative key time and a path that climbs with "..".
  for (const char* track : {R"({"sprite": [{"time": 0, "sprite": "Tests/Media/Frames/none"}]})",
                            R"({"color": [{"time": 0, "color": "red-ish"}]})",
                            R"({"color": [{"time": -1, "color": "#FFFFFF"}]})",
                            R"({"path": "../up", "color": [{"time": 0, "color": "#FFFFFF"}]})"}) {
    SCOPED_TRACE(track);
    // The rest of the clip has a valid name and length, so the exception has to come from the
    // track.
    nlohmann::json clip = {{"name", "bad"}, {"length", 1}, {"tracks", nlohmann::json::array({nlohmann::json::parse(track)})}};
    EXPECT_THROW(AnimationClip::FromJson(clip), std::runtime_error);
  }
}

}  // namespace
