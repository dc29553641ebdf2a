// The win streak's main window over a triple-match level: its tap hint rises by the banner's height only when
// the level's banner shows, and stays where the layout put it for a player the banner is refused to.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameStates.h"
#include "app/TMatchGameStates.h"
#include "config/hub/AdConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/core/Main.h"
#include "framework/core/UINameConst.h"
#include "monetisation/AdLogicManager.h"
#include "progress/activity/Model.h"
#include "progress/activity/TMWinStreak.h"
#include "tests/progress/activity/WinStreakTesting.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/winstreak/UIWinStreakMainController.h"

namespace {

using namespace storage_testing;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageTMatch;
using WinStreak = Activity::TMWinStreak::Model;

using winstreak_testing::kDay;
using winstreak_testing::kStart;
constexpr float kBannerHeight = 150.0f;

class LevelGame : public Framework::Game {
 protected:
  void _InitSubSystems() override {}
};

// The entry object, so that the window's question "is a level on?" reaches the game's state machine.
class LevelMain : public Framework::Main {
 protected:
  std::unique_ptr<Framework::Game> _CreateGame() override { return std::make_unique<LevelGame>(); }
};

class WinStreakInLevelTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    clock->SetUtcMs(kStart + 3600000);
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    engine::Screen::SetResolution(1080, 1920);
    UIManager::Instance()->Init();
    Get<StorageTMatch>()->SetMainLevel(20);
    Get<StorageTMatch>()->Guide().GuideFinished().Set("GUIDE_112", "GUIDE_112");
    BannerRows();
    ASSERT_TRUE(AdLogicManager::Instance()->Init());
    engine::Random::InitState(7);
    StartStreak();
    engine::GameObject::Create("Main")->AddComponent<LevelMain>();
    RunFrames(1);
    ASSERT_NE(Framework::Main::Game(), nullptr);
  }
  // The triple-match banner of group 100, unlocked from level 15.
  static void BannerRows() {
    auto doc = nlohmann::json::object();
    for (const char* key : {"version", "mailclaimreward", "global", "control", "rvad", "bonus", "removead",
                            "rvshoplist", "rvshopchain", "activitycontrol", "adinterstitial"})
      doc[key] = nlohmann::json::array();
    doc["mapping"] = {{{"Id", 1}, {"UserGroup", 0}, {"AdInterstitial", 1}}};
    doc["adbanner"] = {{{"Id", 1}, {"PlaceId", 1}, {"GroupId", 100}, {"UnlockLevel", 15}}};
    auto* module = Quenlow::ConfigHub::Ad::AdConfigManager::Instance();
    ASSERT_TRUE(module->TryParseJsonData(doc.dump()));
    module->IsLoaded = true;
  }
  // A running challenge standing idle on its first platform.
  static void StartStreak() {
    winstreak_testing::ListStreak("streak-level");
    ASSERT_TRUE(WinStreak::Instance()->IsValid());
    WinStreak::Instance()->StartChallenge();
  }
  void Go(Framework::FSMState<Framework::Game>* state, std::any param = {}, bool force = false) {
    Framework::Main::Game()->ChangeState(state, true, nullptr, force, std::move(param));
    RunSeconds(0.25f);
  }
  void EnterLevel() {
    Go(StateLoading::Instance());
    Go(StateTMatchLobby::Instance(), std::make_shared<FsmParamTMatchLobby>());
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = 20;
    Go(StateTMatch::Instance(), param, true);
  }
  // The tap hint's height in the window opened now; NaN when the window did not open.
  static float HintY() {
    UIWinStreakMainController::Open(0);
    auto* main = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIWinStreakMain);
    auto* hint = main ? main->transform()->Find("Root/Text") : nullptr;
    auto* rect = dynamic_cast<engine::RectTransform*>(hint);
    const float y = rect ? rect->anchoredPosition().y : std::numeric_limits<float>::quiet_NaN();
    if (main) main->CloseWindowWithinUIMgr(true);
    return y;
  }
};

TEST_F(WinStreakInLevelTest, TheTapHintRisesByTheBannerOnlyWhenTheLevelsBannerShows) {
  TMatchModel::Instance()->bannerHeight = kBannerHeight;
  // Outside a level the hint keeps the layout's place, banner or not.
  const float laidOut = HintY();
  ASSERT_FALSE(std::isnan(laidOut)) << "the main window opens with its tap hint";
  RunSeconds(0.7f);

  EnterLevel();
  ASSERT_TRUE(Framework::Main::Game()->IsInTMatchGame());
  struct Case {
    const char* name;
    bool removeAds;
    float rise;
  };
  const Case cases[] = {
      {"the banner shows", false, kBannerHeight + 55.0f},
      {"remove-ads refuses the banner", true, 0.0f},
      {"the banner shows again", false, kBannerHeight + 55.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Get<StorageMain>()->SetRemoveAd(c.removeAds);
    ASSERT_EQ(AdLogicManager::Instance()->ShouldShowBanner(eAdBanner::TMatch), !c.removeAds);
    EXPECT_FLOAT_EQ(HintY(), laidOut + c.rise) << "a window opened again starts from the layout";
    RunSeconds(0.7f);
  }
}

}  // namespace
