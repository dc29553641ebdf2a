// The level's outcome with no window: a win pays and plays its bonus to the result, a loss offers the continue,
// a continue is bought or refused, a quit is recorded; a registered view is told each stage after its rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BoardTest.h"
#include "framework/core/ConstDefine.h"
#include "framework/core/CoroutineManager.h"
#include "progress/guide/GuideDataConfigManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "economy/UserData.h"
#include "economy/DiamondModel.h"
#include "config/tables/MainDataConfigManager.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"
#include "match3/LevelOutcome.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "analytics/QLBI.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageM3Game.h"

namespace match3_testing {
namespace {

using MatchGame::ILevelOutcomeView;
using MatchGame::LevelOutcome;
using Stage = LevelOutcome::Stage;
using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageManager;

class LevelOutcomeTest : public BoardScenarioTest {
 protected:
  void SetUp() override {
    BoardScenarioTest::SetUp();
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    nlohmann::json global = {{"DiamondForAddFiveStep", "10,20,30"}, {"ExtraForAddFiveStep", "229,228#234,"},
                             {"NormalLevelCoin", 10}, {"BonusStepDiamondRocketValue", 3}, {"WinChallengeStartLevel", 3}};
    nlohmann::json doc = {
        {"global", nlohmann::json::array({global})},
        {"levelconfig", nlohmann::json::array({{{"id", 40}, {"layout", 40}, {"difficulty", "1"}, {"level_type", 0}}})},
        {"levelcount", nlohmann::json::array({{{"level_count", 1}, {"level_id", 40}}})},
        {"leveldifficulty", nlohmann::json::array()},
        {"missionchain", nlohmann::json::array()}};
    MatchConfigManager::Instance()->InitConfigsFromText(doc.dump());
    MatchGameData::Instance()->CurLevelID = 40;
    Play(Level({"AOOOO", "OOBOO", "OOOOC"}, {{"220", 50}}, 5), true);
    main->Awake();
    GoalStepManager::Instance()->RegisterFlyToPos(BlockType::GoldCoin, kTargetIcon);
    main->GameCloseMng().Pool.WeightsOverride = &kRocketsOnly;
    outcome = LevelOutcome::Instance();
  }
  static StorageM3Game* M3() { return StorageManager::Instance()->GetStorage<StorageM3Game>(); }
  static int Res(ResourceId id) { return UserData::Instance()->GetRes(id); }
  static const SentGameEvent* Last(GameEventType type) {
    const SentGameEvent* found = nullptr;
    for (const auto& e : QLBI::SentGameEvents())
      if (e.type == type) found = &e;
    return found;
  }
  // The board's own events, delivered by the bus's drain of the next frame.
  void Raise(const char* type, bool flag = false) {
    auto data = std::make_shared<Framework::EventData>();
    data->Boolean = flag;
    Framework::EventDispatcher::Instance()->DispatchEvent(type, data);
    RunFrames(1);
  }
  void RunBonus() {
    for (int i = 0; i < 600 && outcome->CurStage() != Stage::Result; ++i) Frames(1);
  }

  static inline const std::map<int32_t, int32_t> kRocketsOnly{{229, 1}};
  LevelOutcome* outcome = nullptr;
};

TEST_F(LevelOutcomeTest, AWinGrantsTheCoinAndGoldCompletesTheLevelAndPlaysTheBonusToTheResult) {
  Raise(MatchGame::ConstData::EventGameStart, false);
  ASSERT_NE(outcome->LevelData(), nullptr);
  EXPECT_EQ(outcome->CurStage(), Stage::Playing);
  EXPECT_NE(Last(GameEventType::GameEventFunnelEnterLevel1), nullptr);
  const int coins = Res(ResourceId::Coin), gold = Res(ResourceId::Diamond);

  Raise(MatchGame::ConstData::EventGameWin);
  EXPECT_TRUE(outcome->IsWin());
  EXPECT_EQ(outcome->LevelData()->level_ret, "pass");
  EXPECT_EQ(M3()->PlayedLevelCount(), 1);
  EXPECT_TRUE(M3()->FirstPaidChangeDiffPassed());
  EXPECT_NE(Last(GameEventType::GameEventFunnelLevel1Success), nullptr);
  EXPECT_EQ(Res(ResourceId::Coin), coins + 1);
  // Base gold and three bonus rockets (three colour pieces for five steps), all granted at the win.
  EXPECT_EQ(Res(ResourceId::Diamond), gold + 10 + 3 * 3);
  // No window plays a banner: the bonus starts at once.
  EXPECT_EQ(outcome->CurStage(), Stage::Bonus);
  EXPECT_TRUE(main->isBonusTime);
  RunBonus();
  EXPECT_EQ(outcome->CurStage(), Stage::Result);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), 2);
  EXPECT_NE(Last(GameEventType::GameEventFunnelLevel1BonusTimeShow), nullptr);

  // A second win of the same visit changes nothing.
  Raise(MatchGame::ConstData::EventGameWin);
  EXPECT_EQ(Res(ResourceId::Coin), coins + 1);
  EXPECT_EQ(M3()->PlayedLevelCount(), 1);
}

TEST_F(LevelOutcomeTest, ALossOffersTheContinueAndABoughtContinueAddsStepsAndExtras) {
  outcome->OnGameStart(false);
  outcome->OnGameLose();
  EXPECT_EQ(outcome->CurStage(), Stage::Lost);
  EXPECT_EQ(outcome->LevelData()->level_ret, "fail");
  EXPECT_EQ(M3()->FailChallengeCount(), 1);
  ASSERT_EQ(outcome->ContinueCount(), 0);
  const int32_t price = LevelOutcome::ContinuePrice(0);
  EXPECT_EQ(price, 10);
  EXPECT_EQ(LevelOutcome::ContinueExtras(0), (std::vector<int32_t>{229}));

  // Too few diamonds, or a price that is none: nothing is spent or reported.
  DiamondModel::Instance()->SetDiamondNumber(9);
  EXPECT_EQ(outcome->BuyContinue(price, 1), LevelOutcome::ContinueBuy::TooFewDiamonds);
  EXPECT_EQ(outcome->BuyContinue(0, 1), LevelOutcome::ContinueBuy::Refused);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 9);
  EXPECT_EQ(Last(GameEventType::GameEventReliveDone), nullptr);

  DiamondModel::Instance()->SetDiamondNumber(15);
  const int32_t steps = GoalStepManager::Instance()->LeftStep();
  ASSERT_EQ(outcome->BuyContinue(price, 1), LevelOutcome::ContinueBuy::Bought);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 5);
  ASSERT_NE(Last(GameEventType::GameEventReliveDone), nullptr);
  EXPECT_EQ(Last(GameEventType::GameEventReliveDone)->data, (std::vector<std::string>{"10", "1", "", ""}));
  outcome->ApplyContinue(LevelOutcome::ContinueExtras(0));
  EXPECT_EQ(outcome->CurStage(), Stage::Playing);
  EXPECT_EQ(outcome->ContinueCount(), 1);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), steps + MatchGame::ConstData::FiveStep);
  EXPECT_EQ(LevelOutcome::ContinuePrice(outcome->ContinueCount()), 20);
  EXPECT_FALSE(outcome->HasUseAd2Resurrection());

  // A video continue is remembered for the attempt; a new attempt forgets it.
  EXPECT_TRUE(outcome->ContinueByVideo(0, 2));
  EXPECT_TRUE(outcome->HasUseAd2Resurrection());
  outcome->OnGameStart(true);
  EXPECT_FALSE(outcome->HasUseAd2Resurrection());
}

TEST_F(LevelOutcomeTest, DeclineAndQuitEndTheAttemptInLevelProgress) {
  M3()->SetPlayedLevelCount(5);
  M3()->SetWinChallengeCount(3);
  outcome->OnGameStart(false);
  outcome->OnGameLose();
  const int32_t streak = InGameLevelSubSystem::Instance()->GetCurWinChallengeLevel();
  EXPECT_EQ(outcome->Decline(), streak);
  EXPECT_EQ(outcome->CurStage(), Stage::Declined);
  EXPECT_EQ(M3()->WinChallengeCount(), 0);

  outcome->OnGameStart(true);
  M3()->SetWinChallengeCount(3);
  outcome->Quit();
  EXPECT_EQ(outcome->CurStage(), Stage::Quit);
  EXPECT_EQ(outcome->LevelData()->level_ret, "quit");
  EXPECT_EQ(M3()->LastLevelRet(), 2);
  EXPECT_EQ(M3()->WinChallengeCount(), 0);
}

TEST_F(LevelOutcomeTest, TheDiscountVideoTakesTheDaysCouponAndItsPriceBecomesTheVideoContinuesCost) {
  Quenlow::AdDataConfigManager::Instance()->GlobalData.ResurrectionAdExtraCoin = {4, 7};
  auto* ads = AdSubSystem::Instance();
  ASSERT_EQ(ads->GetResurrectionAdIndex(), 0);
  ASSERT_FALSE(ads->ActiveResurrectionCoupon());
  EXPECT_EQ(LevelOutcome::VideoContinueCost(), 4);
  EXPECT_EQ(outcome->TakeContinueCoupon(), 4);
  EXPECT_EQ(ads->ActiveResurrectionCoupon(), std::optional<int32_t>(0));
  EXPECT_EQ(ads->GetResurrectionAdIndex(), 1) << "the discount video counts as the day's revive video";
  EXPECT_EQ(LevelOutcome::VideoContinueCost(), 7);
  DiamondModel::Instance()->SetDiamondNumber(6);
  EXPECT_FALSE(LevelOutcome::ShortOfDiamonds(6));
  EXPECT_TRUE(LevelOutcome::ShortOfDiamonds(7));
}

TEST_F(LevelOutcomeTest, ABoosterUnlocksOnceAtItsLevelAndAUseSpendsOneAndIsReported) {
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  const auto* hammer = Quenlow::MainDataConfigManager::Instance()->GetBoost(1);
  ASSERT_NE(hammer, nullptr);
  ASSERT_GT(hammer->initAmount, 0);
  const int before = Res(ResourceId::RESOURCE_POWER_HAMMER);
  LevelOutcome::UnlockBoosters(hammer->unlockLevel - 1);
  EXPECT_FALSE(M3()->BoostUseState().ContainsKey(1));
  LevelOutcome::UnlockBoosters(hammer->unlockLevel);
  EXPECT_TRUE(M3()->BoostUseState().ContainsKey(1));
  EXPECT_EQ(Res(ResourceId::RESOURCE_POWER_HAMMER), before + hammer->initAmount);
  LevelOutcome::UnlockBoosters(hammer->unlockLevel + 1);
  EXPECT_EQ(Res(ResourceId::RESOURCE_POWER_HAMMER), before + hammer->initAmount) << "the first stock comes once";

  ASSERT_TRUE(LevelOutcome::ConsumeBooster(BlockType::PowerHammer));
  EXPECT_EQ(Res(ResourceId::RESOURCE_POWER_HAMMER), before + hammer->initAmount - 1);
  ASSERT_NE(Last(GameEventType::GameEventInnerBoostUse), nullptr);
  EXPECT_EQ(Last(GameEventType::GameEventInnerBoostUse)->data[0], MatchGame::BlockTypeName(BlockType::PowerHammer));
  const size_t sent = QLBI::SentGameEvents().size();
  EXPECT_FALSE(LevelOutcome::ConsumeBooster(BlockType::Rocket)) << "no booster, nothing spent";
  EXPECT_EQ(QLBI::SentGameEvents().size(), sent);
}

// A tap during the bonus only drops its end: the board fires on at its pace, to the same board at the same logic
// frame, with the same wallet and total, still in bonus time.
TEST_F(LevelOutcomeTest, ABreakDuringTheBonusDropsOnlyItsEnd) {
  struct End {
    int gold, coins, total, steps, specials;
    std::vector<int64_t> board;
    bool bonusTime;
    bool operator==(const End&) const = default;
  };
  // `breakAt`: the logic frame of the bonus the tap comes in, -1 for none.
  auto play = [&](int breakAt) {
    Raise(MatchGame::ConstData::EventGameStart, false);
    outcome->OnGameWin();
    outcome->StartBonus();
    for (int f = 0; f < 600; ++f) {
      if (f == breakAt) {
        outcome->BreakBonus();
        EXPECT_EQ(outcome->CurStage(), Stage::Result);
      }
      Frames(1);
    }
    EXPECT_FALSE(main->BonusRunning());
    int specials = 0;
    std::vector<int64_t> board;
    for (auto& p : main->Objects()) {
      specials += MatchGame::ConstData::IsItem(p->ObjectType);
      board.insert(board.end(), {static_cast<int64_t>(p->ObjectType), p->BoardPosX * 100 + p->BoardPosY, p->ID});
    }
    return End{Res(ResourceId::Diamond), Res(ResourceId::Coin), ConstantUtil::EarnGoldCoinNumber,
               GoalStepManager::Instance()->LeftStep(), specials, board, main->isBonusTime};
  };
  const End full = play(-1);
  EXPECT_GT(full.total, 0);
  EXPECT_EQ(full.specials, 0);
  EXPECT_EQ(full.steps, 2) << "three plain pieces for five steps: the rest stay on the counter";
  EXPECT_TRUE(full.bonusTime) << "until the next build";
  TearDown();
  SetUp();
  EXPECT_EQ(play(3), full);
}

// A view sees each stage after its rules; the bonus waits for its banner, and a break skips to the result.
class RecordingView final : public ILevelOutcomeView {
 public:
  void OnLevelStart(bool retry) override { calls.push_back(retry ? "retry" : "start"); }
  void OnLevelWin() override { calls.push_back("win"); }
  void OnBonusPlayed() override { calls.push_back("bonus"); }
  void OnLevelLose() override { calls.push_back("lose"); }
  std::vector<std::string> calls;
};

TEST_F(LevelOutcomeTest, AViewPlaysItsBannerBeforeTheBonusAndABreakSkipsTheRest) {
  RecordingView view;
  outcome->SetView(&view);
  outcome->OnGameStart(false);
  const int coins = Res(ResourceId::Coin);
  outcome->OnGameWin();
  EXPECT_EQ(Res(ResourceId::Coin), coins + 1) << "the rules do not wait for the view";
  EXPECT_EQ(outcome->CurStage(), Stage::Won);
  Frames(30);
  EXPECT_FALSE(main->isBonusTime) << "the bonus waits for the banner";

  outcome->StartBonus();
  EXPECT_TRUE(main->isBonusTime);
  outcome->BreakBonus();
  EXPECT_EQ(outcome->CurStage(), Stage::Result);
  Frames(600);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"start", "win"})) << "a broken bonus reports no end";
  outcome->ClearView(&view);
}

// A tap during a view's banner: the bonus never starts, the steps left stay and nothing more is paid.
TEST_F(LevelOutcomeTest, ABreakDuringTheBannerLeavesTheBonusUnstarted) {
  RecordingView view;
  outcome->SetView(&view);
  outcome->OnGameStart(false);
  outcome->OnGameWin();
  const int gold = Res(ResourceId::Diamond);
  outcome->BreakBonus();
  outcome->StartBonus();  // the banner's end no longer comes; were it to, nothing starts
  Frames(120);
  EXPECT_FALSE(main->isBonusTime);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), 5) << "no step turned into a special";
  EXPECT_EQ(Res(ResourceId::Diamond), gold) << "the gold was paid at the win";
  for (auto& p : main->Objects()) EXPECT_FALSE(MatchGame::ConstData::IsItem(p->ObjectType)) << p->BoardPosStr();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"start", "win"}));
  outcome->ClearView(&view);
}

// The guides of a level follow its result: once it is decided no guide starts, a step still waiting never shows,
// and a step on screen gives way to the result's windows; each is left pending, to start another time.
TEST_F(LevelOutcomeTest, NoGuideStartsOrStaysOnceTheLevelIsDecided) {
  Framework::CoroutineManager::Instance()->Init();
  auto step = [](int id, int trigger, const char* param) {
    return nlohmann::json{{"id", id}, {"trigger", trigger}, {"triggerParam", param}, {"delayStartTime", 0.6}};
  };
  nlohmann::json combine = step(103010, 4, "");
  combine["actionParam1"] = "MatchGameMain";
  combine["actionParam2"] = std::string(GuideSubSystem::SceneFindKey) + "GameBoard#Rocket&Bomb";
  combine["actionParam3"] = "SimBoardClick";
  Quenlow::GuideDataConfigManager::Instance()->InitConfigsFromText(
      nlohmann::json{{"step", {step(404010, 1, "40"), combine}}}.dump());
  auto* guides = GuideSubSystem::Instance();
  guides->Init();
  auto special = [] {
    Framework::CommonEvent made(MatchGame::ConstData::EventSpecialGenerated);
    Framework::EventDispatcher::Instance()->DispatchEventImmediately(made);
  };
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      RunFrames(1);
      guides->Update(1.0f / 60);
    }
  };

  Raise(MatchGame::ConstData::EventGameStart, false);
  ASSERT_TRUE(guides->TriggerGuide(Quenlow::GuideTriggerType::LevelStart, {40}));
  run(1.0f);
  ASSERT_TRUE(guides->IsStepShown());
  Raise(MatchGame::ConstData::EventGameWin);
  ASSERT_EQ(outcome->CurStage(), Stage::Bonus);
  EXPECT_FALSE(guides->IsRunning()) << "the level's tip stays over the won level";
  EXPECT_FALSE(guides->IsStepShown());
  EXPECT_EQ(guides->PendingCount(Quenlow::GuideTriggerType::LevelStart), 1u);

  // The bonus run-out and the result: a special made then starts nothing.
  special();
  EXPECT_FALSE(guides->IsRunning()) << "the combining guide started during the bonus";
  RunBonus();
  ASSERT_EQ(outcome->CurStage(), Stage::Result);
  special();
  EXPECT_FALSE(guides->IsRunning()) << "the combining guide started over the result";

  // The next attempt: a special made in play starts the guide; the level lost before it shows, it never does.
  Raise(MatchGame::ConstData::EventGameStart, false);
  special();
  ASSERT_TRUE(guides->IsRunning());
  outcome->OnGameLose();
  run(1.0f);
  EXPECT_FALSE(guides->IsRunning());
  EXPECT_EQ(Last(GameEventType::GameEventFunnelGuide103010Show), nullptr) << "the step showed over the loss";
  EXPECT_EQ(guides->PendingCount(Quenlow::GuideTriggerType::FixTrigger), 1u);
  EXPECT_EQ(main->InputHeldBy("GuideSubSystem"), 0);
}

}  // namespace
}  // namespace match3_testing
