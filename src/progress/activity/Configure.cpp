// The scheduler's adapter over the storage manager and the registered return to the login.
#include "progress/activity/Configure.h"

#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "progress/activity/Utils.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"

namespace Activity {

using QuenlowSDK::Storage::StorageManager;

// Gives the scheduler static access to its save record, the debug window, the match-3 level count
// and the return to the login. Nothing is cached except the reload handler, which must be
// registered before a reload is requested.
QuenlowSDK::Storage::StorageActivity* Configure::GetData() {
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageActivity>();
}

engine::Behaviour* Configure::GetDebugWin() { return Framework::WindowPort::Opened(UINameConst::UITMatchDebugUI); }

bool Configure::IsPassLevel(int32_t levelId) {
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->PlayedLevelCount() >= levelId;
}

// With 9 levels played the current level is 10: IsPassLevel(9) holds and IsPassLevel(10) does not.
int32_t Configure::GetCurLevelId() {
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->PlayedLevelCount() + 1;
}

std::function<void()>& Configure::ReloadGameHandler() {
  // Created empty on first use and returned by reference, so assigning to the result registers the
  // handler.
  static std::function<void()> handler;
  return handler;
}

void Configure::ReloadGame() {
  if (auto& handler = ReloadGameHandler()) handler();
  else Utils::E("ReloadGame: no return to the login is registered");
}

}  // namespace Activity
