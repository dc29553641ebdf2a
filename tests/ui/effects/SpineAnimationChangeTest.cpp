// The skeletal animation switch: an index out of range is refused and leaves the current animation, the same
// index and loop setting change nothing without force, a changed loop setting restarts the animation, and a
// change the keyframe animation writes into the fields is applied that frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/media/skeleton/SkeletonData.h"
#include "support/EngineTest.h"
#include "ui/effects/SpineAnimationChange.h"

namespace {

class SpineAnimationChangeTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = engine::GameObject::Create("Npc");
    go->SetActive(false);
    auto graphic = go->AddComponent<engine::skeleton::SkeletonGraphic>();
    graphic->skeletonDataAsset = engine::skeleton::SkeletonData::FromJson(
        nlohmann::json::parse(R"({"animations": {"idle": {"duration": 2}, "wave": {"duration": 2}}})"));
    change = go->AddComponent<SpineAnimationChange>().get();
    change->AnimationIndex_Int = 1;
    change->AnimationLoop_Bool = true;
    go->SetActive(true);
  }
  std::shared_ptr<engine::skeleton::TrackEntry> Track() { return change->GetAnimationState()->GetCurrent(0); }
  engine::Ref<engine::GameObject> go;
  SpineAnimationChange* change = nullptr;
};

TEST_F(SpineAnimationChangeTest, EnablingStartsTheIndexedAnimationAndABadIndexKeepsIt) {
  ASSERT_EQ(change->GetAnimationCount(), 2);
  ASSERT_TRUE(Track());
  EXPECT_EQ(Track()->animation()->name, "wave");
  EXPECT_TRUE(Track()->loop);
  EXPECT_EQ(change->PlayName, "wave");
  change->AnimationIndex_Int = 2;
  EXPECT_FALSE(change->DidApplyAnimation(true));
  EXPECT_TRUE(LogContains("DidApplyAnimation error AnimationIndex_Int: 2"));
  EXPECT_EQ(Track()->animation()->name, "wave");
}

TEST_F(SpineAnimationChangeTest, TheSameSettingChangesNothingAndAChangedLoopRestarts) {
  RunFrames(30);
  const float played = Track()->trackTime;
  ASSERT_GT(played, 0.4f);
  EXPECT_FALSE(change->DidApplyAnimation(false));
  EXPECT_TRUE(LogContains("DidApplyAnimation same name: wave"));
  EXPECT_FLOAT_EQ(Track()->trackTime, played);
  // The keyframe animation turns looping off: the animation starts again from its start that frame.
  change->AnimationLoop_Bool = false;
  RunFrames(1);
  EXPECT_EQ(Track()->animation()->name, "wave");
  EXPECT_FALSE(Track()->loop);
  EXPECT_LT(Track()->trackTime, 0.1f);
  change->AnimationIndex_Int = 0;
  RunFrames(1);
  EXPECT_EQ(Track()->animation()->name, "idle");
}

}  // namespace
