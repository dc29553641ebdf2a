// A player's first triple-match session in the real game, driven only by taps at screen positions: home's
// entrance to the lobby, the first level won by the player bot, the lobby again, its back button home, and a
// restart that finds the level passed; the remove-ads offer bought from its lobby entrance on the local test
// store; and a win-streak challenge of seven won levels whose prize a kill and a restart leave granted once.
#include <gtest/gtest.h>

#include <string>

#include "app/DecorationHome.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageTMatch.h"
#include "support/TMatchPlayerBot.h"
#include "triplematch/TMatchLevelData.h"
#include "triplematch/TMatchModel.h"
#include "support/InputTesting.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchSystem.h"
#include "monetisation/AdLogicManager.h"
#include "monetisation/IAPManager.h"
#include "monetisation/ScriptedStore.h"
#include "sdk/store/DesktopTestStore.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "ui/ads/UIDesktopAdController.h"
#include "ui/removeads/UIEntranceTmRemoveAds.h"
#include "ui/removeads/UITMNoADSController.h"
#include "ui/triplematch/UITMatchLevelPauseController.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "economy/ItemModel.h"
#include "network/APIManager.h"
#include "progress/activity/Model.h"
#include "progress/activity/TMWinStreak.h"
#include "ui/passes/UIPassEntrance.h"
#include "ui/winstreak/UIWinStreakMainController.h"
#include "ui/winstreak/UIWinStreakSuccessController.h"

namespace {

using halvory::testing::BotEnd;
using halvory::testing::TMatchPlayDriver;
using halvory::testing::TMatchRun;

const std::string kEntrance = "Root/BottomButtonGroup/ButtonTM";

class TMatchFirstSessionTest : public halvory::testing::DecorationHome {
 protected:
  // A new player's first boot reaches the first board; the save then holds the match-3 levels that open the
  // mode, and the next run starts home.
  bool BootHomeWithTheModeOpen() {
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    if (!RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30)) return false;
    auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
    storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(30);
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewProcessOnTheSameData();
    return LandHome();
  }
  static std::string EntranceText() {
    engine::GameObject* text = Child(UINameConst::UIMainGroup, kEntrance + "/Text");
    auto label = text ? text->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return label ? label->text() : std::string();
  }
  // A tap on a window's button where it is drawn, as often as it takes until `done`.
  bool TapUntil(const std::string& window, const std::string& path, const std::function<bool()>& done, int frames) {
    int sinceTap = 60;
    return RunUntil([&] {
      if (done()) return true;
      if (++sinceTap >= 60)
        if (auto at = TMatchPlayDriver::ButtonPoint(window, path)) {
          engine::testing::Tap(*at);
          sinceTap = 0;
        }
      return false;
    }, frames);
  }
};

TEST_F(TMatchFirstSessionTest, HomeToTheLobbyTheFirstLevelWonBackHomeAndARestartKeepsIt) {
  ASSERT_TRUE(BootHomeWithTheModeOpen()) << "the returning player did not land home";
  ASSERT_TRUE(TMatchModel::IsTMatchUnlocked());
  EXPECT_EQ(TMatchModel::Instance()->GetMainLevel(), 1);
  ASSERT_NE(Child(UINameConst::UIMainGroup, kEntrance), nullptr) << "home shows the triple-match entrance";
  EXPECT_EQ(EntranceText(), "1");

  ASSERT_TRUE(TapUntil(UINameConst::UIMainGroup, kEntrance, [] { return Scene() == SceneType::TMLobby; }, 60 * 10))
      << "the entrance did not open the lobby";
  // The first level from the lobby, with its tutorial, won.
  const TMatchRun run = TMatchPlayDriver(1, 3, [this] { RunFrames(1); }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(run.end, BotEnd::Win) << run.Describe();
  EXPECT_EQ(TMatchModel::Instance()->GetMainLevel(), 2);
  // Its three item guides showed and were followed, tap by tap.
  for (const char* guide : {"GUIDE_101", "GUIDE_102", "GUIDE_103"})
    EXPECT_TRUE(TMatchGuideSubSystem::Instance()->IsFinished(guide, true)) << guide;

  // The lobby's back button leads home, where the entrance shows the next level.
  ASSERT_TRUE(TapUntil(UINameConst::UITMatchRoot, "Root/ButtonBack",
                       [] { return Scene() == SceneType::Home && UIMainGroupController::Instance; }, 60 * 20))
      << "the lobby's back button did not lead home";
  ASSERT_TRUE(RunUntil([] { return !EntranceText().empty(); }, 60 * 5));
  EXPECT_EQ(EntranceText(), "2");

  // The process ends without a goodbye; the next start finds the level passed and its result kept.
  NewProcessOnTheSameData();
  ASSERT_TRUE(LandHome()) << "a returning player did not start at home";
  EXPECT_EQ(TMatchModel::Instance()->GetMainLevel(), 2);
  EXPECT_EQ(EntranceText(), "2");
  auto stored = TMatchLevelData::Parse(engine::Prefs::GetString(TMatchLevelData::kResultKey), "restart");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->level, 1);
  EXPECT_TRUE(stored->win);
}

// The back key in a level, as a player presses it: the level pauses and its clock stands still; a second press
// plays on and the level is still won. The game is never asked to quit.
TEST_F(TMatchFirstSessionTest, TheBackKeyInALevelPausesItsClockAndASecondPressPlaysOn) {
  ASSERT_TRUE(BootHomeWithTheModeOpen()) << "the returning player did not land home";
  // A level past the first ones' guides.
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(4);
  ASSERT_TRUE(TapUntil(UINameConst::UIMainGroup, kEntrance, [] { return Scene() == SceneType::TMLobby; }, 60 * 10));
  auto open = [](const std::string& path) { return TMatchPlayDriver::IsOpen(path); };
  auto left = [] { return TMatchSystem::LevelController->LevelData()->LastTimes; };
  float atPause = 0.0f;
  std::string faults;
  auto check = [&faults](bool ok, const char* what) {
    if (!ok && faults.find(what) == std::string::npos) faults += std::string(what) + "; ";
  };
  const TMatchRun run = TMatchPlayDriver(4, 1, [this] { RunFrames(1); }, {}, nullptr, [&](int64_t f) {
    if (f == 30) engine::testing::PressKey(engine::KeyCode::Escape);
    if (f == 40) {
      check(open(UITMatchLevelPauseController::Path), "the first press opens no pause");
      check(!open(UINameConst::UIMsgBox), "the first press asks to quit the game");
      atPause = left();
    }
    if (f == 160) {
      check(left() == atPause, "the clock runs under the pause");
      engine::testing::PressKey(engine::KeyCode::Escape);
    }
    if (f == 220) {
      check(!open(UITMatchLevelPauseController::Path), "the second press leaves the pause open");
      check(left() < atPause, "the clock stays stopped after the pause");
    }
    return f <= 220;
  }).Play();
  EXPECT_EQ(faults, "");
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(run.end, BotEnd::Win) << run.Describe();
}

// A player of the mode's tenth level buys the remove-ads offer from its lobby entrance (the day's automatic
// pop-up of the discounted offer declined first), and the next level, lost, shows no interstitial: its check is
// refused because the ads were paid for.
TEST_F(TMatchFirstSessionTest, TheRemoveAdsOfferBoughtFromTheLobbyEntranceLeavesALostLevelWithoutInterstitial) {
  ASSERT_TRUE(BootHomeWithTheModeOpen()) << "the returning player did not land home";
  auto* save = QuenlowSDK::Storage::StorageManager::Instance();
  save->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(10);
  // A player of that level has followed the lobby's resource guide before.
  save->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->Guide().GuideFinished().Set("GUIDE_122", "GUIDE_122");
  // The game's own store, the local test store with its panel; the payments are booked locally, as the game
  // server would book them.
  ASSERT_NE(QuenlowSDK::DesktopTestStore::Active(), nullptr);
  auto booking = std::make_shared<monetisation_testing::LocalBooking>();
  QuenlowSDK::IAPManager::UseBooking(booking);
  std::vector<std::pair<std::string, CommonMonetizationAdEventFailedReason>> refused;
  auto* rules = AdLogicManager::Instance();
  auto sink = rules->adEventSink;
  rules->adEventSink = [&refused, sink](CommonMonetizationAdEventType type, const std::string& placement,
                                        CommonMonetizationAdEventFailedReason reason) {
    if (type == QuenlowSDK::Network::API::Protocol::BiEventCommon::COMMON_MONETIZATION_EVENT_INTERSTITIAL_AD_SHOULD_NOT_DISPLAY)
      refused.emplace_back(placement, reason);
    if (sink) sink(type, placement, reason);
  };

  ASSERT_TRUE(TapUntil(UINameConst::UIMainGroup, kEntrance, [] { return Scene() == SceneType::TMLobby; }, 60 * 10));
  auto open = [](const std::string& path) { return TMatchPlayDriver::IsOpen(path); };
  ASSERT_TRUE(RunUntil([&] { return open(UINameConst::UITmRemoveAds); }, 60 * 10)) << "the day's first pop-up";
  ASSERT_TRUE(TapUntil(UINameConst::UITmRemoveAds, "Root/ContiuneButton",
                       [&] { return !open(UINameConst::UITmRemoveAds); }, 60 * 5));
  // The plain offer's entrance in the lobby's left column.
  std::string entrance;
  ASSERT_TRUE(RunUntil([&] {
    auto* lobby = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITMatchRoot);
    auto* column = lobby ? lobby->transform()->Find("Root/Left/LeftArea/Viewport/Content") : nullptr;
    for (auto* child : column ? column->children() : std::vector<engine::Transform*>{})
      if (child->gameObject()->GetComponent<RemoveAds::UIEntranceTmRemoveAds>() &&
          !child->gameObject()->GetComponent<RemoveAds::UIEntranceTmRemoveDiscount>())
        entrance = "Root/Left/LeftArea/Viewport/Content/" + child->gameObject()->name;
    return !entrance.empty();
  }, 60 * 5));
  ASSERT_TRUE(TapUntil(UINameConst::UITMatchRoot, entrance, [&] { return open(UINameConst::UITmRemoveAds); }, 60 * 5));
  ASSERT_TRUE(TapUntil(UINameConst::UITmRemoveAds, "Root/BuyButton",
                       [&] { return open(UINameConst::UITestStore); }, 60 * 10))
      << "the store's panel did not open";
  ASSERT_TRUE(TapUntil(UINameConst::UITestStore, "Content/ButtonBuy",
                       [&] { return !open(UINameConst::UITmRemoveAds); }, 60 * 10))
      << "the bought offer's window did not close";
  EXPECT_EQ(booking->prepared, std::vector<std::string>{"halvory.tm.noads"});
  EXPECT_TRUE(RemoveAds::Model::Instance()->IsRemoveAds());
  EXPECT_TRUE(RunUntil([] { return QuenlowSDK::DesktopTestStore::Active()->OpenTransactions().empty(); }, 60 * 5))
      << "the signed receipt's transaction was not confirmed";
  // The confirmation, as the player closes it.
  ASSERT_TRUE(TapUntil(UINameConst::UINotice, "Root/Button/Root", [&] { return !open(UINameConst::UINotice); }, 60 * 5));

  // The next level runs out of time untouched.
  bool adShown = false;
  const TMatchRun run = TMatchPlayDriver(10, 1, [&] {
    RunFrames(1);
    adShown = adShown || UIManager::Instance()->GetOpenedWindow<UIDesktopAdController>() != nullptr;
  }, {}, nullptr, [](int64_t f) {
    auto data = TMatchSystem::LevelController->LevelData();
    if (f == 1) data->LastTimes = 1.0f;
    return data->LastTimes > 0;
  }).Play();
  EXPECT_EQ(run.end, BotEnd::Loss) << run.Describe();
  EXPECT_FALSE(adShown) << "an interstitial showed after the lost level";
  std::string seen;
  for (const auto& [placement, reason] : refused) seen += placement + ":" + std::to_string(reason) + " ";
  ASSERT_FALSE(refused.empty()) << "the lost level asked for no interstitial";
  for (const auto& [placement, reason] : refused)
    EXPECT_EQ(reason, QuenlowSDK::Network::API::Protocol::BiEventCommon::COMMON_MONETIZATION_EVENT_REASON_AD_PAID)
        << seen;
  rules->adEventSink = sink;
}

// The win streak offline, as a player meets it: the lobby pops its wait window, the start leads through the
// matchmaking into the main window, seven levels are won by the bot with the main window playing each result,
// and the success window shows the prize. The process is killed there; the restart finds the prize granted once.
TEST_F(TMatchFirstSessionTest, SevenWonLevelsOfTheWinStreakGrantItsPrizeOnceThroughAKillAndARestart) {
  clock->SetUtcMs(1767225600000);  // 2026-01-01 00:00 UTC, inside the packaged list's runs
  ASSERT_TRUE(BootHomeWithTheModeOpen()) << "the returning player did not land home";
  auto* save = QuenlowSDK::Storage::StorageManager::Instance();
  save->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(4);
  // A player of that level has followed the lobby's resource guide and the pass's tutorial before.
  for (const char* guide : {"GUIDE_122", "GUIDE_131", "GUIDE_132", "GUIDE_133"})
    save->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->Guide().GuideFinished().Set(guide, guide);
  auto* streak = Activity::TMWinStreak::Model::Instance();
  ASSERT_TRUE(streak->IsValid()) << "the packaged activity list opens the win streak " << streak->HasEntity() << " host " << QuenlowSDK::Network::API::APIManager::Instance()->host() << Activity::Model::Instance()->DebugPrintAll() << [&] { std::string t; for (auto& l : log) if (l.text.find("activit") != std::string::npos || l.text.find("活动") != std::string::npos || l.text.find("TMWin") != std::string::npos) t += l.text + "\n"; return t; }();
  auto open = [](const std::string& path) { return TMatchPlayDriver::IsOpen(path); };
  ASSERT_TRUE(TapUntil(UINameConst::UIMainGroup, kEntrance, [] { return Scene() == SceneType::TMLobby; }, 60 * 10));
  ASSERT_TRUE(RunUntil([&] { return open(UINameConst::UIWinStreakWait); }, 60 * 10)) << "the lobby's pop-up" << [] {
      std::string open;
      for (int32_t layer = 0; layer < static_cast<int32_t>(UIWindowLayer::Max); ++layer)
        for (UIWindow* w : UIManager::Instance()->LayerWindows(static_cast<UIWindowLayer>(layer)))
          if (w) open += " " + w->WindowName() + (w->gameObject()->activeInHierarchy() ? "+" : "-");
      return open; }() << [&] { std::string t; for (auto& l : log) if (l.type != engine::LogType::Log) t += l.text + "\n"; return t; }();
  ASSERT_TRUE(TapUntil(UINameConst::UIWinStreakWait, "Root/BeginGroup/ContinueButton",
                       [&] { return open(UINameConst::UIWinStreakStart); }, 60 * 5));
  EXPECT_TRUE(streak->IsInChallenge());
  // The back key during the matchmaking stays with its window.
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(3);
  EXPECT_TRUE(open(UINameConst::UIWinStreakStart));
  EXPECT_TRUE(open(UINameConst::UITMatchRoot));
  ASSERT_TRUE(TapUntil(UINameConst::UIWinStreakStart, "Root/ButtonClose",
                       [&] { return open(UINameConst::UIWinStreakMain); }, 60 * 10));
  ASSERT_TRUE(TapUntil(UINameConst::UIWinStreakMain, "Root/TopGroup/CloseBtn",
                       [&] { return !open(UINameConst::UIWinStreakMain); }, 60 * 5));

  const int64_t coins = ItemModel::Instance()->GetNum(Activity::TMWinStreak::Model::RewardItemId);
  // Each won level's result plays in the main window before the lobby; the seventh ends in the success window.
  auto frame = [&] {
    RunFrames(1);
    auto* main = UIManager::Instance()->GetOpenedWindow<UIWinStreakMainController>();
    if (main && main->IsWindowOpened() && !main->IsPlaying() && !open(UINameConst::UIWinStreakChallengeSuccess) &&
        engine::Time::frameCount() % 30 == 0)
      // After a played result its own close button shows.
      if (auto at = TMatchPlayDriver::ButtonPoint(UINameConst::UIWinStreakMain, "Root/ButtonClose"))
        engine::testing::Tap(*at);
  };
  // A bot seed that wins all seven levels (seed 1 loses level 10 by time).
  constexpr uint32_t kSeed = 2;
  for (int32_t won = 0; won < 6; ++won) {
    const int32_t level = TMatchModel::Instance()->GetMainLevel();
    const TMatchRun run = TMatchPlayDriver(level, kSeed, frame).Play();
    ASSERT_TRUE(run.Passed()) << run.Describe();
    ASSERT_EQ(run.end, BotEnd::Win) << "level " << level << " " << run.Describe();
    EXPECT_EQ(streak->CurrentLevel(), won + 1);
    // The pass, open offline too, showed the won level's points on its lobby entrance.
    auto* lobby = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITMatchRoot);
    auto pass = lobby ? lobby->gameObject()->GetComponentInChildren<TMBattlePass::UIEntrance>() : nullptr;
    ASSERT_TRUE(pass) << "the lobby shows the pass's entrance";
    EXPECT_EQ(pass->AddText(), "+" + std::to_string(TMBattlePass::Model::Instance()->GetAddNum())) << "level " << level;
  }
  // The last result stops in the success window, which the bot leaves alone: it does not reach the lobby.
  const TMatchRun last = TMatchPlayDriver(TMatchModel::Instance()->GetMainLevel(), kSeed, frame).Play();
  ASSERT_EQ(last.end, BotEnd::Win) << last.Describe();
  ASSERT_TRUE(RunUntil([&] { return open(UINameConst::UIWinStreakChallengeSuccess); }, 60 * 20))
      << "no success window after the seventh win";
  const int64_t prize = streak->RewardCount();
  EXPECT_GT(prize, 0);
  EXPECT_EQ(ItemModel::Instance()->GetNum(Activity::TMWinStreak::Model::RewardItemId), coins + prize)
      << "granted at the win, with the window only showing it";

  // The process ends without a goodbye while the success window shows.
  NewProcessOnTheSameData();
  ASSERT_TRUE(LandHome()) << "a returning player did not start at home";
  EXPECT_EQ(ItemModel::Instance()->GetNum(Activity::TMWinStreak::Model::RewardItemId), coins + prize);
  ASSERT_TRUE(TapUntil(UINameConst::UIMainGroup, kEntrance, [] { return Scene() == SceneType::TMLobby; }, 60 * 10));
  RunSeconds(5.0f);
  EXPECT_EQ(ItemModel::Instance()->GetNum(Activity::TMWinStreak::Model::RewardItemId), coins + prize)
      << "the lobby after the restart grants nothing again";
}

}  // namespace
