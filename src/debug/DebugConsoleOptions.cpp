// The debug console's options: what each does, and the table the console lists.
#include "debug/DebugConsoleOptions.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "analytics/QLBI.h"
#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugCmdExecute.h"
#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "economy/EnergyModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/ToolHooks.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/Room.h"
#include "home/RoomData.h"
#include "home/RoomManager.h"
#include "match3/ConstData.h"
#include "match3/MatchGameData.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "monetisation/AdSubSystem.h"
#include "network/proto/profile.pb.h"
#include "progress/guide/GuideSubSystem.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/SDKManagerPack.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::Storage::StorageManager;

namespace {

// Holds the one instance. The function-local static is built on first use, so callers do not
// depend on the order of static initialisation.
std::unique_ptr<DebugConsoleOptions>& instance() {
  static std::unique_ptr<DebugConsoleOptions> current;
  return current;
}

// Registers Reset during static initialisation, so that an application reset also drops the field
// values a tester has edited.
const bool resetHooked = [] {
  engine::Application::AddResetHook([] { DebugConsoleOptions::Reset(); });
  return true;
}();

// Hands the manager's pointer on as it comes. playerid() and PlayerId() test it for null, while
// the users of Main() and M3() rely on their records being registered.
template <typename T>
T* Record() {
  return StorageManager::Instance()->GetStorage<T>();
}

QuenlowSDK::Storage::StorageMain* Main() { return Record<QuenlowSDK::Storage::StorageMain>(); }
QuenlowSDK::Storage::StorageM3Game* M3() { return Record<QuenlowSDK::Storage::StorageM3Game>(); }

// Null when the player is in no room, so each caller tests it before use.
Room* CurrentRoom() { return RoomManager::Instance()->CurrentInRoom(); }

// Opens the window on the PopupTip host, while Open below leaves the choice of host to WindowPort.
void OpenTip(const std::string& path) { Framework::WindowPort::Open(path, Framework::WindowHost::PopupTip); }
void Open(const std::string& path) { Framework::WindowPort::Open(path); }

// A window or start-up operation the layers above registered under the name.
void Tool(const std::string& name, const std::string& argument = "") { Framework::ToolHooks::Run(name, argument); }

// Finds the root by its exact object name, suffix included. The result can be null; CrashTest and
// ShowHideGameObject both allow for that.
engine::GameObject* UIRootObject() { return engine::GameObject::Find("UIRoot (Singleton)").get(); }

// Throws on its first frame and then every 61st, for as long as its object lives.
class CrashTestBehaviour : public engine::Behaviour {
 public:
  void Start() override { counter_ = 0; }
  void Update() override {
    // From 0 the first decrement gives -1 and throws. From 60 the next sixty frames count down to
    // 0, and the one after them goes below zero and throws again.
    if (--counter_ < 0) {
      // The counter is reloaded before the throw because nothing after the throw runs; left
      // negative, it would throw in every frame.
      counter_ = 60;
      throw std::runtime_error("test exception please ignore");
    }
  }

 private:
  int32_t counter_ = 0;
};

}  // namespace

// Creates the instance on first use and again after a Reset. Do not keep the returned reference
// across a Reset, because the object behind it is destroyed there.
DebugConsoleOptions& DebugConsoleOptions::Current() {
  auto& current = instance();
  if (!current) current = std::make_unique<DebugConsoleOptions>();
  return *current;
}

// Only destroys the instance; the next Current() builds one with the default field values. The
// option table can stay as it is, since its callbacks go through Current() each time.
void DebugConsoleOptions::Reset() { instance().reset(); }

void DebugConsoleOptions::AfterInit() {
  // Only a stored 1 turns the switch on; a missing key reads as 0 and leaves it off. The console's
  // checkbox writes this field, not the preference.
  Current().useLocalTime = engine::Prefs::GetInt("useLocalTime", 0) == 1;
}

void DebugConsoleOptions::HideDebugPanel() { engine::ImGuiLayer::HidePanel(); }

// Adds to the balance under the Debug change reason. The id is cast without a range check, so it
// is up to the caller to give a valid ResourceId; Add10Item passes on whatever the tester typed.
void DebugConsoleOptions::AddUserRes(int32_t resourceId, int32_t count) {
  UserData::Instance()->AddRes(static_cast<ResourceId>(resourceId), count, static_cast<int32_t>(ItemChangeReason::Debug),
                               "", "", "", "");
}

// Overwrites the balance where AddUserRes adds to it, and passes no change reason.
void DebugConsoleOptions::SetUserRes(int32_t resourceId, int32_t count) {
  UserData::Instance()->SetRes(static_cast<ResourceId>(resourceId), count);
}

// Inventory.
void DebugConsoleOptions::_100000_Coin() { AddUserRes(static_cast<int32_t>(ResourceId::Coin), 10); }
// Sets the balance to 100000 whatever it was, so a second tap gives nothing more, and a higher
// balance goes down. The coin option above adds 10 with each tap.
void DebugConsoleOptions::_10000_Diamond() { SetUserRes(static_cast<int32_t>(ResourceId::Diamond), 100000); }
void DebugConsoleOptions::_100_Energy() { EnergyModel::Instance()->AddEnergy(100, ItemChangeReason::Debug); }
// Takes the id and the count from the CurItem and CurCount rows, so the number added is the typed
// one and not a fixed 10.
void DebugConsoleOptions::Add10Item() { AddUserRes(_curitem, _curcount); }
void DebugConsoleOptions::ClearCoin() { SetUserRes(static_cast<int32_t>(ResourceId::Coin), 0); }
void DebugConsoleOptions::ClearEnergy() { SetUserRes(static_cast<int32_t>(ResourceId::Energy), 0); }
void DebugConsoleOptions::ClearCash() { SetUserRes(static_cast<int32_t>(ResourceId::Diamond), 0); }
// The count is in seconds: 3600 is the one hour that the row's label promises. It is added, so
// taps pile up.
void DebugConsoleOptions::_Add_Infinite_Energy() { AddUserRes(static_cast<int32_t>(ResourceId::infinity_energy), 3600); }
void DebugConsoleOptions::_Clear_Infinite_Energy() { EnergyModel::Instance()->SetEnergyUnlimitedTimeDirectly(0); }
// 60 seconds, the one minute of the row's label. The time is set and not added, so repeated taps
// do not pile up.
void DebugConsoleOptions::_Add_NoAd_1m() { SetUserRes(static_cast<int32_t>(ResourceId::RemoveAdWithTime), 60); }

// Ads.
void DebugConsoleOptions::RVTest() {
  // The result comes back through the callback, which only logs it; no reward is given here.
  AdSubSystem::Instance()->PlayRV(
      "MONETIZATION_AD_EVENT_PLACEMENT_R_MORE_CHANCE",
      [](bool result) { CommonUtils::Log(std::string("Test RV Play ") + (result ? "True" : "False"), ColorOfLog::magenta); },
      false);
  // Hides the panel without waiting for the callback, because the full-screen panel would
  // otherwise stay over the ad.
  HideDebugPanel();
}

void DebugConsoleOptions::IntTest() {
  AdSubSystem::Instance()->PlayInterstital("MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_FAIL_BACKTO_MAIN",
                                           [](bool shown) {
                                             CommonUtils::Log(std::string("Test Int Play ") + (shown ? "True" : "False"),
                                                              ColorOfLog::magenta);
                                           });
  HideDebugPanel();
}

void DebugConsoleOptions::ShowPrivacy() {
  OpenTip("PrivacyPolicy");
  HideDebugPanel();
}

void DebugConsoleOptions::CrashTest() {
  // Without a UI root only the panel closes. The component goes on throwing for as long as the
  // root lives, as nothing here removes it.
  if (engine::GameObject* root = UIRootObject()) root->AddComponent<CrashTestBehaviour>();
  HideDebugPanel();
}

// Switches and quick settings.
void DebugConsoleOptions::Showi18nKey() {
  LocalizationManager::Instance()->ForceShowKey();
  // Comes after the switch to keys, so that the screens set up from the login on already see it.
  Framework::SceneNavigator::BackToLogin();
}

// Like the other options that go through Tool, this holds nothing but the hook's name, which must
// match the registered one exactly.
void DebugConsoleOptions::RewardTest() {
  Tool("RewardTest");
  HideDebugPanel();
}

void DebugConsoleOptions::RoomChestTest() {
  Tool("RoomChestTest");
  HideDebugPanel();
}

void DebugConsoleOptions::MissionChestTest() {
  Open("Home/UIMissionChainPostPositionChestReward");
  HideDebugPanel();
}

void DebugConsoleOptions::MissionRewardTest() {
  Open("Home/UIMissionChainpostpositionReward");
  HideDebugPanel();
}

void DebugConsoleOptions::FlyStarTest() {
  Open("Common/UIRewardFly");
  HideDebugPanel();
}

// The bar shows 100 diamonds fewer; the fly window counts it up to the true value.
void DebugConsoleOptions::FlyCoinTest() {
  // With 250 diamonds the bar is set to 150 and the fly window brings it back to 250; the balance
  // itself does not change. The 100 here and the "100" given to the tool must stay equal, or the
  // bar would end beside the true value. Without a bar only the tool runs.
  if (auto* bar = CurrencyUtils::InsUi.get()) bar->FakeDiamond(DiamondModel::Instance()->DiamondNumber() - 100);
  Tool("FlyCoinTest", "100");
  HideDebugPanel();
}

// Status or other.
std::string DebugConsoleOptions::playerid() const {
  auto* common = Record<QuenlowSDK::Storage::StorageCommon>();
  // A missing record is shown as player id 0, so the row can be drawn before the storage is ready.
  return QuenlowSDK::Utils::PlayerIdToString(common ? common->PlayerId() : 0);
}

std::string DebugConsoleOptions::ANDROID_DEVICEINFO() const {
  return "ANDROID_ID:" + QuenlowSDK::QuenlowNativeBridge::getAndroidID() +
         ",DEVICEID:" + QuenlowSDK::QuenlowNativeBridge::getDeivceId();
}

std::string DebugConsoleOptions::IDFA() const {
  auto* sdk = Pluvex::SDK::GetInstance();
  // The plugin may be missing, and the console asks for this text in every frame in which the row
  // is drawn, so the check has to stand here.
  if (!sdk || !sdk->adjustPlugin) return "--";
  return sdk->adjustPlugin->GetIdfa();
}

// Writes one line per file below the platform's data folder, subfolders included, and sends the
// report to the clipboard and the log. The panel is hidden whether or not the folder exists.
void DebugConsoleOptions::DownloadFileInfo() {
  const std::string folder = QuenlowSDK::Asset::FilePathTools::persistentDataPath_Platform();
  // The overloads that take this error code do not throw, so a missing folder just skips the
  // report, and a file that vanishes during the walk still gets a line, with the library's error
  // values for time and size.
  std::error_code ec;
  // Nothing is copied or shown when the folder is not there.
  if (std::filesystem::is_directory(folder, ec)) {
    std::string report;
    for (const std::string& file : QuenlowSDK::Asset::FilePathTools::GetFiles(
             folder, "*", QuenlowSDK::Asset::SearchOption::AllDirectories)) {
      if (std::filesystem::path(file).extension() == ".meta") continue;
      // Cuts the folder off the front of the path, and keeps the full path if it does not begin
      // with the folder. With the folder "/data/x", the file "/data/x/a/b.bin" becomes "/a/b.bin"
      // here and "a/b.bin" after the loop below.
      std::string name = file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0
                             ? file.substr(folder.size())
                             : file;
      while (!name.empty() && name.front() == '/') name.erase(0, 1);
      const auto written = std::filesystem::last_write_time(file, ec);
      // The file clock's epoch differs between standard libraries, so the time is first converted
      // to the system clock. The report then shows whole seconds since the start of 1970.
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
          std::chrono::file_clock::to_sys(written).time_since_epoch()).count();
      report += "file " + name + ": last modifytime:" + std::to_string(seconds) +
                ": size:" + std::to_string(std::filesystem::file_size(file, ec)) + "\n";
    }
    // ImGui's clipboard call needs a current context. Without one the report still reaches the
    // log.
    if (ImGui::GetCurrentContext()) ImGui::SetClipboardText(report.c_str());
    engine::Debug::Log(report);
    Tool("ShowMsgBox", "输出完成，并且已复制到剪切版");
  }
  HideDebugPanel();
}

void DebugConsoleOptions::ShowStorageFullPanel() {
  Tool("ShowMsgBox", "UI_storage_full_notice_text");
  HideDebugPanel();
}

void DebugConsoleOptions::PopupUITouchMask() {
  Tool("PopupUITouchMask");
  HideDebugPanel();
}

void DebugConsoleOptions::BackLoginTest() {
  Framework::SceneNavigator::BackToLogin();
  HideDebugPanel();
}

// Keeps the low 32 bits of the id only: 4294967301, which is 2^32 + 5, shows as 5, and a low half
// of 2^31 or more shows as a negative number. playerid() passes on the uncut id. The _playerId
// field is the answer while there is no storage manager or no record.
int32_t DebugConsoleOptions::PlayerId() const {
  auto* common = StorageManager::HasInstance() ? Record<QuenlowSDK::Storage::StorageCommon>() : nullptr;
  return common ? static_cast<int32_t>(common->PlayerId() & 0xFFFFFFFFu) : _playerId;
}

// Match-3 level.
void DebugConsoleOptions::GameVictory() {
  // In any other scene this returns before the hide, so the panel stays open and no event goes
  // out.
  if (Framework::SceneNavigator::CurrentScene() != SceneType::MatchGame) return;
  // The level is not ended here; that is left to the listeners of the event.
  Framework::EventDispatcher::Instance()->DispatchEvent(MatchGame::ConstData::EventGameWin);
  HideDebugPanel();
}

void DebugConsoleOptions::GameFail() {
  // The same scene check as in GameVictory, with the panel left open as well.
  if (Framework::SceneNavigator::CurrentScene() != SceneType::MatchGame) return;
  Framework::EventDispatcher::Instance()->DispatchEvent(MatchGame::ConstData::EventGameLose);
  HideDebugPanel();
}

// The empty label.
void DebugConsoleOptions::TestTarvelGuide() {
  Tool("TestTarvelGuide");
  HideDebugPanel();
}

// Lists the direct children of Main/Canvas only, not the nodes below them. If that object is not
// found, nothing is logged and the panel still closes.
void DebugConsoleOptions::PrintCanvas() {
  if (auto canvas = engine::GameObject::Find("Main/Canvas")) {
    engine::Transform* t = canvas->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) {
      engine::GameObject* child = t->GetChild(i)->gameObject();
      // activeSelf is the node's own flag, so a child can be reported as True while an inactive
      // parent keeps it off the screen.
      CommonUtils::Log(child->name + " is " + (child->activeSelf() ? "True" : "False"), ColorOfLog::magenta);
    }
  }
  HideDebugPanel();
}

void DebugConsoleOptions::ViewAllLocaleStrings() {
  Open("Home/UILanguageDebugTmp");
  HideDebugPanel();
}

void DebugConsoleOptions::PrintCurSpriteAtlas() {
  for (const std::string& name : QuenlowSDK::Asset::ResourcesManager::Instance()->GetAllCachedAtlasName())
    CommonUtils::Log(name, ColorOfLog::red);
  HideDebugPanel();
}

// Save data.
void DebugConsoleOptions::DeleteAllStorage() {
  // ClearStorage makes the same check, but it is needed here too: without it the DeleteAll below
  // would still run in a build where ClearStorage does nothing.
  if (!ClientBuild::isDebug) return;
  DebugCmdExecute::ClearStorage();
  // Removes the preferences as a whole, among them the useLocalTime key that AfterInit reads. The
  // field already loaded from it keeps its value.
  engine::Prefs::DeleteAll();
}

// Clears the whole home data of the main record, where ClearCurRoom resets the data of the current
// room alone.
void DebugConsoleOptions::ClearChapterRoomStorage() { Main()->HomeData().Clear(); }

void DebugConsoleOptions::ClearCurRoom() {
  // Both the room and its data can be null; in either case only the panel closes.
  if (Room* room = CurrentRoom(); room && room->Data()) room->Data()->Reset();
  HideDebugPanel();
}

void DebugConsoleOptions::ClearPlayedLevels() {
  // This empties the entire match-3 record, so the boost states, the mission chain, the difficulty
  // and the win challenge count kept in it go as well. Use the narrower options below to reset
  // just one of them.
  M3()->Clear();
  // Runs after the clear, so that the level subsystem works with the emptied record.
  InGameLevelSubSystem::Instance()->SetLevelRecordNew();
}

void DebugConsoleOptions::ClearBoostUnlockState() { M3()->BoostUseState().Clear(); }

// Resets the play records and the two counters only. The RV shop fields in the same ad data stay;
// ClearRVShop and ClearRVShopPopupRecord reset those.
void DebugConsoleOptions::ClearAdData() {
  auto& ad = Main()->AdData();
  ad.AdPlayRecords().Clear();
  ad.SetPlayedInterstitalToday(0);
  ad.SetResurrectionAdWatchCount(0);
  HideDebugPanel();
}

void DebugConsoleOptions::ClearInGamePowerStrategy() {
  Main()->StrategyData().SetIngamePowerStrategy(0);
  // Resets the three counts as well and hides the panel, which is why there is no hide call here.
  ClearInGamePowerStrategyCounts();
}

// Can also be run alone: the strategy then stays as it is and only its fail count, try count and
// last tried level start again from 0.
void DebugConsoleOptions::ClearInGamePowerStrategyCounts() {
  auto& s = Main()->StrategyData();
  s.SetIngamePowerFailCount(0);
  s.SetIngamePowerLastTryLevel(0);
  s.SetIngamePowerTryCount(0);
  HideDebugPanel();
}

// Split in the same way as the in-game pair above. The two pairs use separate fields, so resetting
// one leaves the other untouched.
void DebugConsoleOptions::ClearPreGameItemStrategy() {
  Main()->StrategyData().SetPregameItemStrategy(0);
  ClearPreGameItemStrategyCounts();
}

void DebugConsoleOptions::ClearPreGameItemStrategyCounts() {
  auto& s = Main()->StrategyData();
  s.SetPregameItemFailCount(0);
  s.SetPregameItemLastTryLevel(0);
  s.SetPregameItemTryCount(0);
  HideDebugPanel();
}

void DebugConsoleOptions::ClearMissionChain() {
  // The id, the start time and the index describe one chain and go back to 0 together. The
  // uncleared count is not among them; ClearMissionChainProgress resets that.
  auto* m3 = M3();
  m3->SetCurMissionChainID(0);
  m3->SetCurMissionChainStartTime(0);
  m3->SetCurMissionChainIndex(0);
  HideDebugPanel();
}

// Resets the chain, the list index, the open count and the open time, but keeps the time of the
// last popup, which has its own option below.
void DebugConsoleOptions::ClearRVShop() {
  auto& ad = Main()->AdData();
  ad.SetCurRVShopChainID(0);
  ad.SetCurRVShopListIndex(0);
  ad.SetRVShopOpenCount(0);
  ad.SetRVShopListOpenTime(0);
  HideDebugPanel();
}

void DebugConsoleOptions::ClearRVShopPopupRecord() {
  Main()->AdData().SetLastRVShopPopupTime(0);
  HideDebugPanel();
}

namespace {
// Shared by ClearBundleData, which starts again at index 0, and SkipCurBundle, which starts at
// index 1. The active bundles and their start times are cleared together, so no start time
// outlives its bundle. The panel is left to the callers.
void ResetBundles(int32_t index) {
  auto& s = Main()->StrategyData();
  s.ActiveBundles().Clear();
  s.BundleStartTime().Clear();
  s.SetLastBundlePopupTime(0);
  s.SetNextBundleTime(0);
  s.SetCurBundleIndex(index);
}
}  // namespace

void DebugConsoleOptions::ClearBundleData() {
  ResetBundles(0);
  HideDebugPanel();
}

void DebugConsoleOptions::ClearPayRecord() {
  // Only the list of purchase records is emptied; the other fields of IAPData stay.
  Main()->IAPData().IAPRecords().Clear();
  HideDebugPanel();
}

// Forgets the finished steps and nothing else of the guide data. The panel stays open.
void DebugConsoleOptions::DelGuide() { Main()->Guide().FinishedGuideStep().Clear(); }

void DebugConsoleOptions::ClearDifficulty() {
  M3()->SetCurDifficulty(0);
  M3()->SetDifficultyAdjust(0);
}

// Feature tests.
void DebugConsoleOptions::ProfileConflictEvent() {
  // The profile is packed from the player's own storage, so both sides of the tested conflict hold
  // the same data. No server is asked.
  auto profile = std::make_shared<QuenlowSDK::Network::API::Protocol::Profile>();
  profile->set_json(StorageManager::Instance()->ToJson());
  profile->set_force(true);
  // The profile has to be attached through Data before the closing Trigger, which sends the event
  // off.
  QuenlowSDK::EventManager::Instance()
      ->Trigger<QuenlowSDK::SDKEvents::ProfileConflictEvent>()
      ->Data(profile)
      .Trigger();
  HideDebugPanel();
}

void DebugConsoleOptions::DebugGuide() {
  // GuideID comes from the row of that name, so it has to be typed before the button is pressed.
  Quenlow::GuideSubSystem::Instance()->DebugStartGuide(GuideID);
  HideDebugPanel();
}

// Outside a room this option and the next two do nothing but hide the panel.
void DebugConsoleOptions::ReviewRoom() {
  if (Room* room = CurrentRoom()) room->Return2Init();
  HideDebugPanel();
}

void DebugConsoleOptions::ReDecorRoom() {
  if (Room* room = CurrentRoom()) room->ReviewInstall(nullptr);
  HideDebugPanel();
}

void DebugConsoleOptions::FinishCurRoom() {
  if (Room* room = CurrentRoom()) room->DebugFinish();
  HideDebugPanel();
}

void DebugConsoleOptions::JumpLevel() {
  // Uses the typed LevelIndex without a range check here. PlayLevel reads the same field, but
  // hands it to MatchGameData as a layout instead of jumping the level subsystem to it.
  InGameLevelSubSystem::Instance()->DebugJumpLevel(level_index);
  HideDebugPanel();
}

void DebugConsoleOptions::PlayLevel() {
  // The hook below is given no argument, so the layout must already be set when it runs.
  MatchGame::MatchGameData::Instance()->SetLevelLayout(level_index);
  Tool("PlayLevel");
  HideDebugPanel();
}

void DebugConsoleOptions::PopupPrivacyPolicy() {
  OpenTip("PrivacyPolicy");
  HideDebugPanel();
}

void DebugConsoleOptions::ShowHideGameObject() {
  engine::GameObject* root = UIRootObject();
  // The path is looked up from the UI root and does not include the root's own name. An empty path
  // counts as not found and never reaches Find.
  engine::Transform* found = root && !object_path.empty() ? root->transform()->Find(object_path) : nullptr;
  if (!found) {
    CommonUtils::LogWarning("Can't find " + object_path);
    return;
  }
  // Flips the node's own flag, so a second press undoes the first. The panel stays open for that,
  // as it does after a path that was not found.
  found->gameObject()->SetActive(!found->gameObject()->activeSelf());
}

void DebugConsoleOptions::AddMissionChainProgress() {
  InGameLevelSubSystem::Instance()->AddMissionChainProgress(mission_progress, 1);
  HideDebugPanel();
  // The completion check comes after the progress is added, or it would judge the old count. It
  // also follows the hide, so a window it may open is not covered by the panel.
  Tool("CheckMissionChainComplete");
}

// Only the uncleared count goes back to 0; the current chain and the place in it stay.
void DebugConsoleOptions::ClearMissionChainProgress() { M3()->SetCurMissionChainUnClearedCount(0); }

void DebugConsoleOptions::AddWinChallengeProgress() {
  // The count stops at 3: 2 becomes 3, and 3 stays 3 however often the button is pressed.
  M3()->SetWinChallengeCount(std::min(3, M3()->WinChallengeCount() + 1));
  HideDebugPanel();
}

void DebugConsoleOptions::SkipCurBundle() {
  ResetBundles(1);
  // The balance is set and not added to, so a player with 5000 diamonds drops to 1200.
  UserData::Instance()->SetRes(ResourceId::Diamond, 1200);
  HideDebugPanel();
}

void DebugConsoleOptions::AddMissionChainProgressMulti2() {
  // Halves the typed number and passes 2 in place of the 1 used above. The division drops the
  // remainder: 10 is passed as 5 and 2, 7 as 3 and 2, and 1 as 0 and 2.
  InGameLevelSubSystem::Instance()->AddMissionChainProgress(mission_progress / 2, 2);
  HideDebugPanel();
  Tool("CheckMissionChainComplete");
}

// Windows.
void DebugConsoleOptions::BuyShopId() {
  // What goes to the hook is the window name typed into the DlgName row, the same text that OpenUI
  // opens; the row's label speaks of hiding that window.
  Tool("BuyShopId", dlgName);
  HideDebugPanel();
}

void DebugConsoleOptions::OpenQuitWindow() {
  Tool("OpenQuitWindow");
  HideDebugPanel();
}

void DebugConsoleOptions::OpenComingSoon() {
  Tool("OpenComingSoon");
  HideDebugPanel();
}

void DebugConsoleOptions::OpenRateUsWindow() {
  Tool("OpenRateUsWindow");
  HideDebugPanel();
}

void DebugConsoleOptions::showwaiting() {
  Tool("showwaiting");
  HideDebugPanel();
}

void DebugConsoleOptions::OpenForceServerWindow() {
  Tool("OpenForceServerWindow");
  HideDebugPanel();
}

void DebugConsoleOptions::OpenUI() {
  // The typed text is used as the full path, folder included, in the form
  // "Home/UIRoomBeginEffect".
  Open(dlgName);
  HideDebugPanel();
}

void DebugConsoleOptions::OpenTestUI() {
  Open("Test/Test");
  HideDebugPanel();
}

void DebugConsoleOptions::OpenCameraDebug() {
  Open(UINameConst::UICameraDebug);
  HideDebugPanel();
}

void DebugConsoleOptions::RoomFinishEffect() {
  Open("Home/UIRoomBeginEffect");
  HideDebugPanel();
}

// The table.
const std::vector<std::optional<std::string>>& DebugConsoleOptions::CategoryOrder() {
  // The place in this list is the rank of the whole group in the console, so moving an entry moves
  // its group. The null entry at the end stands for the options that have no category. Add every
  // new category here; see CategoryIndex for what happens to one that is not listed.
  static const std::vector<std::optional<std::string>> order{
      categoryUI,   categoryCurrency, categoryAd,    categoryActivity, categoryFunction, categoryProperty,
      categoryStorage, categoryOther, categoryTest, std::string("账号信息"), std::string("局内3消"), std::nullopt};
  return order;
}

namespace {

using Kind = ConsoleOption::Kind;
// Fetches the instance anew for each callback, so the table outlives a Reset without pointing at
// the destroyed object.
DebugConsoleOptions& O() { return DebugConsoleOptions::Current(); }

// Builds a button row. The method must take no arguments and return nothing; whatever input it
// needs comes from fields that other rows edit.
ConsoleOption Action(std::optional<std::string> category, std::string member, std::string display,
                     std::optional<int32_t> sort, void (DebugConsoleOptions::*method)()) {
  ConsoleOption o;
  o.member = std::move(member);
  o.category = std::move(category);
  o.displayName = std::move(display);
  o.sort = sort;
  o.kind = Kind::Action;
  // Captures the method alone, without an object, and finds the instance when the button is
  // pressed.
  o.action = [method] { (O().*method)(); };
  return o;
}

// Builds a row that edits a number. One member pointer serves for reading and writing, and every
// value the tester enters is stored without a range check, so the method using the field has to
// cope with zero and negative numbers.
ConsoleOption IntField(std::optional<std::string> category, std::string member, std::string display,
                       std::optional<int32_t> sort, int32_t DebugConsoleOptions::*field) {
  ConsoleOption o;
  o.member = std::move(member);
  o.category = std::move(category);
  o.displayName = std::move(display);
  o.sort = sort;
  o.kind = Kind::Int;
  o.getInt = [field] { return O().*field; };
  o.setInt = [field](int32_t v) { O().*field = v; };
  return o;
}

// Sets no category, so every float row falls into the default group. The sort number is fixed as
// well; rows that share it keep the order in which they are declared.
ConsoleOption FloatField(std::string member, std::string display, float DebugConsoleOptions::*field) {
  ConsoleOption o;
  o.member = std::move(member);
  o.displayName = std::move(display);
  o.sort = 19;
  o.kind = Kind::Float;
  o.getFloat = [field] { return O().*field; };
  o.setFloat = [field](float v) { O().*field = v; };
  return o;
}

// The category is a plain string here and not an optional, so a text row always belongs to a named
// group.
ConsoleOption TextField(std::string category, std::string member, std::string display, std::optional<int32_t> sort,
                        std::string DebugConsoleOptions::*field) {
  ConsoleOption o;
  o.member = std::move(member);
  o.category = std::move(category);
  o.displayName = std::move(display);
  o.sort = sort;
  o.kind = Kind::String;
  o.getText = [field] { return O().*field; };
  o.setText = [field](const std::string& v) { O().*field = v; };
  return o;
}

// Takes two functions where the number rows take a member pointer, because a switch can also be a
// static of another class, such as DebugUtil::LogEnable.
ConsoleOption BoolField(std::optional<std::string> category, std::string member, std::string display,
                        std::optional<int32_t> sort, std::function<bool()> get, std::function<void(bool)> set) {
  ConsoleOption o;
  o.member = std::move(member);
  o.category = std::move(category);
  o.displayName = std::move(display);
  o.sort = sort;
  o.kind = Kind::Bool;
  o.getBool = std::move(get);
  o.setBool = std::move(set);
  return o;
}

// Sets a getter only. The console calls it in every frame in which the row is drawn, so it should
// be cheap and must cope with services that are not up yet. With no sort number, these rows count
// as DefaultSort.
ConsoleOption ReadOnly(std::string category, std::string member, std::string display,
                       std::function<std::string()> get) {
  ConsoleOption o;
  o.member = std::move(member);
  o.category = std::move(category);
  o.displayName = std::move(display);
  o.kind = Kind::ReadOnly;
  o.getText = std::move(get);
  return o;
}

// The one place where options are listed. The order of the blocks has no effect, since Options()
// sorts by category, but inside a category the order here decides between rows with equal sort
// numbers. The member text is also the row's ImGui id, so it must be unique in the table.
std::vector<ConsoleOption> Declared() {
  using D = DebugConsoleOptions;
  const std::string bag = D::categoryCurrency, ad = D::categoryAd, prop = D::categoryProperty,
                    other = D::categoryOther, test = D::categoryTest, store = D::categoryStorage,
                    func = D::categoryFunction, ui = D::categoryUI;
  std::vector<ConsoleOption> v;
  // Inventory.
  v.push_back(Action(bag, "_100000_Coin", "10星星", 1, &D::_100000_Coin));
  v.push_back(Action(bag, "_10000_Diamond", "10万Diamond", 2, &D::_10000_Diamond));
  v.push_back(Action(bag, "_100_Energy", "100体力", 3, &D::_100_Energy));
  // This row and the next share the number 4 and stay in this order, just above Add10Item at 5,
  // which reads both.
  v.push_back(IntField(bag, "CurItem", "道具ID", 4, &D::_curitem));
  v.push_back(IntField(bag, "CurCount", "道具数量", 4, &D::_curcount));
  v.push_back(Action(bag, "Add10Item", "指定道具获得指定数量", 5, &D::Add10Item));
  // The label speaks of stars; the resource behind it is Coin, as in the first row of the group.
  v.push_back(Action(bag, "ClearCoin", "清空星星", 6, &D::ClearCoin));
  v.push_back(Action(bag, "ClearEnergy", "清空体力", 7, &D::ClearEnergy));
  v.push_back(Action(bag, "ClearCash", "清空钻石", 8, &D::ClearCash));
  v.push_back(Action(bag, "_Add_Infinite_Energy", "+1小时无限体力", 9, &D::_Add_Infinite_Energy));
  v.push_back(Action(bag, "_Clear_Infinite_Energy", "清空无限体力", 10, &D::_Clear_Infinite_Energy));
  v.push_back(Action(bag, "_Add_NoAd_1m", "1分钟无广告", 11, &D::_Add_NoAd_1m));
  // Ads.
  v.push_back(Action(ad, "RVTest", "测试rv", std::nullopt, &D::RVTest));
  v.push_back(Action(ad, "IntTest", "测试插屏", std::nullopt, &D::IntTest));
  v.push_back(Action(ad, "ShowPrivacy", "隐私协议", std::nullopt, &D::ShowPrivacy));
  v.push_back(Action(ad, "CrashTest", "崩溃测试", std::nullopt, &D::CrashTest));
  // Switches and quick settings.
  v.push_back(Action(prop, "Showi18nKey", "强制显示多语言key", 1, &D::Showi18nKey));
  // Reads and writes the static itself and keeps no copy, so the checkbox also follows a change
  // made elsewhere.
  v.push_back(BoolField(prop, "DebuglogSwitch", "Log开关", 2, [] { return QuenlowSDK::DebugUtil::LogEnable; },
                        [](bool on) { QuenlowSDK::DebugUtil::LogEnable = on; }));
  v.push_back(Action(prop, "RewardTest", "测试获取", 4, &D::RewardTest));
  v.push_back(Action(prop, "MissionChestTest", "测试任务链箱子", 5, &D::MissionChestTest));
  // Shares the number 6 with the next row and stays above it because the sort is stable.
  v.push_back(Action(prop, "RoomChestTest", "测试房间箱子", 6, &D::RoomChestTest));
  v.push_back(Action(prop, "MissionRewardTest", "测试任务链奖励", 6, &D::MissionRewardTest));
  v.push_back(Action(prop, "FlyStarTest", "测试飞星星", 7, &D::FlyStarTest));
  v.push_back(Action(prop, "FlyCoinTest", "测试飞金币", 8, &D::FlyCoinTest));
  // Status or other.
  v.push_back(ReadOnly(other, "playerid", "playerid", [] { return O().playerid(); }));
  v.push_back(ReadOnly(other, "ANDROID_DEVICEINFO", "DeviceInfo", [] { return O().ANDROID_DEVICEINFO(); }));
  v.push_back(ReadOnly(other, "IDFA", "IDFA", [] { return O().IDFA(); }));
  v.push_back(Action(other, "DownloadFileInfo", "download下文件信息", std::nullopt, &D::DownloadFileInfo));
  v.push_back(Action(other, "ShowStorageFullPanel", "磁盘空间满的弹窗", std::nullopt, &D::ShowStorageFullPanel));
  v.push_back(Action(other, "PopupUITouchMask", "弹出uimask", std::nullopt, &D::PopupUITouchMask));
  v.push_back(Action(other, "BackLoginTest", "返回login", std::nullopt, &D::BackLoginTest));
  // Account.
  v.push_back(ReadOnly("账号信息", "PlayerId", "PlayerID", [] { return std::to_string(O().PlayerId()); }));
  // Match-3 level.
  v.push_back(Action(std::string("局内3消"), "GameVictory", "直接胜利", std::nullopt, &D::GameVictory));
  v.push_back(Action(std::string("局内3消"), "GameFail", "直接失败", std::nullopt, &D::GameFail));
  // The empty label.
  v.push_back(BoolField(test, "IsFBVersion", "是否FB版本", std::nullopt, [] { return DebugCmdExecute::isFBVersion; },
                        [](bool on) { DebugCmdExecute::isFBVersion = on; }));
  // This flag starts as true, so the box is ticked until a tester clears it.
  v.push_back(BoolField(test, "IsFBFriendVersion", "是否好友版本", std::nullopt,
                        [] { return DebugCmdExecute::isFBFriendVersion; },
                        [](bool on) { DebugCmdExecute::isFBFriendVersion = on; }));
  // The frame-rate and network overlays show while this flag is set.
  v.push_back(BoolField(test, "ShowDebugInfo", "显示Debug信息", std::nullopt, [] { return DebugCmdExecute::ShowDebugInfo; },
                        [](bool on) { DebugCmdExecute::ShowDebugInfo = on; }));
  v.push_back(IntField(test, "RoomId", "房间id", std::nullopt, &D::RoomId));
  v.push_back(Action(test, "TestTarvelGuide", "找关卡", std::nullopt, &D::TestTarvelGuide));
  v.push_back(Action(test, "PrintCanvas", "打印界面", std::nullopt, &D::PrintCanvas));
  v.push_back(Action(test, "ViewAllLocaleStrings", "多语言一览", std::nullopt, &D::ViewAllLocaleStrings));
  v.push_back(Action(test, "PrintCurSpriteAtlas", "打印当前图集", std::nullopt, &D::PrintCurSpriteAtlas));
  // The default group.
  v.push_back(FloatField("MoveSpeed", "下落速度", &D::moveSpeed));
  v.push_back(FloatField("MoveSpeedSpace", "下落的加速度", &D::moveSpeedSpace));
  v.push_back(FloatField("Max", "下落的最大速度", &D::maxSpeed));
  // 19 is the number FloatField gives its rows, which keeps this one between Max and
  // FlySpeedRatio. Another number would move it out of the float rows.
  v.push_back(IntField(std::nullopt, "VibrateTimeSpace", "震动持续时间", 19, &D::vibrateTimeSpace));
  v.push_back(FloatField("FlySpeedRatio", "小飞机飞行速度倍率", &D::flySpeedRatio));
  v.push_back(BoolField(std::nullopt, "UseLoacalTime", "", std::nullopt, [] { return O().useLocalTime; },
                        [](bool on) { O().useLocalTime = on; }));
  // Save data.
  v.push_back(Action(store, "DeleteAllStorage", "清空存档", 1, &D::DeleteAllStorage));
  v.push_back(Action(store, "ClearChapterRoomStorage", "清除房间存档", 2, &D::ClearChapterRoomStorage));
  v.push_back(Action(store, "ClearCurRoom", "清空当前房间", 3, &D::ClearCurRoom));
  v.push_back(Action(store, "ClearPlayedLevels", "清空关卡玩过的记录", 4, &D::ClearPlayedLevels));
  v.push_back(Action(store, "ClearBoostUnlockState", "清空道具解锁状态", 5, &D::ClearBoostUnlockState));
  v.push_back(Action(store, "ClearAdData", "清空广告播放记录", 6, &D::ClearAdData));
  v.push_back(Action(store, "ClearInGamePowerStrategy", "清空局内道具策略", 7, &D::ClearInGamePowerStrategy));
  v.push_back(Action(store, "ClearInGamePowerStrategyCounts", "清空局内道具策略失败和尝试次数", 8,
                     &D::ClearInGamePowerStrategyCounts));
  v.push_back(Action(store, "ClearPreGameItemStrategy", "清空关前道具策略", 9, &D::ClearPreGameItemStrategy));
  v.push_back(Action(store, "ClearPreGameItemStrategyCounts", "清空关前道具策略失败和尝试次数", 10,
                     &D::ClearPreGameItemStrategyCounts));
  v.push_back(Action(store, "ClearMissionChain", "重置任务链", 11, &D::ClearMissionChain));
  v.push_back(Action(store, "ClearRVShop", "清空rv shop", 12, &D::ClearRVShop));
  v.push_back(Action(store, "ClearRVShopPopupRecord", "清空rvshop弹出记录", 13, &D::ClearRVShopPopupRecord));
  v.push_back(Action(store, "ClearBundleData", "清空礼包数据", 14, &D::ClearBundleData));
  v.push_back(Action(store, "ClearPayRecord", "清空付费记录", 15, &D::ClearPayRecord));
  v.push_back(Action(store, "DelGuide", "重置新手引导", 16, &D::DelGuide));
  v.push_back(Action(store, "ClearDifficulty", "清空当前关卡难度", 17, &D::ClearDifficulty));
  // Feature tests.
  v.push_back(Action(func, "ProfileConflictEvent", "存档冲突测试", 1, &D::ProfileConflictEvent));
  v.push_back(Action(func, "DebugGuide", "触发新手引导", 2, &D::DebugGuide));
  // Stands below the DebugGuide button that reads it, while LevelIndex, GameObjectPath and
  // MissionProgress stand above the buttons that use them.
  v.push_back(IntField(func, "GuideID", "引导ID", 3, &D::GuideID));
  v.push_back(Action(func, "ReviewRoom", "恢复旧样", 4, &D::ReviewRoom));
  v.push_back(Action(func, "ReDecorRoom", "重现装修", 5, &D::ReDecorRoom));
  v.push_back(Action(func, "FinishCurRoom", "完成当前房间", 6, &D::FinishCurRoom));
  // Read by both JumpLevel and PlayLevel, the two rows that follow.
  v.push_back(IntField(func, "LevelIndex", "LevelIndex", 7, &D::level_index));
  v.push_back(Action(func, "JumpLevel", "跳关", 8, &D::JumpLevel));
  v.push_back(Action(func, "PlayLevel", "玩指定关卡", 9, &D::PlayLevel));
  v.push_back(Action(func, "PopupPrivacyPolicy", "弹出PrivacyPolicy", 10, &D::PopupPrivacyPolicy));
  v.push_back(TextField(func, "GameObjectPath", "GameObjectPath", 11, &D::object_path));
  v.push_back(Action(func, "ShowHideGameObject", "显隐界面指定节点", 12, &D::ShowHideGameObject));
  // Read by AddMissionChainProgress and, halved, by AddMissionChainProgressMulti2 at the end of
  // the group.
  v.push_back(IntField(func, "MissionProgress", "任务链进度", 13, &D::mission_progress));
  v.push_back(Action(func, "AddMissionChainProgress", "增加任务链进度", 14, &D::AddMissionChainProgress));
  v.push_back(Action(func, "ClearMissionChainProgress", "清空任务链进度", 15, &D::ClearMissionChainProgress));
  v.push_back(Action(func, "AddWinChallengeProgress", "增加连赢进度", 16, &D::AddWinChallengeProgress));
  v.push_back(Action(func, "SkipCurBundle", "跳过首个礼包", 17, &D::SkipCurBundle));
  v.push_back(Action(func, "AddMissionChainProgressMulti2", "增加任务链2倍进度", 18, &D::AddMissionChainProgressMulti2));
  // Windows.
  v.push_back(TextField(ui, "DlgName", "界面名", std::nullopt, &D::dlgName));
  // This row and OpenUI share the number 1 and both act on the text of the DlgName row.
  v.push_back(Action(ui, "BuyShopId", "隐藏界面(界面名)", 1, &D::BuyShopId));
  v.push_back(Action(ui, "OpenUI", "打开界面", 1, &D::OpenUI));
  v.push_back(Action(ui, "OpenQuitWindow", "退出游戏界面", 2, &D::OpenQuitWindow));
  v.push_back(Action(ui, "OpenComingSoon", "comming soon", std::nullopt, &D::OpenComingSoon));
  v.push_back(Action(ui, "OpenRateUsWindow", "rate us", std::nullopt, &D::OpenRateUsWindow));
  v.push_back(Action(ui, "OpenTestUI", "测试界面", std::nullopt, &D::OpenTestUI));
  v.push_back(Action(ui, "OpenCameraDebug", "相机调试", std::nullopt, &D::OpenCameraDebug));
  v.push_back(Action(ui, "showwaiting", "waiting hide", std::nullopt, &D::showwaiting));
  v.push_back(Action(ui, "OpenForceServerWindow", "强制服务器档界面", std::nullopt, &D::OpenForceServerWindow));
  v.push_back(Action(ui, "RoomFinishEffect", "房间完成特效", std::nullopt, &D::RoomFinishEffect));
  return v;
}

// Gives the rank of a category for sorting. An unlisted one gets the size of the list, 12, and so
// lands behind the null group at 11 instead of failing. Two unlisted categories would tie and mix
// their rows, so each should be listed.
size_t CategoryIndex(const std::optional<std::string>& category) {
  const auto& order = DebugConsoleOptions::CategoryOrder();
  // Compares optionals, so a missing category matches the null entry alone and is not the same as
  // an empty label.
  auto it = std::find(order.begin(), order.end(), category);
  return static_cast<size_t>(it - order.begin());
}

}  // namespace

// Sorts the table on the first call and returns the same list from then on, also after a Reset.
// Its order never changes, which lets the console keep its row labels in a second list and pair
// the two by index.
const std::vector<ConsoleOption>& DebugConsoleOptions::Options() {
  static const std::vector<ConsoleOption> listed = [] {
    std::vector<ConsoleOption> v = Declared();
    // The sort has to be stable, since many rows tie: those with the same number and those with
    // none keep their order from Declared().
    std::stable_sort(v.begin(), v.end(), [](const ConsoleOption& a, const ConsoleOption& b) {
      const size_t ca = CategoryIndex(a.category), cb = CategoryIndex(b.category);
      // The category decides first, so each one forms a single unbroken run. The console starts a
      // new header wherever the category changes, and a split run would show the same header
      // twice.
      if (ca != cb) return ca < cb;
      // A row without a number is ranked as if it had DefaultSort, so changing that constant moves
      // such rows among the numbered ones of their group.
      return a.sort.value_or(DefaultSort) < b.sort.value_or(DefaultSort);
    });
    return v;
  }();
  return listed;
}
