// The level screen's top bar: target cells, their finished mark, the step counter and the bonus gold display.
#include <gtest/gtest.h>

#include "support/BoardTest.h"
#include "framework/core/ConstDefine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "match3/MatchConfigManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "ui/match3/MatchTopUI.h"

namespace match3_testing {
namespace {

class TopBarTest : public BoardScenarioTest {
 protected:
  void SetUp() override {
    BoardScenarioTest::SetUp();
    engine::MediaRequestLog::SetRecording(true);
    LevelGlobalJson global;
    global.NormalLevelCoin = 10;
    MatchConfigManager::Instance()->GlobalData() = global;
    ConstantUtil::EarnGoldCoinNumber = 0;
  }
  void TearDown() override {
    if (bar) engine::DestroyImmediate(bar.get());
    BoardScenarioTest::TearDown();
  }
  MatchTopUI* Start(nlohmann::json targets) {
    Play(Level({"xxxx", "xxxx", "xxxx"}, std::move(targets), 12));
    main->Awake();
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(MatchTopUI::PrefabPath);
    EXPECT_TRUE(prefab);
    bar = engine::Instantiate(prefab, static_cast<engine::Transform*>(nullptr), false);
    MatchTopUI* top = MatchTopUI::Instance.get();
    EXPECT_NE(top, nullptr);
    top->InitTargetItem();
    return top;
  }
  static std::string CellText(MatchTopUI* top, size_t i) { return top->TargetGroup->Item(i)->LocalText()->text(); }
  static size_t Finishes(MatchTopUI* top, size_t i) {
    return top->TargetGroup->Item(i)->aniFinish->CountRequests("Play", "Finish");
  }
  engine::Ref<engine::GameObject> bar;
};

TEST_F(TopBarTest, ThreeTargetsFillGroupThreeInTheManagersOrderAndRegisterTheirFlyInPoints) {
  MatchTopUI* top = Start({{"201", 5}, {"202", 3}, {"203", 4}});
  for (int n = 0; n < MatchTopUI::MaxTargets; ++n)
    EXPECT_EQ(top->objTargetGroups[n]->activeSelf(), n == 2) << "group " << n + 1;
  auto targets = GoalStepManager::Instance()->GetLevelTargets();
  ASSERT_EQ(targets.size(), 3u);
  ASSERT_EQ(top->targetGo.size(), 3u);
  for (size_t i = 0; i < targets.size(); ++i) {
    EXPECT_EQ(CellText(top, i), std::to_string(GoalStepManager::Instance()->LeftTargetShow(targets[i])));
    EXPECT_TRUE(top->targetGo.count(targets[i]));
  }
  log.clear();
  for (BlockType bt : {targets[0], targets[1], targets[2], BlockType::GoldCoin})
    GoalStepManager::Instance()->GetTargetDestPos(bt);
  EXPECT_FALSE(LogContains("GetTargetDestPos with not register"));
  EXPECT_EQ(top->InitCoinNum(), 10);
}

TEST_F(TopBarTest, ACellIsMarkedFinishedOnceATenthOfASecondAfterItsTargetIsAbsolutelyDone) {
  MatchTopUI* top = Start({{"201", 2}, {"202", 3}});
  auto* gs = GoalStepManager::Instance();
  // Both pieces counted, one still on its way to the icon: "1", not finished.
  gs->TargetUpdate(BlockType::ColorTypeA);
  gs->TargetUpdate(BlockType::ColorTypeA);
  gs->TargetShowUpdate(BlockType::ColorTypeA);
  top->UpdateTarget();
  RunSeconds(0.3f);
  EXPECT_EQ(CellText(top, 0), "1");
  EXPECT_FALSE(top->TargetGroup->Item(0)->IsFinsished);
  gs->TargetShowUpdate(BlockType::ColorTypeA);
  // Each refresh that sees the target done before the mark lands schedules it again: it plays once for each.
  top->UpdateTarget();
  RunSeconds(0.05f);
  top->UpdateTarget();
  EXPECT_FALSE(top->TargetGroup->Item(0)->IsFinsished);
  RunSeconds(0.1f);
  top->UpdateTarget();  // marked by now: not scheduled again
  RunSeconds(0.2f);
  EXPECT_TRUE(top->TargetGroup->Item(0)->IsFinsished);
  EXPECT_EQ(Finishes(top, 0), 2u);
  EXPECT_FALSE(top->TargetGroup->Item(1)->IsFinsished);
  // The target grows again: the cell shows its count on the next refresh.
  gs->AddTarget(BlockType::ColorTypeA, 2);
  top->UpdateTarget();
  EXPECT_FALSE(top->TargetGroup->Item(0)->IsFinsished);
  EXPECT_EQ(CellText(top, 0), "2");
  top->AddTarget(BlockType::ColorTypeF);  // no target of the level: nothing changes
  EXPECT_EQ(CellText(top, 1), "3");
}

TEST_F(TopBarTest, TargetGrowingDuringTheFinishDelayCancelsTheMark) {
  MatchTopUI* top = Start({{"201", 1}});
  auto* gs = GoalStepManager::Instance();
  gs->TargetUpdate(BlockType::ColorTypeA);
  gs->TargetShowUpdate(BlockType::ColorTypeA);
  top->UpdateTarget();
  gs->AddTarget(BlockType::ColorTypeA, 1);
  RunSeconds(0.3f);
  EXPECT_FALSE(top->TargetGroup->Item(0)->IsFinsished);
  EXPECT_EQ(Finishes(top, 0), 0u);
}

TEST_F(TopBarTest, BonusDisplayStepsAndGold) {
  MatchTopUI* top = Start({{"201", 5}});
  top->UpdateStep();
  EXPECT_EQ(top->txtStepNum->text(), "12");
  top->aniReward->ClearRequests();
  // The board and the end of level reach the bar through their hooks.
  main->StartBonusHook();
  main->StartBonusHook();
  EXPECT_EQ(top->aniReward->CountRequests("Play", "Appear"), 1u);
  EXPECT_EQ(top->currentPanel->txtTarget->text(), "Reward");
  EXPECT_EQ(top->currentPanel->txtTarget->fontSize(), 40);
  EXPECT_FALSE(top->objTargetGroups[0]->activeSelf());
  ASSERT_TRUE(top->ObjReward);
  EXPECT_TRUE(top->ObjReward->activeInHierarchy()) << "the gold counter shows";
  main->GameCloseMng().AddGold(1);
  main->GameCloseMng().AddGold(1);
  EXPECT_EQ(top->txtGoldCoinNum->text(), "12");
  EXPECT_TRUE(top->objRewardEffect->activeSelf());
  EXPECT_EQ(top->InitCoinNum(), 10);
  ConstantUtil::EarnGoldCoinNumber = 37;
  main->GameCloseMng().OnBreakBonus();  // a skipped bonus: the total and no step left
  EXPECT_EQ(top->txtGoldCoinNum->text(), "37");
  EXPECT_EQ(top->txtStepNum->text(), "0");
  top->UpdateStep();  // the steps left have not changed since shown
  EXPECT_EQ(top->txtStepNum->text(), "0");
  top->InitTargetItem();  // the next build returns to the targets
  EXPECT_EQ(top->currentPanel->txtTarget->text(), "Target");
  EXPECT_EQ(top->currentPanel->txtTarget->fontSize(), 45);
  EXPECT_TRUE(top->objTargetGroups[0]->activeSelf());
  EXPECT_FALSE(top->ObjReward->activeSelf());
}

// A bonus coin's arrival and a finished target flash a drawn glow that swells, fades and hides again, rather
// than leaving a tinted box over the counter.
TEST_F(TopBarTest, ArrivalAndFinishFlashesFadeAndHide) {
  MatchTopUI* top = Start({{"201", 1}});
  auto imageOf = [](engine::GameObject* go) { return go->GetComponent<engine::Image>(); };
  main->StartBonusHook();
  main->GameCloseMng().AddGold(1);
  engine::GameObject* glow = top->objRewardEffect.get();
  ASSERT_TRUE(glow && glow->activeInHierarchy());
  ASSERT_TRUE(imageOf(glow)->sprite());
  EXPECT_EQ(imageOf(glow)->sprite()->name, "fx_glow");
  const float full = imageOf(glow)->color().a, small = glow->transform()->localScale().x;
  RunSeconds(0.2f);
  EXPECT_LT(imageOf(glow)->color().a, full * 0.9f) << "it fades";
  EXPECT_GT(glow->transform()->localScale().x, small) << "it swells";
  // A coin landing during the flash starts it again, at full strength.
  main->GameCloseMng().AddGold(1);
  RunFrames(1);
  EXPECT_GT(imageOf(glow)->color().a, full * 0.9f);
  RunSeconds(0.6f);
  EXPECT_FALSE(glow->activeSelf()) << "a flash over, the counter shows plain";
  main->GameCloseMng().AddGold(1);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_NEAR(imageOf(glow)->color().a, full, 0.02f) << "the next coin's flash starts at full strength";

  // The finished target's hit flashes over its tick and goes; the tick stays.
  top->InitTargetItem();
  auto* gs = GoalStepManager::Instance();
  gs->TargetUpdate(BlockType::ColorTypeA);
  gs->TargetShowUpdate(BlockType::ColorTypeA);
  top->UpdateTarget();
  RunSeconds(0.15f);
  TargetItem* cell = top->TargetGroup->Item(0);
  ASSERT_TRUE(cell->IsFinsished);
  engine::GameObject* hit = cell->FinishEffect();
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->activeInHierarchy());
  ASSERT_TRUE(imageOf(hit)->sprite());
  RunSeconds(0.8f);
  EXPECT_FALSE(hit->activeSelf());
  EXPECT_TRUE(hit->transform()->parent()->gameObject()->activeInHierarchy()) << "the tick stays";
}

}  // namespace
}  // namespace match3_testing
