// The second root.
#include "app/GameMain.h"

#include <utility>

#include "framework/core/ConstDefine.h"
#include "app/SceneFsm.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LowMemory.h"
#include "engine/core/Time.h"
#include "engine/media/Haptics.h"
#include "engine/ui/Screen.h"
#include "engine/platform/Prefs.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "monetisation/AdSubSystem.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/HapticsManager.h"
#include "services/MobileNotificationManager.h"
#include "services/NotificationManager.h"
#include "analytics/QLBI.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

ENGINE_REGISTER_COMPONENT(GameMain);

void GameMain::Awake() {
  CommonUtils::Log("GameMain Awake", ColorOfLog::black);
  engine::Application::SetTargetFrameRate(60);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  lowMemory_ = engine::LowMemory::received().Add([self = engine::Ref<GameMain>(this)] {
    if (self) self->OnLowMemory();
  });
  lowMemoryHooked_ = true;
  engine::DontDestroyOnLoad(gameObject());
  HapticsManager::Init();
  objectPoolMgr_ = std::make_unique<Framework::GameObjectPoolManager>();
  Instance = this;
  // Every start wipes the notifications left from the last run.
  MobileNotificationManager::AddNotificationReceived(
      [](const MobileNotification&) { CommonUtils::LogError("NotificationReceivedCallback!!!"); });
  MobileNotificationManager::AddNotificationResponded(
      [](int32_t, const std::string&) { CommonUtils::LogError("NotificationRespondedCallback!!!"); });
  MobileNotificationManager::Init(true);
}

void GameMain::Start() { QLBI::SendFunnelGameEvent(GameEventFunnel::GameEventFunnelLaunchApp); }

void GameMain::OnApplicationFocus(bool focus) {
  if (focus) NotificationManager::Instance()->ClearNotifications();
}

void GameMain::OnApplicationPause(bool paused) {
  if (paused) {
    NotificationManager::Instance()->PushLocalNotifications();
    // Going to the background may be the last the game sees of this run: the stored settings are
    // committed as the quit path commits them (the save records are written by their manager's own hook).
    engine::Prefs::Save();
    QuenlowSDK::QuenlowNativeBridge::PauseAllSound();
    if (AdSubSystem::HasInstance()) AdSubSystem::Instance()->OutGame();
    return;
  }
  Quenlow::AudioManager::ResumeAllMusic();
  QuenlowSDK::QuenlowNativeBridge::ResumeAllSound();
  NotificationManager::Instance()->ClearNotifications();
  if (AdSubSystem::HasInstance()) {
    auto* ads = AdSubSystem::Instance();
    // Only the home screen takes the interstitial of a return: a level or the triple-match mode never does.
    bool home = SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::Home;
    if (!ads->CheckSkipPauseInt() && home && ads->CanPlayInterstitial(ConstDefine::Back2GameFromBGInt))
      ads->PlayInterstital(ConstDefine::Back2GameFromBGInt, nullptr);
    ads->Back2Game();
  }
}

// A quit while in the background must not leave the native sound bank paused for the next run.
void GameMain::OnApplicationQuit() {
  UnhookLowMemory();
  QuenlowSDK::QuenlowNativeBridge::ResumeAllSound();
  NotificationManager::Instance()->PushLocalNotifications();
}

void GameMain::OnPrivacyAccepted(const std::string&) {
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>("PRIVACY_ACCEPTED"));
}

void GameMain::Update() {
  if (SceneFsm::mInstance) SceneFsm::mInstance->UpdateCurrFSM(engine::Time::deltaTime());
}

void GameMain::UnhookLowMemory() {
  if (!std::exchange(lowMemoryHooked_, false)) return;
  engine::LowMemory::received().Remove(lowMemory_);
}

// Nothing collects garbage in this build: what is freed is what the asset cache alone still holds.
void GameMain::OnLowMemory() { engine::Resources::UnloadUnusedAssets(); }

void GameMain::OnDestroy() {
  UnhookLowMemory();
  if (Instance == this) Instance = nullptr;
}

void GameMain::Vibrate() { HapticService::Vibrate(); }
