// Legacy animations: named clips, wrap modes at the clip end and their events.
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animation.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Checks Animation by letting a real clip play frame by frame while this component, on the same
// object, notes the number each OnStep event carries. The fixture loads the shared Wave clip and
// registers it by name, and the tests advance time with RunFrames or RunSeconds, then compare the
// recorded steps with the playing state. Sixty frames make one second, which is the clip's length.
class Stepper : public Behaviour {
 public:
  std::vector<int32_t> steps;
  void OnStep(int32_t n) { steps.push_back(n); }
};
ENGINE_MESSAGE_RECEIVER(Stepper, OnStep);

class AnimationTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto go = GameObject::Create("Waver");
    stepper = go->AddComponent<Stepper>();
    animation = go->AddComponent<Animation>();
    wave = Resources::Load<AnimationClip>("Tests/Media/Wave");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the clip
    // without checking it again.
    ASSERT_TRUE(wave);
    animation->AddClip(wave, "Wave");
  }
  Ref<Stepper> stepper;
  Ref<Animation> animation;
  std::shared_ptr<AnimationClip> wave;
};

TEST_F(AnimationTest, OnceClipPlaysItsLengthRaisingItsEventsThenStopsAndRewinds) {
  EXPECT_FALSE(animation->isPlaying());
  ASSERT_TRUE(animation->Play("Wave"));
  EXPECT_TRUE(animation->IsPlaying("Wave"));
  RunFrames(1);
  EXPECT_EQ(stepper->steps, std::vector<int32_t>{0});  // the event at the start
  RunFrames(30);
  EXPECT_EQ(stepper->steps, (std::vector<int32_t>{0, 1}));
  // 1 + 30 frames of a 60-frame clip have passed.
  EXPECT_NEAR((*animation)["Wave"]->normalizedTime(), 31.0f / 60.0f, 1e-4f);
  RunFrames(29);  // 1 s
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FLOAT_EQ((*animation)["Wave"]->time, 0.0f);
  // Rewinding to 0 does not raise the start event a second time.
  EXPECT_EQ(stepper->steps.size(), 2u);
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEnd) {
  struct Case {
    WrapMode mode;
    bool playingAfter;
    size_t steps;  // after 2.25 s
  };
  // In 2.25 s the looping clip starts three times and passes its middle event twice, giving 5
  // steps; the other modes go through the clip once and give 2.
  const Case cases[] = {{WrapMode::Loop, true, 5}, {WrapMode::ClampForever, true, 2}, {WrapMode::Once, false, 2}};
  for (const auto& c : cases) {
    stepper->steps.clear();
    (*animation)["Wave"]->wrapMode = c.mode;
    animation->Play("Wave");
    RunSeconds(2.25f);
    EXPECT_EQ(animation->isPlaying(), c.playingAfter) << static_cast<int>(c.mode);
    EXPECT_EQ(stepper->steps.size(), c.steps) << static_cast<int>(c.mode);
    // ClampForever is still playing here, so it has to be stopped for the next mode to begin from
    // the start.
    animation->Stop();
  }
}

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyAndUnknownNamesAreRefused) {
  engine::MediaRequestLog::SetRecording(true);
  auto go = GameObject::Create("Auto");
  // The object is inactive while the clip is assigned, so the automatic play on activation finds
  // it.
  go->SetActive(false);
  auto anim = go->AddComponent<Animation>();
  anim->clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"name":"spin","length":0.5,"wrapMode":"Loop"})"));
  go->SetActive(true);
  EXPECT_TRUE(anim->IsPlaying("spin"));
  // The default clip counts as one of the clips although AddClip was not called.
  EXPECT_EQ(anim->GetClipCount(), 1);
  EXPECT_FALSE(anim->Play("nothing"));
  EXPECT_TRUE(LogContains("could not be played because it couldn't be found"));
  EXPECT_TRUE(anim->IsPlaying("spin"));
  // The automatic start and the refused "nothing" both count as Play requests.
  EXPECT_EQ(anim->CountRequests("Play"), 2u);
}

}  // namespace
