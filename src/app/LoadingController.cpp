// The boot sequence.
#include "app/LoadingController.h"

#include "app/FirstRunGrant.h"
#include "app/Global.h"

#include <cmath>
#include <exception>
#include <functional>

#include "app/BackEventManager.h"
#include "app/ClientMgr.h"
#include "app/MyMain.h"
#include "app/TarvelDataUtils.h"
#include "app/SaveProgressController.h"
#include "config/hub/ChangeableConfig.h"
#include "config/hub/ConfigHubManager.h"
#include "config/hub/TMatchLevelConfigManager.h"
#include "config/tables/BattlePassConfigManager.h"
#include "config/tables/ConfigTableLoader.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/BattlePassSubSystem.h"
#include "economy/EnergyModel.h"
#include "economy/ItemAutoClaimModel.h"
#include "economy/ItemModel.h"
#include "services/SetModel.h"
#include "services/LanguageModel.h"
#include "app/MailModelWiring.h"
#include "economy/mail/MailModel.h"
#include "economy/mail/NewEventModel.h"
#include "monetisation/PurchaseSubSystem.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefsLoss.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "match3/level/CommonUtilsLevel.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/TextFormat.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/RoomManager.h"
#include "sdk/asset/DownloadManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "home/story/CGVideoManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "match3/BoardViewStock.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "config/hub/AdConfigManager.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdLogicManager.h"
#include "monetisation/AdPlacementMonitors.h"
#include "ui/CameraManager.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "network/APIManager.h"
#include "progress/guide/GuideDataConfigManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "progress/InventorySubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/account/AccountManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/asset/HotPatchLoader.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "services/PrivacyModel.h"
#include "analytics/QLBI.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "services/AudioManager.h"
#include "services/SoundSubSystem.h"
#include "triplematch/TMatchModel.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIChooseProgressController.h"
#include "engine/ui/Text.h"
#include "services/NotificationSubsystem.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"

ENGINE_REGISTER_COMPONENT(LoadingController);

using QuenlowSDK::DebugUtil;
using QuenlowSDK::Asset::VersionManager;

namespace {

// A new run (and every test) starts before its first login.
const bool firstLoginReset = [] {
  engine::Application::AddResetHook([] {
    LoadingController::firstLogin = true;
    LoadingController::offlineChosen = false;
  });
  return true;
}();

bool DeviceHasNetwork() { return QuenlowSDK::Network::API::APIManager::Instance()->HasNetwork(); }

// One design table read at start-up. A missing file is the table's own line, a damaged one an error line
// naming it; the start-up goes on with what did load, and what needs the table says so where the player is
// (IsTableUnreadable).
void ReadTable(const std::string& file, const std::function<void()>& read) {
  if (!QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(file)) {
    read();
    Quenlow::Config::NoteUnreadableTable(file);
    return;
  }
  try {
    read();
    Quenlow::Config::ReportReadTable(file);
  } catch (const std::exception& e) {
    Quenlow::Config::ReportUnreadableTable(file, e.what());
  }
}

}  // namespace

const char* LoadingController::SceneNameOf(SceneType type) {
  switch (type) {
    case SceneType::Loading: return "LoadingScene";
    case SceneType::Login: return "LoginScene";
    case SceneType::Home: return "DecorationStart";
    case SceneType::MatchGame: return "MatchScene";
    default: return nullptr;
  }
}

void LoadingController::OnEnable() {
  displayProgress = 0;
  toProgress = 0;
  current_ = this;
  // The screen takes the back key through the back-event manager (itself a device-layer callback) rather than
  // as a second device callback: open windows answer a press first, and one press never opens two quit boxes.
  BackEventManager::Subscribe(&LoadingController::OnBackKey, BackEventManager::kLoadingPriority, "Loading");
  if (!listeners_.empty()) return;
  auto* bus = Framework::EventDispatcher::Instance();
  engine::Ref<LoadingController> self(this);
  auto add = [&](const char* type, std::function<void()> act) {
    Framework::EventListener listener([self, act](Framework::BaseEvent&) {
      if (self) act();
    });
    bus->AddEventListener(type, listener);
    listeners_.emplace_back(type, listener);
  };
  add("DOWNLOAD_ERROR", [this] { TipNetworkError(); });
  add("PRIVACY_ACCEPTED", [this] { OnPrivacyAccepted(); });
  add("PRIVACY_REFUSED", [] { PrivacyModel::TryToShowPrivacy(); });
}

void LoadingController::ShowRandomTip() {
  if (!tipLine_ && UIRoot::HasInstance())
    if (auto* loading = UIRoot::Instance()->mUILoading.get())
      if (auto* line = loading->transform()->Find("Slider/loadingtips"))
        tipLine_ = line->gameObject()->GetComponent<engine::Text>();
  // The tips are held as texts: a change copies one into the label's room. A stalled boot says what it
  // waits for instead.
  if (tipLine_) tipLine_->SetText(saidWaiting_ ? std::string("&key.UI_loading_waiting_server") : GameTextUtils::GetRandomTip());
}

bool LoadingController::OnBackKey() {
  LoadingController* self = current_.get();
  if (!self) return false;
  // Open windows (a notice, the progress choice) have had the press already; the screen itself keeps it.
  if (self->clickedBackButton_ || self->mNextSceneType == SceneType::Login) return true;
  self->clickedBackButton_ = true;
  TarvelDataUtils::Instance()->OpenQuitGame([] {
    if (current_) current_->clickedBackButton_ = false;
  });
  return true;
}

void LoadingController::OnDestroy() {
  if (current_ == this) current_ = nullptr;
  BackEventManager::UnSubscribe("Loading");
  if (!Framework::EventDispatcher::HasInstance()) return;
  auto* bus = Framework::EventDispatcher::Instance();
  for (auto& [type, listener] : listeners_) bus->RemoveEventListener(type, listener);
  listeners_.clear();
}

void LoadingController::SetThroughParm(const FsmObjs& objs) {
  parms = objs;
  if (!parms.empty())
    if (auto* type = std::any_cast<SceneType>(&parms[0])) mNextSceneType = *type;
}

void LoadingController::ReadLocaleTables() {
  localeTablesAt_ = engine::Resources::generation();
  ReadTable(LocaleConfigManager::TablePath(LocalizationManager::Instance()->current_locale),
            [] { LocaleConfigManager::Instance()->InitConfigs(); });
}

void LoadingController::SetMilestone(const char* name, float value) {
  toProgress = value;
  milestones_.emplace_back(name);
  DebugUtil::Log("LoadingController: {0} {1}", name, value);
}

void LoadingController::Start() {
  Quenlow::AudioManager::StopAllMusic();
  SoundSubSystem::Instance()->Clear();
  // The black cover of the opening film never stays over the loading screen.
  if (UIRoot::HasInstance())
    if (auto* loading = UIRoot::Instance()->mUILoading.get())
      if (auto* black = loading->transform()->Find("BlackForCG")) black->gameObject()->SetActive(false);
  bool offline = !DeviceHasNetwork();
  if (offline) VersionManager::StartOfflineMode();
  DebugUtil::Log("{0}: is offline mode = {1}", "LoadingController", VersionManager::OfflineMode);
  LocaleConfigManager::Instance()->LoadBakLocale();
  // The full tables before anything of the pass can open a window (the consent, a choice of progress at
  // login, a notice), so every window reads in words, not keys.
  ReadLocaleTables();
  GameTextUtils::PickupLocale();
  ShowRandomTip();
  clickedBackButton_ = false;
  if (PrivacyModel::ShouldShowPrivacy()) {
    // The sequence goes on when the player agrees ("PRIVACY_ACCEPTED").
    if (!PrivacyModel::TryToShowPrivacy())
      DebugUtil::LogWarning("LoadingController: privacy consent is needed; waiting for it");
  } else {
    OnPrivacyAccepted();
  }
  QLBI::SendFunnelGameEvent(GameEventFunnel::GameEventFunnelLoading);
}

void LoadingController::OnPrivacyAccepted() {
  if (sequenceStarted_) return;
  sequenceStarted_ = true;
  if (PrivacyModel::ShouldShowPrivacy()) PrivacyModel::SetPrivacyAgreed(true);
  watchingServer_ = DeviceHasNetwork();
  StartCoroutine(FirstRunAppCheck());
}

void LoadingController::Update() {
  WatchServerWait();
  UpdateProgress();
}

void LoadingController::EndServerWait() {
  if (saidWaiting_) {
    saidWaiting_ = false;
    ShowRandomTip();
  }
  if (offeredOffline_ && UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"))
    UIManager::Instance()->CloseWindow("Common/Notice", false);
  offeredOffline_ = false;
}

void LoadingController::WatchServerWait() {
  if (!watchingServer_) return;
  const float now = engine::Time::unscaledTime();
  if (toProgress != watchedProgress_) {
    watchedProgress_ = toProgress;
    stalledSince_ = now;
    // The server came back: the offer made for the stall is withdrawn, the boot goes on.
    EndServerWait();
    return;
  }
  // The offer stands until the boot moves or the player chooses; a window the player has open (a choice of
  // progress, the quit question) is no stall of the server's.
  if (offeredOffline_) return;
  if (clickedBackButton_ || UIChooseProgressController::IsOpenWindow) {
    stalledSince_ = now;
    return;
  }
  const float stalled = now - stalledSince_;
  if (!saidWaiting_ && stalled >= SAY_WAITING_AFTER) {
    saidWaiting_ = true;
    DebugUtil::Log("LoadingController: waiting for the server");
    ShowRandomTip();
  }
  if (stalled >= OFFER_OFFLINE_AFTER) {
    offeredOffline_ = true;
    DebugUtil::LogWarning("LoadingController: the server has not answered for {0} s; offering to play offline",
                          static_cast<int32_t>(OFFER_OFFLINE_AFTER));
    // Only an offer: what is in flight goes on, and the notice goes away if it comes back in time.
    TipNetworkError(false);
  }
}

void LoadingController::UpdateProgress() {
  float now = engine::Time::unscaledTime();
  if (lastUpdate == 0 || now - lastUpdate > 5) {
    if (lastUpdate == 0) displayProgress = 0;
    numElipses = (numElipses + 1) % 4;
    lastUpdate = now > 0 ? now : 1e-6f;
    ShowRandomTip();
  }
  if (displayProgress >= toProgress) return;
  float gap = toProgress - displayProgress;
  float minStep = toProgress > RES_DOWNLOAD_OVER ? 1.0f : (gap < 0.5f ? 0.02f : 0.1f);
  float step = std::max(minStep, gap * 0.1f);
  displayProgress = std::min(100.0f, displayProgress + step);
  UIManager::Instance()->SetLoadingPercent(displayProgress);
  if (displayProgress >= 95) engine::Time::SetTimeScale(1);
  // The label changes every frame the bar moves; the log gets it at each tenth and at the end.
  int32_t tenth = static_cast<int32_t>(displayProgress / 10);
  if (tenth != lastReportedTenth_) {
    lastReportedTenth_ = tenth;
    progressLabel_ = TextFormat::Format("{0:#0.0}%", displayProgress);
    DebugUtil::Log("LoadingController progress {0}", progressLabel_);
  }
  if (displayProgress >= 100)
    Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<SpeedUpLoadingAnimation>(400.0f));
}

engine::Routine LoadingController::FirstRunAppCheck() {
  auto* fsm = SceneFsm::mInstance.get();
  if (fsm && !fsm->ClientInited && VersionManager::IsNeedPatchVersionAfterOverLayInstall()) {
    co_await VersionManager::PatchVersionAfterOverLayInstall();
    SetMilestone("PATCH_VERSION_OVER", PATCH_VERSION_OVER);
  } else {
    co_await VersionManager::CheckInInitialPacketExport(false);
  }
  co_await engine::NextFrame{};
  // App version check: offline the answer is the newest version at once.
  if (VersionManager::OfflineMode)
    OnVersionCheckOver(static_cast<int32_t>(QuenlowSDK::Asset::AppUpdateResult::Newest));
  else
    VersionManager::CheckAppVersionSync([self = engine::Ref<LoadingController>(this)](QuenlowSDK::Asset::AppUpdateResult r) {
      if (self) self->OnVersionCheckOver(static_cast<int32_t>(r));
    });
}

void LoadingController::OnVersionCheckOver(int32_t result) {
  if (left_) return;
  SetMilestone("APP_VERSION_CHECK_OVER", APP_VERSION_CHECK_OVER);
  static const char* names[] = {"Newest", "Suggested", "Force"};
  DebugUtil::Log("OnVersionCheckOver {0}", names[std::clamp(result, 0, 2)]);
  if (result == static_cast<int32_t>(QuenlowSDK::Asset::AppUpdateResult::Force)) {
    ShowForcedUpdate();
    return;
  }
  StartCoroutine(CheckNextSceneResourceVersion());
}

engine::Routine LoadingController::CheckNextSceneResourceVersion() {
  while (mNextSceneType == SceneType::Non) co_await engine::WaitForEndOfFrame{};
  auto loaded = std::make_shared<bool>(false);
  bool offlineEntry = !DeviceHasNetwork() || VersionManager::OfflineMode;
  engine::Ref<LoadingController> self(this);
  VersionManager::LoadVersionFile([self, loaded, offlineEntry](bool success) {
    if (success || offlineEntry)
      *loaded = true;
    else if (self)
      self->TipNetworkError();
  });
  while (!*loaded) co_await engine::WaitForEndOfFrame{};
  auto* res = ResourceUpdateSubSystem::Instance();
  if (!VersionManager::OfflineMode && res->IsBasicResourceNeedUpdate()) {
    // A failed file asks the player (retry or go on offline); either choice stops this routine. The
    // download shows its own progress and failures: the stall watch waits for the login.
    watchingServer_ = false;
    auto over = std::make_shared<bool>(false);
    res->DownLoadBasicUpdateFiles([over] { *over = true; }, [self] {
      if (self) self->TipNetworkError();
    });
    while (!*over) {
      toProgress = APP_VERSION_CHECK_OVER + res->BasicDownloadProgress() * (RES_DOWNLOAD_OVER - APP_VERSION_CHECK_OVER);
      co_await engine::WaitForEndOfFrame{};
    }
  } else {
    Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<SpeedUpLoadingAnimation>(3.0f));
  }
  SetMilestone("RES_DOWNLOAD_OVER", RES_DOWNLOAD_OVER);
  watchingServer_ = DeviceHasNetwork();
  AutoLogin();
}

void LoadingController::AutoLogin() {
  QLBI::SendFunnelGameEvent(GameEventFunnel::GameEventFunnelLogin);
  engine::Ref<LoadingController> self(this);
  auto answered = std::make_shared<bool>(false);
  auto* account = QuenlowSDK::Account::AccountManager::Instance();
  account->Login([self, answered](bool success) {
    if (std::exchange(*answered, true)) return;
    if (self) self->OnLoginResult(success);
  });
  // Played offline by choice, the boot does not wait on a server that did not answer: the login goes on
  // by itself, and the game starts logged out.
  if (std::exchange(offlineChosen, false) && !*answered &&
      account->GetLoginStatus() == QuenlowSDK::Account::LoginStatus::LOGIN_LOCKING) {
    *answered = true;
    OnLoginResult(false);
  }
}

void LoadingController::OnLoginResult(bool success) {
  // An answer that comes after the player chose belongs to a pass that is over: the next pass asks again.
  if (left_) return;
  DebugUtil::Log("OnLoginResult {0}", success ? "True" : "False");
  // What follows is local work, or downloads with their own progress and failure notice.
  watchingServer_ = false;
  EndServerWait();
  // Only a login that succeeded counts as one in the funnel.
  if (success) QLBI::SendFunnelGameEvent(GameEventFunnel::GameEventFunnelLoginSuccess);
  StartCoroutine(AfterLogin(success));
}

engine::Routine LoadingController::AfterLogin(bool success) {
  co_await LoadConfig();
  co_await engine::NextFrame{};
  if (firstLogin)
    firstLogin = false;
  else if (auto* game = MyMain::myGame())
    game->ReleaseModules();
  FirstRun::Grant();
  ItemAutoClaimModel::Instance()->ClaimInitItem();
  if (auto* game = MyMain::myGame()) game->InitModules();
  if (success) {
    SaveProgressController::SendLoginEvent();
    SetModel::Instance()->Init();
  }
  DoSomeInit();
  StartCoroutine(CheckHomeRes());
}

engine::Routine LoadingController::LoadConfig() {
  using Quenlow::Config::PackagedTableDocument;
  auto readDocument = [](PackagedTableDocument* table) {
    ReadTable(table->AssetPath(), [table] { table->InitConfigs(); });
  };
  AddProgress(1);
  // The game tables.
  ReadTable(Quenlow::MainDataConfigManager::kAssetPath, [] { Quenlow::MainDataConfigManager::Instance()->InitConfigs(); });
  // The reminder day plan comes from the global row just read; a table that did not read is said once above.
  if (NotificationSubsystem::HasInstance() && Quenlow::MainDataConfigManager::Instance()->GlobalConfig())
    NotificationSubsystem::Instance()->OnGameResReady();
  SoundSubSystem::Instance()->Init();
  ItemModel::Instance()->InitCfg();
  ItemAutoClaimModel::Instance()->InitCfg();
  EnergyModel::Instance();  // made now, so its per-frame step refills energy from the first frame
  AddProgress(1);
  co_await engine::NextFrame{};
  // Purchases.
  readDocument(IapDataConfigManager::Instance());
  PurchaseSubSystem::Instance()->Init();
  AddProgress(1);
  co_await engine::NextFrame{};
  // The remote configuration hub.
  TMatchLevelConfigManager::Instance()->Init();
  Quenlow::ConfigHub::Ad::AdConfigManager::Instance()->Init();
  auto* hub = ConfigHubManager::Instance();
  hub->AutoSync = true;
  hub->Init();
  // The home tables.
  ReadTable(HomeDataConfigManager::kAssetPath, [] { HomeDataConfigManager::Instance()->InitConfigs(); });
  RoomManager::Instance()->Release();
  RoomManager::Instance()->InitStorage();
  ReadTable(StoryDataConfigManager::kAssetPath, [] { StoryDataConfigManager::Instance()->InitConfigs(); });
  readDocument(Quenlow::AdDataConfigManager::Instance());
  ReadTable(Quenlow::StrategyDataConfigManager::kAssetPath,
            [] { Quenlow::StrategyDataConfigManager::Instance()->InitConfigs(); });
  WireMailModel();
  MailModel::Instance()->ReadSavedNodeReward();
  InventorySubSystem::Instance()->Init();
  readDocument(GuideDataConfigManager::Instance());
  PurchaseShopSubSystem::Instance()->Init();
  auto* ads = AdSubSystem::Instance();
  ads->Init();
  ads->LoadLocalRefreshedAdConfig();
  ads->RequestIDFAConfig();
  ads->RequestServerCampaignUserGroup();
  ReadTable(Quenlow::BattlePassConfigManager::kAssetPath, [] { Quenlow::BattlePassConfigManager::Instance()->InitConfigs(); });
  BattlePassSubSystem::Instance()->Init();
  AddProgress(1);
  co_await engine::NextFrame{};
  TMatchModel::Instance()->Init();
  AddProgress(1);
  co_await engine::NextFrame{};
  // The locale tables again when the resource update brought new assets; the name, as the login may have
  // brought another save.
  if (engine::Resources::generation() != localeTablesAt_)
    ReadLocaleTables();
  else
    LocaleConfigManager::Instance()->ReadPlayerName();
  AddProgress(1);
  co_await engine::NextFrame{};
  ReadTable(MatchGame::MatchConfigManager::kAssetPath, [] { MatchGame::MatchConfigManager::Instance()->InitConfigs(); });
  InGameLevelSubSystem::Instance()->Init();
  AddProgress(1);
  co_await engine::NextFrame{};
  ClientMgr::Instance()->Init();
  AddProgress(1);
  co_await engine::NextFrame{};
  LanguageModel::Instance()->Init();
  AddProgress(1);
  co_await engine::NextFrame{};
  auto* fsm = SceneFsm::mInstance.get();
  if (fsm && !fsm->ClientInited) {
    // The native sound bank, once per run; on the desktop the effects' clips load now.
    QuenlowSDK::QuenlowNativeBridge::InitSound("Export/Audios/Sound");
    Quenlow::AudioManager::LoadSoundBank();
    AddProgress(1);
    co_await engine::NextFrame{};
  }
  // Once per run: the rules keep their checks and indexes across a return to loading.
  if (!AdLogicManager::Instance()->isInit_HV_Core) AdLogicManager::Instance()->Init();
  // The rewarded-video monitors test their buttons against the windows' camera.
  AdRewardedVideoPlacementMonitor::BindUICamera(Framework::CameraManager::UICamera());
  if (fsm) fsm->ClientInited = true;
  NewEventModel::Instance()->GetUpdateInfo();
  ChangeableConfig::Instance()->FetchDataAsync(false);
  SetMilestone("CONFIG_LOAD_OVER", CONFIG_LOAD_OVER);
  QuenlowSDK::Asset::HotPatchLoader::Init();
}

QuenlowSDK::Asset::FileSet LoadingController::FiterUpdateFiles(const QuenlowSDK::Asset::FileSet& srcDict) {
  return QuenlowSDK::Asset::DownloadManager::FiterUpdateFiles(srcDict);
}

void LoadingController::DoSomeInit() {
  StorySubSystem::Instance()->InitStoryTrigger();
  GuideSubSystem::Instance()->Init();
  // Rebuilt only: the next room is unlocked by the login window, not here.
  RoomManager::Instance()->Release();
  RoomManager::Instance()->InitStorage();
}

engine::Routine LoadingController::CheckHomeRes() {
  if (!VersionManager::OfflineMode) {
    DebugUtil::Log("Check Room Resources!!");
    auto* res = ResourceUpdateSubSystem::Instance();
    res->CheckAllRoomRes();
    auto* rooms = RoomManager::Instance();
    auto roomOfPlayer = [rooms] {
      Room* room = rooms->CurrentInOrMaxUnLockedRoom();
      return room ? room->Id() : rooms->GetCurrentUnlockedRoomId();
    };
    if (!res->IsResReady4Room(rooms->GetCurrentUnlockedRoomId())) {
      CommonUtils::LogWarning("Wait for download room");
      res->DownloadRoomRes();
      while (!res->IsResReady4Room(roomOfPlayer()) && !res->IsResReady4Room(1)) {
        // A paused queue waits for the player's download button: loading goes on and the room shows as it is.
        if (!res->IsDownloadingRoomRes()) {
          CommonUtils::LogWarning("The room download paused; entering home without it");
          break;
        }
        co_await engine::NextFrame{};
      }
    }
  }
  co_await LoadNextScene();
}

engine::Routine LoadingController::LoadNextScene() {
  const char* name = SceneNameOf(mNextSceneType);
  std::shared_ptr<engine::AsyncOperation> load;
  if (name) {
    load = engine::SceneManager::LoadSceneAsync(name);
    if (load) load->allowSceneActivation = false;
  } else {
    DebugUtil::LogError("LoadingController: {0} is not loaded through the loading scene", SceneTypeName(mNextSceneType));
  }
  while (load && load->progress() < 0.9f) {
    toProgress = CONFIG_LOAD_OVER + std::floor((NEXT_SCENE_LOAD_OVER - CONFIG_LOAD_OVER) * load->progress());
    co_await engine::WaitForEndOfFrame{};
  }
  SetMilestone("NEXT_SCENE_LOAD_OVER", NEXT_SCENE_LOAD_OVER);
  co_await PreloadResources(load);
}

engine::Routine LoadingController::PreloadResources(std::shared_ptr<engine::AsyncOperation> load) {
  co_await engine::WaitForEndOfFrame{};
  // The next scene's first windows draw from these atlases; loading them here keeps that off its first frames.
  auto* resources = QuenlowSDK::Asset::ResourcesManager::Instance();
  if (mNextSceneType == SceneType::Home) {
    resources->LoadSpriteAtlasVariant("UIDecorationMainAtlas");
    resources->LoadSpriteAtlasVariant("UICommonAtlas");
  } else if (mNextSceneType == SceneType::Login) {
    resources->LoadSpriteAtlasVariant("UICommonAtlas");
  }
  SetMilestone("RES_PRELOAD_OVER", RES_PRELOAD_OVER);
  while (displayProgress < toProgress) co_await engine::WaitForEndOfFrame{};
  // A settings store that lost the player's data started afresh: the player is told once, before the fresh
  // start, and the boot goes on when the notice is answered.
  if (engine::PrefsLoss::Take()) {
    auto notice = std::make_shared<NoticeUIData>();
    notice->TitleText = "UI_panel_small_title_notice_text";
    notice->DescString = "&key.UI_saved_progress_unreadable";
    // Its OK, its close button and the back key each answer it.
    notice->HasCancelButton = false;
    notice->HasCloseButton = true;
    auto answered = std::make_shared<bool>(false);
    notice->OKCallback = [answered] { *answered = true; };
    notice->CancelCallback = notice->OKCallback;
    if (engine::Ref<NoticeController> shown = CommonUtils::OpenCommonConfirmWindow(notice))
      while (!*answered && shown && UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"))
        co_await engine::NextFrame{};
  }
  // A new player's intro video comes first; the next scene opens once it is over, skipped or cannot play.
  auto introOver = std::make_shared<bool>(false);
  CGVideoManager::Instance()->TryStartCG(nullptr, [introOver] { *introOver = true; });
  while (!*introOver) co_await engine::NextFrame{};
  if (load) load->allowSceneActivation = true;
  SwitchToNextScene();
}

void LoadingController::SwitchToNextScene() {
  if (switched_) return;
  switched_ = true;
  auto* fsm = SceneFsm::mInstance.get();
  if (!fsm) return;
  if (InGameLevelSubSystem::Instance()->GetPassedLevelCount() == 0) {
    // A new player starts in the first level; without its level table the loading screen says so instead.
    if (Quenlow::Config::IsTableUnreadable(MatchGame::MatchConfigManager::kAssetPath)) {
      CommonUtils::OpenUnreadableDataNotice();
      return;
    }
    CommonUtils::FillNextGameLevel(false);
    // The loading screen stays while the board's scene objects are made, a few a frame.
    if (const auto& layout = MatchGame::MatchGameData::Instance()->CurLayout) MatchGame::BoardViewStock::Plan(*layout);
    engine::Ref<SceneFsm> owner(fsm);
    MatchGame::BoardViewStock::MakeThen([owner] {
      if (owner) owner->ChangeScene(SceneType::MatchGame, {});
    });
    return;
  }
  fsm->ChangeScene(mNextSceneType, parms);
}

// The sequence stops here: the notice stays up (its OK opens the store page and it shows again), so the
// player always has the way to the update.
void LoadingController::ShowForcedUpdate() {
  watchingServer_ = false;
  auto notice = std::make_shared<NoticeUIData>();
  notice->TitleText = "UI_panel_small_title_notice_text";
  notice->DescString = "&key.UI_update_app_desc_text";
  notice->HasCancelButton = false;
  notice->HasCloseButton = false;
  engine::Ref<LoadingController> self(this);
  notice->OKCallback = [self] {
    Global::OpenAppStoreFromUpdate();
    Framework::CoroutineManager::Instance()->StartCoroutine(CommonUtils::DelayWorkFrame(1, [self] {
      if (self) self->ShowForcedUpdate();
    }));
  };
  if (!CommonUtils::OpenCommonConfirmWindow(notice))
    DebugUtil::LogError("LoadingController: this version must be updated before it can be played");
}

void LoadingController::TipNetworkError(bool abortDownloads) {
  if (left_) return;
  if (abortDownloads) VersionManager::AbortAllDownloadTask();
  if (UIManager::Instance()->GetOpenedWindowByPath("Common/Notice")) return;
  auto choose = [](bool retry) {
    VersionManager::AbortAllDownloadTask();
    engine::GameObject* ctr = engine::GameObject::Find("LoadingCtr").get();
    auto controller = ctr ? ctr->GetComponent<LoadingController>() : nullptr;
    if (!controller) return;
    if (retry)
      controller->OnChooseRetry();
    else
      controller->OnChooseCancel();
  };
  auto notice = std::make_shared<NoticeUIData>();
  notice->TitleText = "UI_panel_small_title_notice_text";
  // A stall is no failure: a slow server has words of its own.
  notice->DescString = abortDownloads ? "&key.UI_download_resources_error" : "&key.UI_loading_server_slow";
  notice->OKButtonText = "&key.UI_button_retry_text";
  notice->CancelButtonText = "&key.UI_button_ok";
  notice->HasCancelButton = true;
  notice->HasCloseButton = false;
  notice->OKCallback = [choose] { choose(true); };
  notice->CancelCallback = [choose] { choose(false); };
  if (CommonUtils::OpenCommonConfirmWindow(notice)) return;
  // Without the notice nobody could choose: the choice that never waits is taken, going on offline, on the
  // next frame (this may be called from inside one of the routines the choice stops).
  DebugUtil::LogWarning("LoadingController: the download failed; going on offline");
  engine::Ref<LoadingController> self(this);
  Framework::CoroutineManager::Instance()->StartCoroutine(CommonUtils::DelayWorkFrame(1, [self] {
    if (self) self->OnChooseCancel();
  }));
}

void LoadingController::OnChooseRetry() {
  // This pass is over: what it still waits for is ignored when it comes, and what it holds (the next scene's
  // held activation among it) goes with its routines, so the new pass never waits behind it.
  left_ = true;
  watchingServer_ = false;
  StopAllCoroutines();
  if (auto* fsm = SceneFsm::mInstance.get()) fsm->ChangeScene(SceneType::Loading, FsmObjs{SceneType::Home});
}

void LoadingController::OnChooseCancel() {
  StopAllCoroutines();
  OfflineBackToWorld();
}

void LoadingController::OfflineBackToWorld() {
  VersionManager::StartOfflineMode();
  offlineChosen = true;
  OnChooseRetry();
}
