// A player's first triple-match session in the real game, driven only by taps at screen positions: home's
// entrance to the lobby, the first level won by the player bot, the lobby again, its back button home, and a
// restart that finds the level passed; and the remove-ads offer bought from its lobby entrance on the local
// test store.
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

}  // namespace
