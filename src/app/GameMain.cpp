// The second root.
#include "app/GameMain.h"

#include "app/SceneFsm.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Haptics.h"
#include "engine/ui/Screen.h"
#include "engine/platform/Prefs.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "monetisation/AdSubSystem.h"
#include "services/QLBI.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

ENGINE_REGISTER_COMPONENT(GameMain);

void GameMain::Awake() {
  CommonUtils::Log("GameMain Awake", ColorOfLog::black);
  engine::Application::SetTargetFrameRate(60);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  engine::DontDestroyOnLoad(gameObject());
  objectPoolMgr_ = std::make_unique<Framework::GameObjectPoolManager>();
  Instance = this;
}

void GameMain::Start() { QLBI::SendFunnelGameEvent(GameEventFunnel::GameEventFunnelLaunchApp); }

// Local notifications and native sounds come with their services; the ad hooks and the save are here.
void GameMain::OnApplicationFocus(bool) {}

void GameMain::OnApplicationPause(bool paused) {
  if (paused) {
    // Going to the background may be the last the game sees of this run: the stored settings are
    // committed as the quit path commits them (the save records are written by their manager's own hook).
    engine::Prefs::Save();
    if (AdSubSystem::HasInstance()) AdSubSystem::Instance()->OutGame();
    return;
  }
  if (AdSubSystem::HasInstance()) {
    AdSubSystem::Instance()->CheckSkipPauseInt();
    AdSubSystem::Instance()->Back2Game();
  }
}

void GameMain::OnApplicationQuit() {}

void GameMain::OnPrivacyAccepted(const std::string&) {
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>("PRIVACY_ACCEPTED"));
}

void GameMain::Update() {
  if (SceneFsm::mInstance) SceneFsm::mInstance->UpdateCurrFSM(engine::Time::deltaTime());
}

void GameMain::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

namespace {
// The player's switch; with no save loaded yet vibration is on, as on a fresh install.
bool VibrateClosed() {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return false;
  try {
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>()->VibrateClose();
  } catch (const std::out_of_range&) {
    return false;
  }
}
}  // namespace

void GameMain::Vibrate() {
  if (!VibrateClosed()) engine::Haptics::Vibrate(35);
}
