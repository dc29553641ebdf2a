// The home screen's mission-chain panel: the bar animation after a won level and the multi-mission sequence.
#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "ui/home/UIMainGroupMissionChainPart.h"
#include "ui/missionchain/MissionChainTesting.h"

namespace ui_testing {
namespace {

class MissionChainPanelTest : public MissionChainTest {
 protected:
  UIMainGroupMissionChainPart* Panel() {
    auto go = engine::Instantiate(engine::Resources::Load<engine::Prefab>(UIMainGroupMissionChainPart::PrefabPath));
    return go ? go->GetComponent<UIMainGroupMissionChainPart>().get() : nullptr;
  }
  static std::string Label(UIMainGroupMissionChainPart* p) { return TextAt(p->transform(), "Slider/Text")->text(); }
  static engine::Animator* SliderAnimator(UIMainGroupMissionChainPart* p) {
    return AnimatorOf(p->transform()->Find("Slider"));
  }
};

TEST_F(MissionChainPanelTest, WithNoMissionDoneTheBarGrowsOverAThirdOfASecondAndTakesTheAmountAtItsEnd) {
  PlainChain(3, 1, 2);
  ChainSave()->SetCurMissionChainUnClearedCount(3);
  auto* p = Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Label(p), "2/10");
  p->UpGrade();
  EXPECT_FLOAT_EQ(p->AnimLength(), 0.35f);
  RunSeconds(0.2f);
  EXPECT_TRUE(p->Animating());
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetUnClearedMissionProgress(), 3) << "moved only at the end";
  RunSeconds(0.3f);
  EXPECT_FALSE(p->Animating());
  EXPECT_EQ(Label(p), "5/10");
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurMissionProgress(), 5);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetUnClearedMissionProgress(), 0);
  EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 0u) << "no switch without a destination";
}

TEST_F(MissionChainPanelTest, TwoMissionsAtOnceFillTwiceWithASwitchEachAndPayBothInOrder) {
  PlainChain(3, 1, 4);
  ChainSave()->SetCurMissionChainUnClearedCount(24);  // 28: missions 1 and 2, 8 left for mission 3
  auto* p = Panel();
  ASSERT_NE(p, nullptr);
  const int coins = UserData::Instance()->GetRes(ResourceId::Coin);
  p->UpGrade();
  EXPECT_FLOAT_EQ(p->AnimLength(), 0.7f);
  RunSeconds(0.08f);
  EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 0u);
  RunSeconds(0.1f);
  EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 1u) << "the switch starts 0.1 s in";
  RunSeconds(0.6f);
  EXPECT_TRUE(p->Animating()) << "the second full bar";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins) << "paid once the bars are through";
  RunSeconds(0.8f);
  EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 2u);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins + 4);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurMissionOrder(), 3);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurMissionProgress(), 8);
  RunSeconds(0.5f);  // the refill from 0 over 0.35 s
  EXPECT_EQ(Label(p), "8/10");
}

}  // namespace
}  // namespace ui_testing
