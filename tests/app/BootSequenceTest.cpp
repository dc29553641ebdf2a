// The game started from its first scene, in process: loading, login and configuration, then the first level
// for a new player or home for a returning one; offline, with a failing login and with a working one.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "storage/records/StorageCommon.h"
#include "ui/UIRoot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "app/ClientMgr.h"
#include "app/QualityMgr.h"
#include "engine/core/QualitySettings.h"
#include "engine/ui/Screen.h"
#include "triplematch/FsmParamTMatch.h"
#include "app/LoadingController.h"
#include "app/LoginController.h"
#include "app/SceneFsm.h"
#include "config/hub/ConfigHubManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/media/skeleton/SkeletonGraphic.h"
#include "framework/core/StandInCalls.h"
#include "ui/widgets/RedPointCenter.h"
#include "services/LocalizationManager.h"
#include "ui/home/UIMainGroupController.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "framework/core/Main.h"
#include "framework/core/UINameConst.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "network/APIManager.h"
#include "network/proto/account.pb.h"
#include "progress/guide/GuideDataConfigManager.h"
#include "sdk/account/AccountManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/audio/AudioManager.h"
#include "engine/media/AudioClip.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "services/PrivacyModel.h"
#include "analytics/QLBI.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "support/RequestFailureLines.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"
#include "support/LocaleTesting.h"
#include "ui/windows/NoticeController.h"
#include "app/ConfigurationController.h"
#include "support/UrlOpenerDouble.h"
#include "support/SdkLogCapture.h"
#include "support/ScopedEnv.h"
#include "ui/UIManager.h"
#include "ui/announcement/UINewEventController.h"
#include "economy/mail/NewEventModel.h"
#include "engine/assets/Texture2D.h"
#include "engine/media/Haptics.h"
#include "engine/platform/net/MainThreadQueue.h"
#include "engine/platform/net/WebRequest.h"
#include "engine/media/MediaCommon.h"
#include "engine/ui/Graphic.h"

namespace {

namespace fs = std::filesystem;
using QuenlowSDK::Storage::StorageManager;
using engine::testing::GameServer;


const std::vector<std::string> kMilestones = {"PATCH_VERSION_OVER",   "APP_VERSION_CHECK_OVER", "RES_DOWNLOAD_OVER",
                                              "CONFIG_LOAD_OVER",     "NEXT_SCENE_LOAD_OVER",   "RES_PRELOAD_OVER"};

class BootSequenceTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    QuenlowSDK::Asset::VersionManager::OfflineMode = false;
    CaptureSdkLog();
  }

  // The SDK's own log lines (the boot's milestones among them) go to the test's log too.
  void CaptureSdkLog() { engine::testing::CaptureSdkLog(log); }

  // Starts the game from its first scene (as halvory does) and runs until the scene state machine settles
  // in a play scene, or the frame budget ends.
  SceneType Boot(bool consent = true, int maxFrames = 600) {
    if (consent) PrivacyModel::SetPrivacyAgreed(true);
    if (!engine::SceneManager::LoadScene("Boot")) return SceneType::Non;
    return RunUntilSettled(maxFrames);
  }

  SceneType RunUntilSettled(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      RunFrames(1);
      ++frames;
      SceneType now = Current();
      if ((now == SceneType::MatchGame || now == SceneType::Home) && SceneFsm::mInstance->PendingChanges() == 0)
        return now;
    }
    return Current();
  }

  static SceneType Current() { return SceneFsm::mInstance ? SceneFsm::mInstance->GetCurrSceneType() : SceneType::Non; }

  // Quits as the player would and starts a fresh process on the same data folder.
  void Restart() {
    engine::Application::Shutdown();
    engine::Application::ResetForTests();
    engine::Application::SetPersistentDataPath(dataDir + "/persistent");
    engine::Application::SetTemporaryCachePath(dataDir + "/cache");
    engine::Application::SetStreamingAssetsPath(assets);
    engine::Application::SetDataPath(assets);
    engine::Resources::SetOverlay(HALVORY_ART_DIR);  // the built resources stay beside the assets, as in the game
    QuenlowSDK::Asset::VersionManager::OfflineMode = false;
    CaptureSdkLog();
    log.clear();
    frames = 0;
  }

  std::vector<std::string> Milestones() const {
    std::vector<std::string> seen;
    for (auto& l : log)
      for (auto& m : kMilestones)
        if (l.text.find("LoadingController: " + m + " ") != std::string::npos) seen.push_back(m);
    return seen;
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    // The room rows trace their enter button at the error level on every refresh.
    for (auto& l : log)
      if ((l.type == engine::LogType::Error || l.type == engine::LogType::Exception) &&
          !halvory::testing::IsRequestFailureLine(l.text) &&
          l.text.rfind("[UIChooseRoomPart] ", 0) != 0)
        errors.push_back(l.text);
    return errors;
  }

  static std::vector<GameEventFunnel> Funnel() { return QLBI::SentFunnelEvents(); }

  std::string assets = HALVORY_ASSETS_DIR;
  int frames = 0;
};

TEST_F(BootSequenceTest, ANewPlayerGoesFromTheLoadingSceneThroughEveryMilestoneIntoTheFirstLevel) {
  ASSERT_EQ(Boot(), SceneType::MatchGame) << "frames run: " << frames;
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MatchScene");
  EXPECT_EQ(Milestones(), kMilestones);
  EXPECT_TRUE(LogContains("LoadingController progress 100.0%"));
  EXPECT_TRUE(LogContains("OnLoginResult False"));  // offline: no server is configured
  EXPECT_TRUE(LogContains("LoadingController: is offline mode = True"));
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  // The configuration load ran: the level tables chose the first level's layout, the hub syncs by itself.
  const auto* first = MatchGame::MatchConfigManager::Instance()->GetLevelCountData(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MatchGame::MatchGameData::Instance()->CurLevelID, first->level_id);
  EXPECT_NE(MatchGame::MatchGameData::Instance()->CurLayout, nullptr);
  EXPECT_TRUE(ConfigHubManager::Instance()->AutoSync);
  EXPECT_TRUE(SceneFsm::mInstance->ClientInited);
  // The account start ran and chose the language, stored as the choice and the original locale.
  EXPECT_TRUE(QuenlowSDK::Account::AccountManager::Instance()->Inited());
  auto* common = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
  EXPECT_EQ(common->Locale().value_or(""), "en");
  EXPECT_EQ(common->OrigLocale().value_or(""), "en");
  // The loading screen's bar and label show where the boot is, and a tip sits under them.
  auto* loading = UIRoot::Instance()->mUILoading.get();
  ASSERT_NE(loading, nullptr);
  auto* slider = loading->transform()->Find("Slider")->gameObject()->GetComponent<engine::Slider>().get();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_EQ(loading->transform()->Find("Slider/progressinfo")->gameObject()->GetComponent<engine::Text>()->text(), "100.0%");
  const std::string tip = loading->transform()->Find("Slider/loadingtips")->gameObject()->GetComponent<engine::Text>()->text();
  EXPECT_FALSE(tip.empty());
  EXPECT_EQ(tip.find("UI_tips"), std::string::npos) << "the tip shows its text, not its key";
  const auto& tips = GameTextUtils::localTipsDict().at("en");
  EXPECT_NE(std::find(tips.begin(), tips.end(), tip), tips.end()) << tip;

  // A failed login is not a successful one in the funnel.
  EXPECT_EQ(Funnel(), (std::vector<GameEventFunnel>{GameEventFunnel::GameEventFunnelLaunchApp,
                                                    GameEventFunnel::GameEventFunnelLoading,
                                                    GameEventFunnel::GameEventFunnelLogin}));
}

// Entering the loading scene stops the music that was playing; before the switch the next scene's atlases
// are loaded (a new player then goes into the first level, the home's atlases held for the way back).
TEST_F(BootSequenceTest, TheLoadingSceneStopsTheMusicAndPreloadsTheNextScenesAtlases) {
  using Player = QuenlowSDK::Audio::AudioManager;
  PrivacyModel::SetPrivacyAgreed(true);
  Player::PlayMusic(engine::AudioClip::Create("bgm_before", 44100 * 60, 2, 44100), 1.0f, true, true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  for (int i = 0; i < 120 && !engine::FindObjectOfType<LoadingController>(); ++i) RunFrames(1);
  ASSERT_TRUE(engine::FindObjectOfType<LoadingController>());
  RunFrames(1);
  size_t playing = 0;
  for (const auto& [id, music] : Player::musicAudio())
    playing += music->clip()->name == "bgm_before" && !music->stopping;
  EXPECT_EQ(playing, 0u);
  ASSERT_EQ(RunUntilSettled(600), SceneType::MatchGame);
  const auto cached = QuenlowSDK::Asset::ResourcesManager::Instance()->GetAllCachedAtlasName();
  for (const char* atlas : {"UIDecorationMainAtlas", "UICommonAtlas"})
    EXPECT_NE(std::find(cached.begin(), cached.end(), atlas), cached.end()) << atlas;
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// With no server address the boot is the offline one: the stand-ins it reaches, in their order, and the one
// line that says it plays offline.
TEST_F(BootSequenceTest, AnOfflineBootReachesItsStandInsInOrderAndSaysOnceItIsOffline) {
  Framework::StandInCalls::Clear();
  ASSERT_EQ(Boot(), SceneType::MatchGame) << "frames run: " << frames;
  RunFrames(120);
  const std::vector<std::string> record = {};
  EXPECT_EQ(Framework::StandInCalls::All(), record);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const engine::testing::LogLine& l) { return l.text.find("no network:") != std::string::npos; }),
            1);
}

TEST_F(BootSequenceTest, TheBootFitsTheDeviceItRunsOn) {
  // A 3:4 tablet held upright: the boot scene's quality manager reads the screen, the tier sets the frame
  // rate and vertical sync, and the loading screen's logo is scaled for the tablet.
  engine::Screen::SetResolution(1536, 2048);
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  RunFrames(1);
  auto quality = engine::FindObjectOfType<QualityMgr>();
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(quality->originalWidth, 1536);
  EXPECT_EQ(quality->originalHeight, 2048);
  EXPECT_FALSE(QualityMgr::IsSDTexture);  // the desktop is not a weak device
  ASSERT_EQ(RunUntilSettled(600), SceneType::MatchGame);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 4);
  EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
  auto* logo = UIRoot::Instance()->mUILoading->transform()->Find("logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_NEAR(logo->localScale().x, 0.8f, 1e-4f);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(BootSequenceTest, AForcedUpdateStopsOnItsNoticeWhoseOkOpensTheStorePageAndStays) {
  auto opener = engine::testing::RecordingUrlOpener::Install();
  // The game test server says this build (version code 1) must be updated.
  engine::testing::GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  engine::testing::ConnectApiTo(server.Url(), server.secret());
  server.Op({{"op", "appVersion"}, {"google", 2}, {"force", true}});
  ConfigurationController::Instance()->UPDATE_URL = "https://store.halvory.example/update";
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return LogContains("OnVersionCheckOver"); }, [&] { RunFrames(1); }));
  RunFrames(120);
  EXPECT_EQ(Current(), SceneType::Loading);
  EXPECT_TRUE(LogContains("OnVersionCheckOver Force"));
  EXPECT_TRUE(LogContains("localVersionCode : 1   remoteVersionCode : 2"));
  EXPECT_EQ(Milestones(), (std::vector<std::string>{"PATCH_VERSION_OVER", "APP_VERSION_CHECK_OVER"}));
  auto* notice = dynamic_cast<NoticeController*>(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"));
  ASSERT_NE(notice, nullptr) << "the forced update shows its notice, not a blank screen";
  EXPECT_EQ(notice->DescText->text().find("&key"), std::string::npos) << notice->DescText->text();
  EXPECT_FALSE(notice->DescText->text().empty());
  EXPECT_FALSE(notice->CloseButton->activeSelf());
  // The back key does not take it away; its OK opens the store page and the notice is there again.
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(30);
  ASSERT_NE(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"), nullptr);
  dynamic_cast<NoticeController*>(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"))->OnClickOKButton();
  RunFrames(30);
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://store.halvory.example/update"});
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"), nullptr);
  EXPECT_EQ(Current(), SceneType::Loading);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(BootSequenceTest, AReturningPlayerStartsAtHomeAndKeepsTheFirstRunStamp) {
  ASSERT_EQ(Boot(), SceneType::MatchGame);
  auto* main = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>();
  int64_t stamp = main->LocalFirstRunTimeStamp();
  EXPECT_GT(stamp, 0);
  // The level's win records the passed level and saves, as the level windows do.
  StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(1);
  ASSERT_TRUE(StorageManager::Instance()->SaveToLocal());

  Restart();
  clock->AdvanceMs(3600 * 1000);
  ASSERT_EQ(Boot(false), SceneType::Home) << "frames run: " << frames;  // consent is remembered
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "DecorationStart");
  EXPECT_TRUE(LogContains("进入 SceneFsmHome"));
  // The download folder already holds this build's version file: no repair, the packet's export is marked.
  EXPECT_EQ(Milestones(), std::vector<std::string>(kMilestones.begin() + 1, kMilestones.end()));
  EXPECT_TRUE(LogContains("CheckInInitialPacketExport enter"));
  EXPECT_FALSE(LogContains("PatchVersionAfterOverLayInstall begin"));
  EXPECT_EQ(StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->LocalFirstRunTimeStamp(),
            stamp);
  RunFrames(30);  // the room is prepared and the home game state entered over the next frames
  EXPECT_TRUE(Framework::Main::Game()->IsInHome());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  // The red-point tree is linked by the start-up: a child's marker lights its parents.
  RedPointCenter::Instance()->Set(RedPointCenter::ContactUsRedPointKey, 1);
  EXPECT_EQ(RedPointCenter::Instance()->Get("menu"), 1);
}

// Only the login window opens the room after a finished one; a start that skips it leaves the rooms as saved.
TEST_F(BootSequenceTest, AStartWithoutTheLoginWindowLeavesTheRoomAfterAFinishedOneLocked) {
  ASSERT_EQ(Boot(), SceneType::MatchGame);
  Room* first = RoomManager::Instance()->GetRoom(1);
  ASSERT_NE(first, nullptr);
  for (const auto& row : first->Data()->NodeConfigs()) first->Data()->BuyNode(row->id);
  const int32_t next = HomeDataConfigManager::Instance()->GetNextRoomID(1);
  ASSERT_GT(next, 1);
  ASSERT_FALSE(RoomManager::Instance()->IsRoomUnlocked(next));
  StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(1);
  ASSERT_TRUE(StorageManager::Instance()->SaveToLocal());

  Restart();
  ASSERT_EQ(Boot(false), SceneType::Home);
  ASSERT_TRUE(RoomManager::Instance()->GetRoom(1)->IsAllMainNodesFinished());
  EXPECT_FALSE(RoomManager::Instance()->IsRoomUnlocked(next));
}

// A server that answers every request 25 s late: the loading screen says it waits for the server within
// 3 s and offers to play offline within 10 s, in words of its own (the server is slow, nothing failed);
// going offline reaches the first level.
TEST_F(BootSequenceTest, ASilentServerIsSaidWithin3sAndPlayingOfflineIsOfferedWithin10s) {
  GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  server.Faults({{"delay", 25000}});
  engine::testing::ConnectApiTo(server.Url(), server.secret());
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  auto tipLine = []() -> std::string {
    auto* loading = UIRoot::HasInstance() ? UIRoot::Instance()->mUILoading.get() : nullptr;
    auto* line = loading ? loading->transform()->Find("Slider/loadingtips") : nullptr;
    auto text = line ? line->gameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "";
  };
  NoticeController* offer = nullptr;
  float t = 0, said = -1;
  while (t < 12.0f && !offer) {
    RunFrames(1, 0.1f);
    t += 0.1f;
    if (said < 0 && tipLine() == "Waiting for the server…") said = t;
    offer = dynamic_cast<NoticeController*>(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"));
  }
  EXPECT_GT(said, 2.9f);
  EXPECT_LT(said, 3.6f);
  ASSERT_NE(offer, nullptr) << "no offer after " << t << " s";
  EXPECT_GT(t, 9.9f);
  EXPECT_LT(t, 10.6f);
  ASSERT_TRUE(offer->DescText);
  EXPECT_EQ(offer->DescText->text(), "The server is slow to answer. Retry, or play on offline.")
      << "nothing has failed yet";
  offer->OnClickCancelButton();
  const size_t chosen = log.size();
  std::string after;
  auto seen = [&] {
    for (size_t i = chosen; i < log.size(); ++i) after += log[i].text + "\n";
    return after;
  };
  EXPECT_EQ(RunUntilSettled(600), SceneType::MatchGame) << seen();
  EXPECT_TRUE(LogContains("is offline mode = True"));
}

// Every way out of the loading screen ends at play or at a notice, whatever the server does and whenever the
// player answers: each notice met is answered with the case's next choice, on the test clock; an answer that
// comes for a pass the player has left is ignored.
struct WalkCase {
  const char* name;
  // Silent: no answer comes; SilentLogin: only the login's does not; HeldVersionCheck: the version check's answer
  // is kept back until play has begun, then sent to the pass that asked; Failing: every request is refused;
  // Down: no server listens.
  enum class Server { Silent, SilentLogin, HeldVersionCheck, Failing, Down } server;
  std::vector<bool> choices;  // true: retry, false: play offline; the last one repeats
  // Whether the boot asks the player. A refused request is answered in real time, so the boot may meet the
  // refusal before its slow-server watch runs out on the test clock and go on offline without asking.
  enum class Asks { Never, AtLeastOnce, Maybe } asks;
  bool returning = false;     // the player has passed a level before: the boot ends at home
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class BootWalkTest : public BootSequenceTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BootWalkTest, EveryChoiceOnEveryNoticeEndsAtPlayOrAtANotice) {
  const WalkCase& c = GetParam();
  GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  if (c.returning) {
    // A first start offline, a level passed and saved, then the start this case walks.
    ASSERT_EQ(Boot(), SceneType::MatchGame);
    StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(1);
    ASSERT_TRUE(StorageManager::Instance()->SaveToLocal());
    Restart();
  }
  // Longer than any test runs: on the test clock the answers never come.
  const int kNever = 600000;
  switch (c.server) {
    case WalkCase::Server::Silent: server.Faults({{"delay", kNever}}); break;
    case WalkCase::Server::SilentLogin: server.Script("CLogin", {{"delay", kNever}, {"times", 0}}); break;
    case WalkCase::Server::HeldVersionCheck: server.Script("CGetConfig", {{"hold", true}, {"times", 0}}); break;
    case WalkCase::Server::Failing: server.Faults({{"errorRate", 1}}); break;
    case WalkCase::Server::Down: break;
  }
  engine::testing::ConnectApiTo(server.Url(), server.secret());
  if (c.server == WalkCase::Server::Down) server.Stop();
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  std::vector<std::string> said;
  size_t answered = 0;
  auto settled = [] {
    return (Current() == SceneType::MatchGame || Current() == SceneType::Home) &&
           SceneFsm::mInstance->PendingChanges() == 0;
  };
  auto tail = [this] {
    std::string lines;
    for (size_t i = log.size() > 40 ? log.size() - 40 : 0; i < log.size(); ++i) lines += log[i].text + "\n";
    return lines;
  };
  // With no server listening every request is refused at once: the clock moves only once the refusals are
  // in, so on the test clock the boot always meets them before its slow-server watch runs out, however late
  // the network thread gets a core.
  auto refusalsIn = [&c] {
    if (c.server != WalkCase::Server::Down) return true;
    return engine::testing::RunUntil([] { return engine::http::WebRequest::InFlight() == 0; },
                                     [] { engine::net::MainThreadQueue::Drain(); });
  };
  // At most 10 minutes of the test clock: a boot that neither plays nor asks by then hangs.
  for (int frame = 0; frame < 6000 && !settled(); ++frame) {
    ASSERT_TRUE(refusalsIn()) << "a request to no server never ended";
    RunFrames(1, 0.1f);
    auto* notice = dynamic_cast<NoticeController*>(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"));
    if (!notice || !notice->DescText) continue;
    ASSERT_LT(answered, 6u) << "the notices never end";
    said.push_back(notice->DescText->text());
    const bool retry = c.choices[std::min(answered, c.choices.size() - 1)];
    ++answered;
    if (retry)
      notice->OnClickOKButton();
    else
      notice->OnClickCancelButton();
    // The choice takes the notice away; the next one met is a new one.
    RunFrames(1, 0.1f);
    ASSERT_EQ(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"), nullptr) << "the choice left its notice up";
  }
  ASSERT_TRUE(settled()) << "stuck in " << SceneTypeName(Current()) << " at "
                         << (LoadingController::Current() ? LoadingController::Current()->ProgressLabel() : "-")
                         << "\n" << tail();
  const SceneType start = c.returning ? SceneType::Home : SceneType::MatchGame;
  EXPECT_EQ(Current(), start) << "a new player starts in the first level, a returning one at home";
  // Real-time request timeouts may end a wait sooner; a silent server still asks at least once.
  if (c.asks == WalkCase::Asks::AtLeastOnce) {
    EXPECT_GE(answered, 1u);
  } else if (c.asks == WalkCase::Asks::Never) {
    EXPECT_EQ(answered, 0u);
  }
  for (const std::string& text : said)
    EXPECT_TRUE(text == "The server is slow to answer. Retry, or play on offline." ||
                text == "The download failed. Retry, or play on offline.")
        << text;
  if (c.server == WalkCase::Server::HeldVersionCheck) {
    // The answers the left passes waited for come now: nothing of theirs runs, and play goes on.
    const size_t checks = std::count_if(log.begin(), log.end(), [](const auto& l) {
      return l.text.find("LoadingController: APP_VERSION_CHECK_OVER") != std::string::npos;
    });
    ASSERT_GE(server.Op({{"op", "release"}})["released"].get<int>(), 1);
    ASSERT_TRUE(engine::testing::RunUntil(
        [this] {
          // Its reply (the versions compared), or the request's own timeout when the kept answer came too late.
          return LogContains("localVersionCode : ") || LogContains("check version get config failed");
        },
        [this] { RunFrames(1, 0.1f); }))
        << "the kept answer never came\n" << tail();
    RunFrames(30, 0.1f);
    EXPECT_EQ(Current(), start);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const auto& l) { return l.text.find("LoadingController: APP_VERSION_CHECK_OVER") != std::string::npos; }),
              static_cast<std::ptrdiff_t>(checks))
        << "a pass the player left went on\n" << tail();
  }
}

INSTANTIATE_TEST_SUITE_P(
    ServersAndChoices, BootWalkTest,
    ::testing::Values(
        // The slow server's notice: offline at once; retry, met again, then offline.
        WalkCase{"SilentOffline", WalkCase::Server::Silent, {false}, WalkCase::Asks::AtLeastOnce},
        WalkCase{"SilentRetryThenOffline", WalkCase::Server::Silent, {true, true, false}, WalkCase::Asks::AtLeastOnce},
        WalkCase{"SilentLoginOffline", WalkCase::Server::SilentLogin, {false}, WalkCase::Asks::AtLeastOnce},
        WalkCase{"SilentLoginRetryThenOffline", WalkCase::Server::SilentLogin, {true, false}, WalkCase::Asks::AtLeastOnce},
        // The answer of a left pass comes after play began.
        WalkCase{"LateVersionAnswerOffline", WalkCase::Server::HeldVersionCheck, {false}, WalkCase::Asks::AtLeastOnce},
        WalkCase{"LateVersionAnswerRetry", WalkCase::Server::HeldVersionCheck, {true, false}, WalkCase::Asks::AtLeastOnce},
        // A failing server's notice is a failed download's; an absent one lets the boot go on by itself.
        WalkCase{"FailingOffline", WalkCase::Server::Failing, {false}, WalkCase::Asks::Maybe},
        WalkCase{"FailingRetryThenOffline", WalkCase::Server::Failing, {true, false}, WalkCase::Asks::Maybe},
        WalkCase{"Down", WalkCase::Server::Down, {false}, WalkCase::Asks::Never},
        // A returning player meets the same notices on the way home.
        WalkCase{"ReturningSilentRetryThenOffline", WalkCase::Server::Silent, {true, false}, WalkCase::Asks::AtLeastOnce, true},
        WalkCase{"ReturningLateVersionAnswerRetry", WalkCase::Server::HeldVersionCheck, {true, false}, WalkCase::Asks::AtLeastOnce, true},
        WalkCase{"ReturningFailingOffline", WalkCase::Server::Failing, {false}, WalkCase::Asks::Maybe, true}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

struct LoginCase {
  const char* name;
  bool network;
  bool serverAccepts;  // what the server answers the login with
  const char* offlineLine;
  bool loggedIn;
};

// A server that answers every command at once: the login with a token pair (or a refusal), no profile yet,
// and success for the rest.
class AnsweringServer : public engine::testing::ApiServerDouble {
 public:
  bool acceptLogin = true;
  std::string token = "eyJhbGciOiJIUzI1NiJ9.c2Vzc2lvbg.tok3n";
  std::string refresh = "rf-7d1c0b5e9a4f";
  static std::shared_ptr<AnsweringServer> Install() {
    auto d = std::make_shared<AnsweringServer>();
    d->Reinstall();
    return d;
  }
  void Send(QuenlowSDK::Network::API::ApiHttpRequest request,
            std::function<void(QuenlowSDK::Network::API::ApiHttpResult)> done) override {
    ApiServerDouble::Send(std::move(request), std::move(done));
    Request r = Take();
    if (r.name == "CLogin") {
      if (!acceptLogin) return r.done(2, "refused", "");
      QuenlowSDK::Network::API::Protocol::SLogin reply;
      reply.set_player_id(77);
      reply.set_token(token);
      reply.set_refresh_token(refresh);
      reply.set_expire(3600 * 1000);
      return r.done(0, "", reply.SerializeAsString());
    }
    if (r.name == "CGetProfile") return r.done(49, "profile not exists", "");
    // As the game server answers a configuration it does not hold.
    if (r.name == "CGetConfig") return r.done(2, "no config", "");
    r.done(0, "", "");
  }
};

class BootLoginTest : public BootSequenceTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(BootLoginTest, EveryLoginOutcomeReachesTheFirstLevelAndOnlySuccessCountsAsOne) {
  const LoginCase& c = GetParam();
  std::shared_ptr<AnsweringServer> server;
  if (c.network) {
    server = AnsweringServer::Install();
    server->acceptLogin = c.serverAccepts;
  }

  ASSERT_EQ(Boot(), SceneType::MatchGame) << "frames run: " << frames;
  EXPECT_TRUE(LogContains(c.offlineLine));
  EXPECT_TRUE(LogContains(c.loggedIn ? "OnLoginResult True" : "OnLoginResult False"));
  EXPECT_EQ(Milestones(), kMilestones);
  auto funnel = Funnel();
  EXPECT_EQ(std::count(funnel.begin(), funnel.end(), GameEventFunnel::GameEventFunnelLoginSuccess),
            c.loggedIn ? 1 : 0);
  EXPECT_EQ(QuenlowSDK::Account::AccountManager::Instance()->HasLogin(), c.loggedIn);
  if (!c.loggedIn && c.network) {
    EXPECT_TRUE(LogContains("login failed errno = ParameterError errmsg = refused"));
  } else {
    EXPECT_EQ(Errors(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, BootLoginTest,
    ::testing::Values(LoginCase{"NoNetwork", false, true, "is offline mode = True", false},
                      LoginCase{"FailedLogin", true, false, "is offline mode = False", false},
                      LoginCase{"Success", true, true, "is offline mode = False", true}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

// The token pair of a login is a secret of the SDK's log: no line of the whole boot shows it.
TEST_F(BootSequenceTest, NoLineOfAWholeLoginShowsItsTokens) {
  auto server = AnsweringServer::Install();
  ASSERT_EQ(Boot(), SceneType::MatchGame) << "frames run: " << frames;
  EXPECT_TRUE(LogContains("OnLoginResult True"));
  for (auto& line : log) {
    EXPECT_EQ(line.text.find(server->token), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(server->refresh), std::string::npos) << line.text;
  }
}

TEST_F(BootSequenceTest, WithoutConsentTheBootWaitsForItAndGoesOnWhenItIsGiven) {
  EXPECT_EQ(Boot(false, 60), SceneType::Loading);
  EXPECT_EQ(Milestones(), std::vector<std::string>{});
  // The player's tap on agree: a vibration through the haptics service, then the consent.
  UIWindow* privacy = UIManager::Instance()->GetOpenedWindowByPath("PrivacyPolicy");
  ASSERT_NE(privacy, nullptr) << "no privacy window";
  // It shows before the full tables are read: its texts come from the loading tables.
  for (const auto& text : privacy->gameObject()->GetComponentsInChildren<engine::Text>())
    EXPECT_FALSE(halvory::testing::LooksLikeRawKey(text->text())) << text->text();
  EXPECT_EQ(privacy->transform()->Find("PrivacyPolicy/UI/AgreeButton/Text")->gameObject()->GetComponent<engine::Text>()->text(),
            "Agree");
  // With no policy link set, its button says so in the player's language instead of doing nothing.
  privacy->SimulateButtonClick("PrivacyPolicy/UI/BtnPrivacyPolicy");
  auto* notice = UIManager::Instance()->GetOpenedWindow<NoticeController>();
  ASSERT_NE(notice, nullptr) << "the policy button answered nothing";
  EXPECT_FALSE(notice->DescText->text().empty());
  EXPECT_FALSE(halvory::testing::LooksLikeRawKey(notice->DescText->text())) << notice->DescText->text();
  notice->OnClickOKButton();
  RunFrames(30);
  engine::MediaRequestLog::SetRecording(true);
  engine::Haptics::ClearRequests();
  privacy->SimulateButtonClick("PrivacyPolicy/UI/AgreeButton");
  // The agree step's pulse, once.
  ASSERT_EQ(engine::Haptics::requests().size(), 1u);
  for (const auto& r : engine::Haptics::requests()) EXPECT_EQ(r.pattern, std::vector<int64_t>{35});
  ASSERT_EQ(RunUntilSettled(600), SceneType::MatchGame);
  EXPECT_FALSE(PrivacyModel::ShouldShowPrivacy());
}

TEST_F(BootSequenceTest, ADamagedAndAMissingTableAreEachOneErrorLineAndTheGameGoesOn) {
  std::string copy = dataDir + "/assets";
  fs::copy(assets, copy, fs::copy_options::recursive);
  {
    std::ofstream out(copy + "/Configs/Home/battlepass.json", std::ios::trunc);
    out << "{ \"battlepass\": [ {";  // cut off
  }
  fs::remove(copy + "/Configs/Home/globaldata.json");
  assets = copy;
  engine::Application::SetStreamingAssetsPath(copy);
  engine::Application::SetDataPath(copy);

  ASSERT_EQ(Boot(), SceneType::MatchGame);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("Load globaldata error!"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Configs/Home/battlepass: cannot be read"), std::string::npos) << errors[1];
  EXPECT_NE(MatchGame::MatchGameData::Instance()->CurLayout, nullptr);  // the level tables still loaded
}

// The configuration load reads the tables of the modules built on it.
TEST_F(BootSequenceTest, TheConfigurationLoadReadsTheTablesOfItsModules) {
  ASSERT_EQ(Boot(), SceneType::MatchGame);
  for (const Quenlow::Config::PackagedTableDocument* table :
       std::initializer_list<const Quenlow::Config::PackagedTableDocument*>{
           IapDataConfigManager::Instance(),
           Quenlow::AdDataConfigManager::Instance(), Quenlow::StrategyDataConfigManager::Instance(),
           GuideDataConfigManager::Instance()})
    EXPECT_TRUE(table->IsLoaded()) << table->AssetPath();
  EXPECT_TRUE(HomeDataConfigManager::Instance()->IsLoaded());
  EXPECT_TRUE(StoryDataConfigManager::Instance()->IsLoaded());
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(BootSequenceTest, EachDamagedOrMissingTableOfTheNewModulesIsOneLineNamingItAndTheGameGoesOn) {
  struct Case {
    std::string file;
    const char* text;  // null: the file is removed
    std::string line;
  };
  // In the order read: the text tables at the start of loading, before any window can open, then the rest.
  const std::vector<Case> cases = {
      {"Configs/LocaleConfig/locale_en", "{ \"Key\": \"a\" }", "Configs/LocaleConfig/locale_en: cannot be read"},
      {"Configs/Home/iapdata", "{ \"all\": [", "Configs/Home/iapdata: cannot be read"},
      {"Configs/Home/homedata", "{ \"world\": [] }", "Configs/Home/homedata: cannot be read"},
      {"Configs/Home/storydata", nullptr, "Load storydata error!"},
      {"Configs/UserGroup/ad", "[]", "Configs/UserGroup/ad: cannot be read"},
      {"Configs/Home/strategy", "{ \"bundles\": 3 }", "Configs/Home/strategy: cannot be read"},
      {"Configs/Home/guidedata", nullptr, "Load guidedata error!"},
  };
  std::string copy = dataDir + "/assets";
  fs::copy(assets, copy, fs::copy_options::recursive);
  for (const auto& c : cases) {
    std::string path = copy + "/" + c.file + ".json";
    if (!c.text) {
      fs::remove(path);
      continue;
    }
    std::ofstream out(path, std::ios::trunc);
    out << c.text;
  }
  assets = copy;
  engine::Application::SetStreamingAssetsPath(copy);
  engine::Application::SetDataPath(copy);

  ASSERT_EQ(Boot(), SceneType::MatchGame);
  auto errors = Errors();
  // Without its text table every key a label asks for is a miss of its own; those lines follow from the one
  // damaged table, said once above.
  std::erase_if(errors, [](const std::string& e) { return e.rfind("GetLocalString error", 0) == 0; });
  // The damaged ad table is read by the configuration hub's ad module too, which says so at each load it tries.
  EXPECT_NE(std::erase(errors, "ConfigHub -> Load Configs/UserGroup/ad error!"), 0u);
  ASSERT_EQ(errors.size(), cases.size()) << ::testing::PrintToString(errors);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_NE(errors[i].find(cases[i].line), std::string::npos) << errors[i];
}

TEST_F(BootSequenceTest, ReturningToLoadingInTheSameRunReleasesTheModulesAndSkipsFirstLoadSteps) {
  ASSERT_EQ(Boot(), SceneType::MatchGame);
  StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(1);
  log.clear();
  SceneFsm::mInstance->ChangeScene(SceneType::Loading, FsmObjs{SceneType::Home});
  ASSERT_EQ(RunUntilSettled(600), SceneType::Home);
  // No patch after the first configuration load of the run.
  EXPECT_EQ(Milestones(), std::vector<std::string>(kMilestones.begin() + 1, kMilestones.end()));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(BootSequenceTest, LeavingALevelGoesHomeAndLeavingATripleMatchLevelGoesToTheLobby) {
  ASSERT_EQ(Boot(), SceneType::MatchGame);
  auto* client = ClientMgr::Instance();
  client->BeforeEnterWorld(std::make_shared<EnterWorldParm>(), true);
  ASSERT_EQ(RunUntilSettled(120), SceneType::Home);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "DecorationStart");
  EXPECT_EQ(client->EnterScene, SceneType::MatchGame);
  ASSERT_NE(client->EnterWorldParm, nullptr);
  EXPECT_EQ(client->EnterWorldParm->CompletedLevelId, -1);  // no completed-level story fires at home
  EXPECT_EQ(client->EnterWorldParm->WorldId, client->CurrWorldId);

  SceneFsm::mInstance->ChangeScene(SceneType::TMGame, FsmObjs{std::make_shared<FsmParamTMatch>()});
  RunFrames(3);
  ASSERT_EQ(Current(), SceneType::TMGame);
  client->BeforeEnterWorld(std::make_shared<EnterWorldParm>(), true);
  for (int i = 0; i < 60 && Current() != SceneType::TMLobby; ++i) RunFrames(1);
  EXPECT_EQ(Current(), SceneType::TMLobby);
  EXPECT_EQ(client->EnterScene, SceneType::TMGame);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TMatchLobby");
}

// Entering home while at home reloads the room on screen in place; the home screen is refreshed after it, so
// what changed meanwhile (here the level count) shows.
TEST_F(BootSequenceTest, AHomeReloadInPlaceRefreshesTheHomeScreen) {
  ASSERT_EQ(Boot(), SceneType::MatchGame);
  auto* client = ClientMgr::Instance();
  client->BeforeEnterWorld(std::make_shared<EnterWorldParm>(), true);
  ASSERT_EQ(RunUntilSettled(120), SceneType::Home);
  // The first entry ends when the home state has taken over and closed its transition.
  auto entered = [] {
    return Framework::Main::Game()->IsInHome() && UIMainGroupController::Instance &&
           !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITransition);
  };
  for (int i = 0; i < 600 && !entered(); ++i) RunFrames(1);
  ASSERT_TRUE(entered());
  auto* level = UIMainGroupController::Instance->transform()->Find("Root/BottomButtonGroup/ButtonLevel/Root/TextLevel");
  ASSERT_NE(level, nullptr);
  auto text = level->gameObject()->GetComponent<engine::Text>();
  auto* m3 = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  m3->SetPlayedLevelCount(m3->PlayedLevelCount() + 4);
  const std::string shown = LocalizationManager::Instance()->GetLocalizedStringWithFormat(
      "UI_choose_progress_level", std::to_string(m3->PlayedLevelCount() + 1));
  ASSERT_NE(text->text(), shown);
  client->BeforeEnterWorld(std::make_shared<EnterWorldParm>(), true);
  EXPECT_EQ(client->EnterScene, SceneType::Home);
  for (int i = 0; i < 300 && text->text() != shown; ++i) RunFrames(1);
  EXPECT_EQ(text->text(), shown);
  EXPECT_EQ(Current(), SceneType::Home) << "reloaded in place";
}

TEST_F(BootSequenceTest, TheLoginSceneOpensTheLoginWindowAndPlayAsGuestBootsIntoHomeOnce) {
  ASSERT_EQ(Boot(), SceneType::MatchGame);
  StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(1);
  // A current announcement in the cache, with its picture on disk.
  fs::create_directories(fs::path(NewEventModel::CacheFile()).parent_path());
  {
    std::ofstream(NewEventModel::CacheFile())
        << R"([{"id": "news_1", "img_url": "", "jump_url": "https://example.org/news", "title": {"en": "News"},)"
        << R"( "content": {"en": "Read on"}}])";
    engine::Texture2D picture(4, 4);
    const auto png = picture.EncodeToPNG();
    std::ofstream(NewEventModel::PictureFile("news_1"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  SceneFsm::mInstance->ChangeScene(SceneType::Loading, FsmObjs{SceneType::Login});
  for (int i = 0; i < 600 && Current() != SceneType::Login; ++i) RunFrames(1);
  ASSERT_EQ(Current(), SceneType::Login);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LoginScene");
  auto* login = UIManager::Instance()->GetOpenedWindowByPath<LoginController>("Home/Login");
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->FindObj("ButtonGroup/LoginButtonGroup/FacebookButton")->activeSelf());
  EXPECT_FALSE(login->FindObj("ButtonGroup/LoginButtonGroup/AppleButton")->activeSelf());  // not on this platform
  auto bg = login->FindObj("BG")->GetComponent<engine::Image>();
  ASSERT_NE(bg->sprite(), nullptr);
  EXPECT_EQ(bg->sprite()->name, "ui_home_login_bg");
  auto* news = UIManager::Instance()->GetOpenedWindowByPath<UINewEventController>("Home/UINewEvent");
  ASSERT_NE(news, nullptr) << "the login window's opening shows the current announcement";
  EXPECT_EQ(news->Tabs(), 1u);
  EXPECT_EQ(news->JumpUrl(), "https://example.org/news");
  // The two characters stand in their places, each looping its own animation.
  for (auto [place, name, action] : {std::tuple{"UIPersons/Person1/Annie", "Annie", "idle"},
                                     std::tuple{"UIPersons/Person2/James", "James", "idle2"}}) {
    auto* person = login->FindObj(place);
    ASSERT_NE(person, nullptr) << name;
    auto* graphic = person->GetComponent<engine::skeleton::SkeletonGraphic>().get();
    ASSERT_NE(graphic, nullptr) << name;
    auto track = graphic->animationState()->GetCurrent(1);
    ASSERT_NE(track, nullptr) << name;
    EXPECT_EQ(track->animation()->name, action);
  }

  // The login's set-up rebuilds the rooms from the save: a finished first room opens the second.
  {
    Room* first = RoomManager::Instance()->GetRoom(1);
    ASSERT_NE(first, nullptr);
    for (const auto& row : first->Data()->NodeConfigs()) first->Data()->BuyNode(row->id);
    ASSERT_TRUE(first->IsAllMainNodesFinished());
    const int32_t next = HomeDataConfigManager::Instance()->GetNextRoomID(1);
    ASSERT_GT(next, 1);
    ASSERT_FALSE(RoomManager::Instance()->IsRoomUnlocked(next));
    login->DoSomeInit();
    EXPECT_TRUE(RoomManager::Instance()->IsRoomUnlocked(next));
  }

  log.clear();
  login->OnClickPlayButton(nullptr);
  login->OnClickPlayButton(nullptr);  // within two seconds: ignored
  EXPECT_TRUE(LogContains("a second tap on play within two seconds is ignored"));
  ASSERT_EQ(RunUntilSettled(600), SceneType::Home);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const engine::testing::LogLine& l) { return l.text == "Loading Fsm"; }),
            1);
}

}  // namespace

// The server holds a newer copy of the save at start-up: the choice of progress opens while loading, before
// the configuration load, and every text of it reads in words.
TEST_F(BootSequenceTest, AChoiceOfProgressOpenedAtTheLoginReadsInWords) {
  GameServer server;
  HALVORY_REQUIRE_GAME_SERVER(server);
  engine::testing::ScopedEnv url("HALVORY_API_SERVER_URL", server.Url());
  engine::testing::ScopedEnv secret("HALVORY_API_SERVER_SECRET", server.secret());
  // The first player the server makes; its copy is newer than any the device holds.
  server.Op({{"op", "profile"}, {"id", "1000"}, {"json", R"({"StorageMain":{"notFirstPlay":true},"StorageCommon":{"updatedAt":1700000000},"StorageM3Game":{"played_level_count":12}})"},
                     {"version", 1000}});
  server.Script("CGetProfile", {{"errno", QuenlowSDK::Network::API::ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR}});
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  UIWindow* window = nullptr;
  ASSERT_TRUE(engine::testing::RunUntil(
      [&] { return (window = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIChooseProgress)) != nullptr; },
      [this] { RunFrames(1, 0.05f); }, 20));
  ASSERT_FALSE(LogContains("LoadingController: CONFIG_LOAD_OVER")) << "the window opens before the configuration";
  EXPECT_FALSE(LogContains("GetLocalString error"));
  auto text = [window](const char* path) {
    auto* node = window->transform()->Find(path);
    return node ? node->gameObject()->GetComponent<engine::Text>()->text() : std::string("(none)");
  };
  EXPECT_EQ(text("Root/BgPopupCommonBig/Title"), "Choose your progress");
  EXPECT_EQ(text("Root/Middle/LeftGroup/TextUsaLeve"), "Level 12");
  for (auto& label : window->gameObject()->GetComponentsInChildren<engine::Text>(true))
    EXPECT_FALSE(halvory::testing::LooksLikeRawKey(label->text())) << label->gameObject()->name << ": " << label->text();
}
