// The level controller: a win raises the main level, zeroes the fail count, refunds a life and stores the
// result in one commit; time-out and space-out offer a revive or fail; the first outcome settles the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ItemModel.h"
#include "engine/platform/Prefs.h"
#include "framework/core/EventDispatcher.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchNormalLevelController.h"
#include "config/hub/AdConfigManager.h"
#include "engine/platform/net/Reachability.h"
#include "monetisation/AdLogicManager.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/SDK.h"
#include "sdk/plugins/UmpManager.h"
#include "tests/sdk/ads/AdsTesting.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using QuenlowSDK::Storage::StorageTMatch;
using TMatch::TMatchEventName;
// The item SetUp adds two of. A win raises its count to 3, and a running timed grant of the same
// item holds that refund back.
constexpr int32_t kLife = 50002;

// Starts each test at main level 40 with a stored fail count of 2 and two lives. The outcome
// events go into events and the windows asked for go into opened, so a test can tell the
// announcement of a result from the window that follows it.
class TMatchNormalLevelControllerTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg();
    for (const char* name : {TMatchEventName::WIN, TMatchEventName::FAIL})
      Framework::EventDispatcher::Instance()->AddEventListener(name, listener);
    Get<StorageTMatch>()->SetMainLevel(40);
    Get<StorageTMatch>()->SetMainLevelFailCnt(2);
    ItemModel::Instance()->Add(kLife, 2);
    // Served() hands out the shared set of window hooks by reference. Emptying it first drops
    // hooks set earlier and leaves openRevive and hasPopup unset until a test fills them.
    auto& windows = TMatchLevelWindows::Served();
    windows = {};
    windows.openSuccess = [this] { opened.push_back("success"); };
    // The reason is written into the recorded text, so a test sees both that the fail window
    // opened and why: "fail 1" after a time-out, "fail 2" after a space-out.
    windows.openFail = [this](uint32_t reason) { opened.push_back("fail " + std::to_string(reason)); };
  }
  void TearDown() override {
    // The hooks capture this fixture, and some tests' hooks capture their own locals, so they are
    // dropped before the controller is released and before the fixture is destroyed.
    TMatchLevelWindows::Served() = {};
    Controller()->Release();
    StorageTest::TearDown();
  }
  static TMatchNormalLevelController* Controller() { return TMatchNormalLevelController::Instance(); }
  // A level of the current main level, built as the level host builds it.
  void StartLevel() {
    // The parameter comes from the stored main level at the moment of the call, so the save must
    // be set up first. Init and Build take the same parameter, in that order.
    auto param = TMatchModel::Instance()->GetCurTMatchParam();
    Controller()->Init(param);
    Controller()->Build(param);
  }
  void Raise(const char* name) {
    TMatch::Dispatch(name);
    // The frame lets work the handlers put off until the next frame run before the caller checks
    // anything.
    RunFrames(1);
  }
  // The listener is registered for WIN and FAIL alone, so any other event name counts as zero
  // here.
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }

  Framework::EventListener listener{[this](Framework::BaseEvent& e) { events.push_back(e.type); }};
  std::vector<std::string> events, opened;
};

TEST_F(TMatchNormalLevelControllerTest, AWinRaisesTheLevelRefundsALifeAndStoresTheResultAtOnce) {
  StartLevel();
  auto data = Controller()->LevelData();
  EXPECT_EQ(data->level, 40);
  EXPECT_EQ(data->failCnt, 2) << "the count before this attempt";
  // Starting the level already moved the stored count from 2 to 3, while the level data keeps the
  // 2 it began with. A win then sets the stored count to 0.
  EXPECT_EQ(Get<StorageTMatch>()->MainLevelFailCnt(), 3) << "the attempt counts until it is won";
  EXPECT_EQ(data->LastTimes, static_cast<float>(data->layoutCfg->LevelTimes));
  // Built with the literal 40 because the win moves the main level to 41, and the key checked
  // afterwards must still be that of the level played.
  std::string cacheKey = TMatchModel::CacheKey(TMatchModel::TMatchCacheKeyDynamicCfg, 40);
  ASSERT_TRUE(engine::Prefs::HasKey(cacheKey));
  // Booster 50010 is used twice and 50014 once, so the tally has two entries and the text lists
  // them as 50010:2 and 50014:1.
  for (int32_t booster : {50010, 50014, 50010}) TMatch::Dispatch(std::make_shared<TMatch::TMatchGameUseBoost>(booster));
  // The event carries a change of -3 for item 101; the level's tally keeps it as the positive
  // amount 3.
  TMatch::Dispatch(std::make_shared<TMatch::TMatchTripleEvent>(101, -3));
  RunFrames(1);
  EXPECT_EQ(Controller()->BoostUseText(), "50010:2;50014:1;");
  EXPECT_EQ(data->tripleItems[101], 3);

  Raise(TMatchEventName::TARGET_FINISH);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevel(), 41);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevelFailCnt(), 0);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kLife), 3);
  EXPECT_FALSE(engine::Prefs::HasKey(cacheKey)) << "the won level's generated copy is dropped";
  // Reads the result back from the preferences instead of the live data, so writing and parsing
  // are both covered.
  auto stored = TMatchLevelData::Parse(engine::Prefs::GetString(TMatchLevelData::kResultKey), "test");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->level, 40);
  EXPECT_TRUE(stored->win);
  EXPECT_EQ(stored->BoostUseInfo.size(), 2u);
  EXPECT_EQ(stored->layoutCfg->TargetItemId, data->layoutCfg->TargetItemId);
  // The default of 1 makes a missing key fail the check; a step passes once 0 has really been
  // written for it.
  for (const char* step : {"TMatchResultExecuteStar", "TMatchResultExecuteWeeklyChallenge", "TMatchResultExecuteLast"})
    EXPECT_EQ(engine::Prefs::GetInt(step, 1), 0) << step;
  EXPECT_FALSE(Manager()->Unsaved()) << "handed to the store in the win's own commit";
  RunFrames(1);
  EXPECT_EQ(Count(TMatchEventName::WIN), 1);
  EXPECT_TRUE(opened.empty());
  // The win event is out at once but the success window waits. It was still closed a few frames
  // after the win, and must be open by the end of this stretch.
  RunSeconds(0.9f);
  EXPECT_EQ(opened, std::vector<std::string>{"success"});

  // The level is settled: later outcomes change nothing.
  Raise(TMatchEventName::TARGET_FINISH);
  Raise(TMatchEventName::TIMEOUT);
  Controller()->OnFail(1);
  // Longer than the 0.9 seconds the first success window was given, so a second one set off by the
  // repeated finish would have shown up by now.
  RunSeconds(1.0f);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevel(), 41);
  EXPECT_EQ(opened, std::vector<std::string>{"success"});
  EXPECT_EQ(Count(TMatchEventName::FAIL), 0);
}

TEST_F(TMatchNormalLevelControllerTest, WhileLivesAreUnlimitedAWinGrantsNoLife) {
  // The timed grant leaves the plain count alone, so the win must end with the 2 lives from SetUp,
  // not the 3 of an ordinary win.
  ItemModel::Instance()->AddDuration(kLife, 600, false);
  StartLevel();
  Raise(TMatchEventName::TARGET_FINISH);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kLife), 2);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevel(), 41);
}

TEST_F(TMatchNormalLevelControllerTest, TimeOutAndSpaceOutOfferARevivesBeforeTheyFail) {
  // The callbacks are kept so that the test can answer an offer later, or answer the same one
  // twice.
  std::vector<std::function<void(bool)>> answers;
  std::vector<uint32_t> offered;
  TMatchLevelWindows::Served().openRevive = [&](uint32_t reason, std::function<void(bool)> handleClick) {
    offered.push_back(reason);
    answers.push_back(std::move(handleClick));
    // Reports the offer as open, which leaves the level unsettled until the callback is called.
    return true;
  };
  StartLevel();
  Raise(TMatchEventName::TIMEOUT);
  ASSERT_EQ(offered, std::vector<uint32_t>{1});
  answers[0](true);  // revived: the level goes on
  EXPECT_FALSE(Controller()->LevelData()->isSettlement);
  Raise(TMatchEventName::SPACEOUT);
  // A revive leaves the level running, so a second offer can follow with its own reason: 1 for the
  // time-out, then 2 for the space-out.
  ASSERT_EQ(offered, (std::vector<uint32_t>{1, 2}));
  answers[1](false);
  RunFrames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"fail 2"});
  EXPECT_EQ(Count(TMatchEventName::FAIL), 1);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevelFailCnt(), 3) << "a fail writes nothing more";
  // A win after the fail, or a late answer, is ignored.
  Raise(TMatchEventName::TARGET_FINISH);
  // The first offer was already accepted. Declining it now must not open a second fail window,
  // since the level is settled.
  answers[0](false);
  EXPECT_EQ(Get<StorageTMatch>()->MainLevel(), 40);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(TMatchNormalLevelControllerTest, WithNoReviveWindowTheOfferCountsAsDeclined) {
  StartLevel();
  // SetUp leaves openRevive empty, so the time-out goes straight to the fail window with reason 1
  // and no answer is needed.
  Raise(TMatchEventName::TIMEOUT);
  EXPECT_EQ(opened.back(), "fail 1");
}

TEST_F(TMatchNormalLevelControllerTest, ThePauseFlagFollowsThePopups) {
  bool popup = false;
  // The popup events carry no state of their own, so the controller has to ask this hook whether a
  // popup is still open.
  TMatchLevelWindows::Served().hasPopup = [&] { return popup; };
  StartLevel();
  popup = true;
  Raise("POPUP_OPEN");
  EXPECT_TRUE(Controller()->LevelStateData().pause);
  Raise("POPUP_CLOSE");  // another popup stays open
  EXPECT_TRUE(Controller()->LevelStateData().pause);
  popup = false;
  Raise("POPUP_CLOSE");
  EXPECT_FALSE(Controller()->LevelStateData().pause);
}

TEST_F(TMatchNormalLevelControllerTest, AStoredResultIsReadBackOrRefusedWithOneLine) {
  StartLevel();
  Raise(TMatchEventName::TARGET_FINISH);
  std::string good = engine::Prefs::GetString(TMatchLevelData::kResultKey);
  auto back = TMatchLevelData::Parse(good, "here");
  ASSERT_TRUE(back);
  // Parsing and writing again must give the identical text, so no member may be lost or changed on
  // the way.
  EXPECT_EQ(back->ToJson(), good);
  struct Case {
    std::string text, line;
  };
  // The text of each case breaks one rule, and the line beside it is a part of the message
  // expected. A count of -1 is out of range, while 1e20 fails earlier as no 32-bit number.
  const std::vector<Case> cases = {
      {R"({"level":0})", "save member 'level' is out of range in here"},
      {R"({"level":4,"failCnt":-1})", "save member 'failCnt' is out of range"},
      {R"({"level":4,"failCnt":1e20})", "save member 'failCnt' is not a 32-bit whole number"},
      {R"({"level":4,"BoostUseInfo":{"50010":-2}})", "save member 'BoostUseInfo.50010' is out of range"},
      {R"({"level":4,"tripleItems":{"x1":2}})", "save member 'tripleItems.x1' is not an integer key"},
      {R"({"level":4,"win":1})", "save member 'win' is not a boolean"},
      {R"({"level":4,"layoutCfg":{"Id":1,"LevelTimes":0}})", "LevelTimes is 0"},
      {R"({"level":4,"layoutCfg":{"Id":1,"LevelTimes":60,"TargetItemId":[1,2],"TargetItemCnt":[3]}})",
       "TargetItemId and TargetItemCnt differ in length"},
      {R"({"level":4,"layoutCfg":{"Id":1,"LevelTimes":60,"NormalItemId":[1],"NormalItemCnt":[-3]}})",
       "NormalItemCnt holds the count -3"},
      {"[1]", "the record is not an object"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the count of one below covers this refusal alone.
    log.clear();
    EXPECT_FALSE(TMatchLevelData::Parse(c.text, "here")) << c.text;
    EXPECT_EQ(log.size(), 1u) << c.text;
    EXPECT_TRUE(LogContains(c.line)) << c.text;
  }
}

// The real rules over the desktop ad network: a level failed past the position's unlock level shows an
// interstitial, counted once in the position's daily count.
TEST_F(TMatchNormalLevelControllerTest, AFailedLevelPastTheUnlockLevelShowsTheDesktopInterstitialCountedOnce) {
  engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  engine::Reachability::Refresh();
  Pluvex::SDK::GetInstance()->m_AdsDispather = std::make_shared<Pluvex::AdsEventDispatcher>();
  plugins_testing::ScriptedClients clients;
  clients.Install();
  Pluvex::DesktopAdSchedule schedule;
  schedule.interstitial = {0.5, 0, 2, 0.01};
  auto network = std::make_shared<Pluvex::DesktopAdNetwork>(schedule);
  // The desktop network is installed before the ads manager is initialised, so the manager starts
  // with it in place.
  Pluvex::MediationClient::Set(network);
  Pluvex::UmpManager::Instance()->Init();
  Pluvex::PluginsInfoManager::Instance()->m_ConfigInfo =
      Pluvex::PluginsInfoManager::ReadPluginConfig(ads_testing::kMaxConfig, false, "test");
  auto* ads = Pluvex::AdsManager::Instance();
  ads->Initialize(false);

  auto* module = Quenlow::ConfigHub::Ad::AdConfigManager::Instance();
  nlohmann::json doc = nlohmann::json::object();
  for (const char* key : {"version", "mailclaimreward", "global", "control", "rvad", "bonus", "adbanner", "removead",
                          "rvshoplist", "rvshopchain", "activitycontrol"})
    doc[key] = nlohmann::json::array();
  // AdInterstitial 1 leads to the rows with GroupId 1. The row below unlocks at level 30, and the
  // fixture plays level 40, so the position is open.
  doc["mapping"] = {{{"Id", 1}, {"UserGroup", 0}, {"AdInterstitial", 1}}};
  doc["adinterstitial"] = {{{"Id", 2}, {"PlaceId", 2}, {"GroupId", 1}, {"UnlockTMLevel", 30}, {"ShowInterval", 180},
                            {"LimitPerDay", 5}}};
  ASSERT_TRUE(module->TryParseJsonData(doc.dump()));
  module->IsLoaded = true;
  ASSERT_TRUE(AdLogicManager::Instance()->Init());
  // The rules ask the ads manager to load interstitials once the player has not bought their removal.
  for (int i = 0; i < 600 && ads->InterstitialBufferCount() == 0; ++i) RunFrames(1);
  // The wait above is capped at 600 frames, so an ad that does not load fails here instead of
  // hanging the run.
  ASSERT_TRUE(ads->IsInterstitialReady());

  StartLevel();
  Controller()->OnFail(1);
  ASSERT_NE(network->CurrentShow(), nullptr) << "the interstitial is on screen";
  // The count is already 1 while the ad is still on screen, and the fail window has been asked for
  // without waiting for the ad to close.
  EXPECT_EQ(engine::Prefs::GetInt("ad_Interstitial_pos_2"), 1);
  EXPECT_EQ(opened, std::vector<std::string>{"fail 1"});
  for (int i = 0; i < 600 && network->CurrentShow(); ++i) RunFrames(1);
  EXPECT_EQ(network->CurrentShow(), nullptr);
  RunFrames(2);
  // Read again after the ad has closed: still 1, so closing it adds nothing to the count made when
  // it was shown.
  EXPECT_EQ(AdLogicManager::Instance()->GetInterstitialWatchCount_HV_Core(eAdInterstitial::TMatchLevelFailed), 1);
  engine::Reachability::SetOverride(std::nullopt);
}

}  // namespace
