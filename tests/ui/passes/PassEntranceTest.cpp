// The passes' entrances on the small pass table: the gauge and claim button against the points and claims,
// the red point in the tree, the reward window's "ended" face, the "+N" after a won level only, the tap into
// the main window, the pass tutorial's target, and the home entrance attached to the home screen's fixed object.
#include <gtest/gtest.h>

#include "config/tables/MainDataConfigManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/UINameConst.h"
#include "tests/monetisation/PassTesting.h"
#include "triplematch/HVResultExecuteEvent.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/UIRoot.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/passes/UIPassEntrance.h"
#include "ui/widgets/RedPointCenter.h"

namespace {

using pass_testing::PassTest;

class PassEntranceTest : public PassTest {
 protected:
  void SetUp() override {
    PassTest::SetUp();
    RedPointCenter::Instance()->Init();
  }
  TMBattlePass::UIEntrance* Create() {
    auto* t = TMBattlePass::UIEntrance::Create(UIRoot::Instance()->mRoot->transform());
    EXPECT_NE(t, nullptr);
    RunFrames(2);
    return t ? t->gameObject()->GetComponent<TMBattlePass::UIEntrance>().get() : nullptr;
  }
  // Claims every reward row the points reach, free and paid.
  void ClaimReached() {
    for (const auto& row : Pass()->GetRewardsConfigList())
      if (row.Point <= Record()->CollectPoint()) {
        Pass()->ClaimedSuccess(row, 0);
        Pass()->ClaimedSuccess(row, 1);
      }
  }
  // The lobby's last result step of a level entered at `difficulty`.
  void Result(int32_t difficulty, bool won) {
    Pass()->SetEnterDifficult(difficulty);
    Pass()->OnGameEnter();
    if (won) Pass()->OnGameWin();
    auto level = std::make_shared<TMatchLevelData>();
    level->win = won;
    Framework::EventDispatcher::Instance()->DispatchEvent(
        std::make_shared<TMatch::TMatchResultExecuteEvent>(level, TMatch::TMatchResultExecuteType::Last));
  }
};

TEST_F(PassEntranceTest, TheGaugeTheClaimButtonAndTheRedPointFollowThePointsAndClaims) {
  struct Case {
    int32_t points;
    bool claimed;
    float fill;
    bool claim;
  };
  // Levels at 0, 10, 20 and 30 points, then a paid box every 15: a tenth at least, full while a reward waits.
  for (const Case& c : {Case{0, true, 0.1f, false}, Case{5, true, 0.55f, false}, Case{12, false, 1.0f, true},
                        Case{12, true, 0.28f, false}, Case{30, true, 0.1f, false}, Case{40, true, 0.7f, false},
                        Case{45, true, 0.1f, false}}) {
    SetPoints(c.points, c.points);
    if (c.claimed) ClaimReached();
    auto* e = Create();
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->Fill(), c.fill, 1e-4) << c.points << " points";
    EXPECT_EQ(e->ClaimShown(), c.claim) << c.points << " points";
    EXPECT_EQ(RedPointCenter::Instance()->Get(RedPointCenter::BPEvent), c.claim ? 1 : 0) << c.points << " points";
    engine::Destroy(e->gameObject());
    RunFrames(1);
    Pass()->Debug_NewStorage();
  }
}

TEST_F(PassEntranceTest, AWonLevelPlaysItsPointsBeforeTheGaugeMovesAndALossOrNoPointsPlayNothing) {
  SetPoints(0, 0);
  ClaimReached();
  auto* e = Create();
  ASSERT_NE(e, nullptr);
  Result(2, false);
  RunFrames(1);
  EXPECT_FALSE(e->AddShown()) << "a lost level";
  Result(9, true);
  RunFrames(1);
  EXPECT_FALSE(e->AddShown()) << "a difficulty past the point list earns nothing";

  Result(1, true);  // 10 points: level 1 reached, its reward waits
  RunFrames(1);
  ASSERT_TRUE(e->AddShown());
  EXPECT_EQ(e->AddText(), "+10");
  EXPECT_NEAR(e->Fill(), 0.1f, 1e-4) << "the gauge waits for the clip";
  EXPECT_FALSE(e->ClaimShown());
  RunSeconds(2.0f);
  EXPECT_FALSE(e->PlayingAdd());
  // The "+10" has faded out by the end of its clip, off the entrance's picture and claim button.
  auto* bubble = e->transform()->Find("Root/UIActivityAddItems_Right/Root");
  ASSERT_NE(bubble, nullptr);
  EXPECT_LT(bubble->gameObject()->GetComponent<engine::Image>()->color().a, 0.01f) << "the +10's panel stays";
  EXPECT_LT(bubble->Find("NumberText")->gameObject()->GetComponent<engine::Text>()->color().a, 0.01f) << "the +10 stays";
  EXPECT_NEAR(e->Fill(), 1.0f, 1e-4);
  EXPECT_TRUE(e->ClaimShown()) << "shown when the gauge is full";
  EXPECT_EQ(RedPointCenter::Instance()->Get(RedPointCenter::BPEvent), 1);

  // A tap on the claim button opens the main window.
  TapAt(e->transform(), "Root/Button");
  RunSeconds(0.5f);
  EXPECT_NE(M().GetOpenedWindowByPath(UIBattlePassMainController::Path), nullptr);
}

TEST_F(PassEntranceTest, InTheRewardWindowTheCountdownSaysEndedAndTheClaimButtonStillShows) {
  SetPoints(12, 12);
  Record()->SetIsJoinGame(true);
  run.opened = false;
  run.inReward = true;
  run.finish = 1;
  auto* e = Create();
  ASSERT_NE(e, nullptr);
  e->UpdateTime();
  EXPECT_EQ(e->CountText(), "Ended");
  EXPECT_TRUE(e->ClaimShown());
  EXPECT_EQ(RedPointCenter::Instance()->Get(RedPointCenter::BPEvent), 1);
  // The tap on the icon opens the main window too.
  TapAt(e->transform(), "Root/Icon");
  RunSeconds(0.5f);
  EXPECT_NE(M().GetOpenedWindowByPath(UIBattlePassMainController::Path), nullptr);
}

// A run's time left shows on the entrance and in the pass window, but not for a run that ends decades away (the
// packaged runs end in 2051): no "9071d 23h".
TEST_F(PassEntranceTest, TheTimeLeftShowsUnlessTheRunEndsMoreThanAYearAway) {
  struct Case {
    uint64_t remaining;
    const char* shown;  // null: hidden
  };
  constexpr uint64_t kDay = 24ULL * 3600 * 1000;
  for (const Case& c : {Case{2 * kDay + 3 * 3600 * 1000, "2d 3h"}, Case{364 * kDay, "364d"}, Case{9071 * kDay, nullptr}}) {
    run.remaining = c.remaining;
    auto* e = Create();
    ASSERT_NE(e, nullptr);
    e->UpdateTime();
    auto* countdown = e->transform()->Find("Root/Countdown")->gameObject();
    EXPECT_EQ(countdown->activeInHierarchy(), c.shown != nullptr) << c.remaining / kDay << " days";
    if (c.shown) { EXPECT_EQ(e->CountText(), c.shown); }
    auto* w = UIBattlePassMainController::Open();
    ASSERT_NE(w, nullptr);
    RunFrames(2);
    EXPECT_EQ(w->transform()->Find("Root/TimeGroup")->gameObject()->activeInHierarchy(), c.shown != nullptr)
        << c.remaining / kDay << " days";
    w->CloseWindowWithinUIMgr(true);
    engine::Destroy(e->gameObject());
    RunSeconds(3.0f);
  }
}

TEST_F(PassEntranceTest, ThePassTutorialFindsTheEntranceItPointsAt) {
  auto* e = Create();
  ASSERT_NE(e, nullptr);
  const auto rows = TMatchGuideSubSystem::Instance()->FindMatchConfigList(GuideTrigger::GoldenPass, "1");
  ASSERT_FALSE(rows.empty());
  const auto* first = rows.front();
  ASSERT_FALSE(first->TargetTypes.empty());
  ASSERT_FALSE(first->TargetParams.empty());
  EXPECT_EQ(TMatchGuideSubSystem::Instance()->GetTarget(static_cast<GuideTargetType>(first->TargetTypes[0]),
                                                        first->TargetParams[0]),
            e->transform()->Find("Root/Icon"));
}

TEST_F(PassEntranceTest, TheHomeEntranceIsAttachedOnceAndPlaysOncePerWonLevel) {
  auto* hv = HVBattlePass::Model::Instance();
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  ASSERT_TRUE(hv->LoadConfig(R"({
    "base": [{"Id": 1, "Mapping": 100, "ShopId": 3301, "EnergyMax": 9, "DifficultToPoint": [10, 20]}],
    "rewards": [{"Id": 1, "GroupId": 1, "Level": 0, "Point": 0, "FreeRewardID": [1]},
                {"Id": 2, "GroupId": 1, "Level": 1, "Point": 30, "FreeRewardID": [2]}],
    "cyclicrewards": []})"));
  for (const auto& row : hv->GetRewardsConfigList())
    if (row.Point == 0) hv->ClaimedSuccess(row, 0);
  auto fixed = engine::GameObject::Create("Entrance_MatchBattlePass");
  fixed->AddComponent<engine::RectTransform>();
  fixed->transform()->SetParent(UIRoot::Instance()->mRoot->transform(), false);
  hv->CheckEntranceState(fixed.get());
  hv->CheckEntranceState(fixed.get());
  RunFrames(2);
  ASSERT_TRUE(fixed->activeSelf());
  EXPECT_EQ(fixed->GetComponentsInChildren<HVBattlePass::UIEntrance>(true).size(), 1u);
  auto e = fixed->GetComponentInChildren<HVBattlePass::UIEntrance>(true);
  ASSERT_TRUE(e);

  hv->SetEnterDifficult(1);
  hv->OnGameEnter();
  hv->OnGameWin();
  auto* bus = Framework::EventDispatcher::Instance();
  bus->DispatchEvent(std::make_shared<TMatch::HVResultExecuteEvent>(true));
  RunFrames(1);
  EXPECT_EQ(e->AddText(), "+20");
  RunSeconds(2.0f);
  EXPECT_NEAR(e->Fill(), 0.1f + 0.9f * 20.0f / 30.0f, 1e-4);
  EXPECT_FALSE(e->PlayingAdd());
  bus->DispatchEvent(std::make_shared<TMatch::HVResultExecuteEvent>(true));
  RunFrames(1);
  EXPECT_FALSE(e->PlayingAdd()) << "the home state raising the event again plays nothing";

  int opened = 0;
  HVBattlePass::Model::ServeMainWindow([&] { ++opened; });
  TapAt(e->transform(), "Root/Icon");
  EXPECT_EQ(opened, 1) << "a tap opens the home pass's main window";
  HVBattlePass::Model::ServeMainWindow(nullptr);

  hvRun.opened = false;
  hv->CheckEntranceState(fixed.get());
  EXPECT_FALSE(fixed->activeSelf()) << "hidden once the pass is over";
}

}  // namespace
