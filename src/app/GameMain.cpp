// The second root.
#include "app/GameMain.h"

#include "app/SceneFsm.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Haptics.h"
#include "engine/ui/Screen.h"
#include "framework/utils/CommonUtilsLog.h"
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
