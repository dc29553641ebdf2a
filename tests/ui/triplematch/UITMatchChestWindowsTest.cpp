// The lobby's chest entrances and progress windows drawn headless: a full chest shows its overflow and claims
// once (the model's grant, shown by the reward view), a won level animates the entrance and holds the
// lobby's close, the progress windows' texts, and the back key on each window.
#include <gtest/gtest.h>

#include <string>

#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsTime.h"
#include "engine/assets/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTMatch.h"
#include "tests/app/BoardPixels.h"
#include "tests/triplematch/TMatchTableTesting.h"
#include "tests/ui/WindowTesting.h"
#include "triplematch/TMatchLevelData.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/chest/TMatchChestModels.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/triplematch/UITMatchChestController.h"
#include "ui/triplematch/UITMatchChestEntrance.h"
#include "ui/triplematch/UITMatchGetRewardView.h"
#include "ui/triplematch/UITMatchRootController.h"

namespace {
using QuenlowSDK::Storage::StorageTMatch;
constexpr int32_t kCoin = 50001;

// Small reward tables replace the shipped ones, so goals and amounts are known. Tests set the
// stored progress, open the lobby, act through its entrances, and compare the screen with the
// record and the item counts.
class UITMatchChestWindowsTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    const std::string overlay = dataDir + "/overlay";
    // Star chests open at level 3 and level chests at 5; the last test picks a level between the
    // two.
    tmatch_testing::WriteTable(overlay, "tmatch_global",
                               R"([{"MatchLevelWinStartRate":[30,60,100],"MatchLevelWinStartCnt":[1,2,3],
                                    "StarChestUnlcok":3,"LevelChestUnlcok":5}])");
    // Two rows, so a claim has a next goal to move on to: 10 stars first, then 20.
    tmatch_testing::WriteTable(overlay, "tmchest_starchest",
                               R"([{"Star":10,"RandomRewardID1":[50001],"RandomRewardCnt1":[10],"RandomRewardPro1":[100]},
                                   {"Star":20}])");
    // Every 5 levels give 7 coins and one 50020, which the player receives as running time on item
    // 50002.
    tmatch_testing::WriteTable(overlay, "tmchest_levelchest",
                               R"([{"Level":5,"RandomRewardID1":[50001],"RandomRewardCnt1":[7],"RandomRewardPro1":[100],
                                    "RandomRewardID2":[50020],"RandomRewardCnt2":[1],"RandomRewardPro2":[100]}])");
    // The overlay must be in place and refreshed before the models are initialised below, so that
    // they read these tables.
    engine::Resources::SetOverlay(overlay);
    engine::Resources::Refresh();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    LocaleConfigManager::Instance()->InitConfigs();
    // Level 40 is past both unlock levels, so both entrances show unless a test lowers it.
    Record()->SetMainLevel(40);
  }
  static StorageTMatch* Record() { return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageTMatch>(); }
  static bool IsOpen(const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened();
  }
  // A wrong path gives "<missing>", which fails the comparison with a readable message; an object
  // that is found must carry a Text.
  static std::string TextAt(engine::Transform* from, const std::string& path) {
    auto* t = from->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Text>()->text() : "<missing>";
  }
  // Looks at the whole chain of parents, so an active object under a hidden one counts as not
  // shown.
  static bool Shown(engine::Transform* from, const std::string& path) {
    auto* t = from->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  UITMatchRootController* OpenRoot() {
    auto* root = UITMatchRootController::Open();
    RunSeconds(0.5f);
    return root;
  }
  // Level 39 is the one just before the stored main level 40, as after a win that has already
  // moved the player on.
  static std::shared_ptr<TMatchLevelData> WonLevel(float left) {
    auto data = std::make_shared<TMatchLevelData>();
    data->level = 39;
    data->win = true;
    data->LastTimes = left;
    return data;
  }
};

TEST_F(UITMatchChestWindowsTest, AFullStarChestShowsItsOverflowAndClaimsOnceKeepingTheSurplus) {
  // 12 stars against a goal of 10 leave 2 over, which the claim must carry into the next row.
  Record()->StarChest().SetTotalStars(12);
  auto* root = OpenRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->starChestUI);
  auto* stars = root->starChestUI->transform();
  EXPECT_EQ(TextAt(stars, "BG/Text"), "10/10") << "a full chest reads its goal, never past it";
  EXPECT_TRUE(Shown(stars, "ClaimButton"));
  auto* fill = static_cast<engine::RectTransform*>(stars->Find("BG/Fill Mask/Fill"));
  // The fill slides left as progress drops, so offset 0 is a full bar.
  EXPECT_FLOAT_EQ(fill->anchoredPosition().x, 0.0f) << "a full bar";

  auto* window = UITMatchStarChestController::Open();
  RunSeconds(0.5f);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextAt(window->transform(), "Root/InsideGroup/Slider/PlanText"), "10/10") << "the window caps at the threshold";
  halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
  // Leaving the progress window must not claim; the 12 stars are still there for the tap that
  // follows.
  PressBack();
  RunSeconds(0.8f);
  EXPECT_FALSE(IsOpen(UITMatchStarChestController::Path));

  TapAt(stars, "ClaimButton");
  RunSeconds(0.5f);
  // The claim is stored and paid while the reward view is still up, so the view adds nothing when
  // it closes.
  EXPECT_EQ(Record()->StarChest().TotalStars(), 2) << "the surplus stays";
  EXPECT_EQ(Record()->StarChest().CurIndex(), 1);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10);
  ASSERT_TRUE(IsOpen(UITMatchGetStarsRewardView::Path));
  {  // the one reward in the middle slot, with its amount
    auto* view = UIManager::Instance()->GetOpenedWindowByPath(UITMatchGetStarsRewardView::Path);
    EXPECT_EQ(TextAt(view->transform(), "Root/RewardGroup/Root/UICommonItem3/NumberText"), "10");
  }
  // The row is now 2 of 20, so a second tap has nothing to pay out; a double claim would show in
  // the coin count.
  TapAt(stars, "ClaimButton");  // under the reward view: nothing more is claimed
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10);
  PressBack();  // the reward view continues
  RunSeconds(1.0f);
  EXPECT_FALSE(IsOpen(UITMatchGetStarsRewardView::Path));
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10) << "the view shows what the model granted";
  EXPECT_EQ(TextAt(stars, "BG/Text"), "2/20") << "the next row";
  EXPECT_FALSE(Shown(stars, "ClaimButton"));
}

TEST_F(UITMatchChestWindowsTest, ALevelChestNotFullOpensItsWindowWithTheLevelItFillsAt) {
  Record()->LevelChest().SetTotalLevel(2);
  auto* root = OpenRoot();
  ASSERT_TRUE(root->levelChestUI);
  auto* grade = root->levelChestUI->transform();
  EXPECT_EQ(TextAt(grade, "BG/Text"), "2/5");
  EXPECT_FALSE(Shown(grade, "ClaimButton"));
  TapAt(root, "Root/ButtonGradeBox");
  RunSeconds(0.5f);
  auto* window = UIManager::Instance()->GetOpenedWindowByPath(UITMatchLevelChestController::Path);
  ASSERT_NE(window, nullptr);
  // 5 - 2 = 3 levels are missing, and 40 + 3 = 43.
  EXPECT_EQ(TextAt(window->transform(), "Root/InsideGroup/HelpText"), "Opens at level 43");
  EXPECT_EQ(TextAt(window->transform(), "Root/InsideGroup/Slider/PlanText"), "2/5");
  halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
  TapAt(window, "Root/ContinueButton/Button");
  RunSeconds(0.8f);
  EXPECT_FALSE(IsOpen(UITMatchLevelChestController::Path));
  EXPECT_EQ(Record()->LevelChest().TotalLevel(), 2) << "nothing claimed";
}

TEST_F(UITMatchChestWindowsTest, AWonLevelAnimatesTheEntrancesAndTheLobbyWaitsForThemInItsFirstSeconds) {
  // The result event is sent by hand further down, so both chest models are initialised before it.
  TMatchStarChestModel::Instance()->Init();
  TMatchLevelChestModel::Instance()->Init();
  Record()->StarChest().SetTotalStars(8);
  auto* root = OpenRoot();
  auto evt = std::make_shared<TMatch::TMatchResultExecuteEvent>(WonLevel(0.0f), TMatch::TMatchResultExecuteType::Last);
  // The result event's type is replaced with the chest one, since the dispatcher delivers by type
  // and only the chests' part of the result is wanted here.
  evt->type = TMatchLobbyTaskSystem::kChestResultExecute;
  Framework::EventDispatcher::Instance()->DispatchEvent(evt);
  RunFrames(3);
  // The record already holds 8 + 1 = 9 while the animation has barely begun: progress does not
  // depend on the animation reaching its end.
  EXPECT_EQ(Record()->StarChest().TotalStars(), 9) << "no layout: one star";
  EXPECT_EQ(Record()->LevelChest().TotalLevel(), 1);
  EXPECT_TRUE(root->starChestUI->InAction()) << "the +1 plays";
  EXPECT_EQ(TextAt(root->starChestUI->transform(), "UIActivityAddItems/Root/NumberText"), "+1");
  // The lobby must not close while an entrance is still playing; the lock has to be gone once both
  // are done.
  EXPECT_TRUE(root->CloseLock());
  RunSeconds(1.5f);
  EXPECT_FALSE(root->starChestUI->InAction());
  EXPECT_FALSE(root->levelChestUI->InAction());
  EXPECT_EQ(TextAt(root->starChestUI->transform(), "BG/Text"), "9/10");
  EXPECT_EQ(TextAt(root->levelChestUI->transform(), "BG/Text"), "1/5");
  auto* fill = static_cast<engine::RectTransform*>(root->starChestUI->transform()->Find("BG/Fill Mask/Fill"));
  // 9 of 10 leaves a tenth empty, so the fill sits 0.1 of its width to the left.
  EXPECT_NEAR(fill->anchoredPosition().x, -0.1f * fill->rect().width, 0.01f);
  EXPECT_FALSE(root->CloseLock());
  halvory::testing::ExpectTextsInsideTheirImages(root->gameObject());
}

// The level chest's 30 minutes of unlimited tickets: the reward reads the time, and the top bar's ticket counter
// does not run that time (nor show the coins) before the chest is opened and its items have landed there.
TEST_F(UITMatchChestWindowsTest, AClaimedLevelChestReadsItsTicketsTimeAndReachesTheBarOnlyAsItLands) {
  Record()->LevelChest().SetTotalLevel(5);
  auto* root = OpenRoot();
  ASSERT_TRUE(root->levelChestUI);
  auto* top = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITMItemTop);
  ASSERT_NE(top, nullptr) << "the lobby's top bar";
  auto counter = [top](const char* bar) {
    for (const auto& text : top->transform()->Find(bar)->gameObject()->GetComponentsInChildren<engine::Text>())
      if (text->gameObject()->name == "textCount") return text->text();
    return std::string("<none>");
  };
  // Taken before the claim, as the reference for the bar staying still.
  const std::string tickets = counter("Root/Top/LayoutLeft/Left1"), coins = counter("Root/Top/LayoutLeft/Left2");
  TapAt(root->levelChestUI->transform(), "ClaimButton");
  RunSeconds(0.5f);
  ASSERT_TRUE(IsOpen(UITMatchGetGradeRewardView::Path));
  // The model has the ticket time at once; only the bar holds it back until the items land.
  EXPECT_GT(ItemModel::Instance()->GetCountdown(50002), 0u) << "granted with the claim";
  auto* view = UIManager::Instance()->GetOpenedWindowByPath(UITMatchGetGradeRewardView::Path);
  // The slot reads a duration and not an amount: 1800 s x 1000 is 30 minutes in milliseconds.
  EXPECT_EQ(TextAt(view->transform(), "Root/RewardGroup/Root/UICommonItem4/NumberText"),
            CommonUtils::FormatPropItemTime(1800 * 1000, false));
  // A wait with no input, so that a bar updating too early has time to give itself away.
  RunSeconds(2.0f);
  EXPECT_EQ(counter("Root/Top/LayoutLeft/Left1"), tickets) << "the chest is not open yet";
  EXPECT_EQ(counter("Root/Top/LayoutLeft/Left2"), coins);
  // The first tap opens the chest and the second sends the items to the bar; the waits let each
  // stage play out.
  TapAt(view, "Root/ClaimButton");
  RunSeconds(2.0f);
  TapAt(view, "Root/ContinueButton");
  RunSeconds(4.0f);
  // The remaining time keeps running, so the text is only required to differ; the coin count is
  // fixed and is compared exactly.
  EXPECT_NE(counter("Root/Top/LayoutLeft/Left1"), tickets) << "the time runs once the tickets have landed";
  EXPECT_EQ(counter("Root/Top/LayoutLeft/Left2"), std::to_string(ItemModel::Instance()->GetNum(kCoin)));
  EXPECT_EQ(ItemFlyModel::Instance()->HeldTimeMs(50002), 0u);
}

// A top bar closed while the chest's items fly (its scene left) cuts the flights: nothing stays held back, so the
// next counters show the whole count.
TEST_F(UITMatchChestWindowsTest, FlightsCutByTheTopBarClosingHoldNothingBack) {
  Record()->LevelChest().SetTotalLevel(5);
  auto* root = OpenRoot();
  ASSERT_TRUE(root->levelChestUI);
  TapAt(root->levelChestUI->transform(), "ClaimButton");
  RunSeconds(0.5f);
  auto* view = UIManager::Instance()->GetOpenedWindowByPath(UITMatchGetGradeRewardView::Path);
  ASSERT_NE(view, nullptr);
  TapAt(view, "Root/ClaimButton");
  RunSeconds(2.0f);
  TapAt(view, "Root/ContinueButton");
  // Only two frames, to catch the coins in the air. The assertion that follows makes sure of it,
  // or the rest would pass without testing a cut flight.
  RunFrames(2);
  ASSERT_GT(ItemFlyModel::Instance()->Held(kCoin), 0) << "the coins are on their way";
  ASSERT_TRUE(UIManager::Instance()->CloseWindow(UINameConst::UITMItemTop, true));
  // Long enough for the flights to have landed had they gone on, so an amount still held now would
  // stay held.
  RunSeconds(4.0f);
  EXPECT_EQ(ItemFlyModel::Instance()->Held(kCoin), 0);
  EXPECT_EQ(ItemFlyModel::Instance()->HeldTimeMs(50002), 0u);
}

TEST_F(UITMatchChestWindowsTest, TheEntrancesHideBelowTheirUnlockLevels) {
  // Level 4 lies between the unlocks at 3 and 5, so one lobby shows both outcomes.
  Record()->SetMainLevel(4);
  auto* root = OpenRoot();
  EXPECT_TRUE(root->starChestUI->gameObject()->activeSelf());
  EXPECT_FALSE(root->levelChestUI->gameObject()->activeSelf());
  // A hidden entrance must not hold the lobby's close.
  EXPECT_FALSE(root->CloseLock());
}

}  // namespace
