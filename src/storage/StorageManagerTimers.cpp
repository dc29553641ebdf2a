// The storage manager's per-frame timers (local save, upload, refresh) and the saves on leaving the frame loop.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "network/APIManager.h"
#include "sdk/account/AccountManager.h"
#include "storage/StorageManager.h"

namespace QuenlowSDK::Storage {

using Network::API::APIManager;

void StorageManager::Update() {
  if (!inited_) return;
  NoteDiskRoom(true);
  if (!uploadEnable) return;
  float dt = engine::Time::deltaTime();

  localTickTime_ += dt;
  if (syncForce_ || (localTickTime_ > localInterval_ && Unsaved())) {
    syncForce_ = false;
    localTickTime_ = 0;
    SaveToLocal();
  }

  remoteTickTime_ += dt;
  if ((remoteTickTime_ > remoteInterval_ || syncForceRemote_) && !syncLock() && !inConflict_ &&
      _remoteVersionACK < _localVersion && APIManager::Instance()->HasNetwork() &&
      Account::AccountManager::Instance()->HasLogin() && !Account::AccountManager::Instance()->SwitchPending()) {
    remoteTickTime_ = 0;
    syncForceRemote_ = false;
    UploadProfile();
  }

  refreshTick_ += dt;
  if (refreshTick_ > refreshInterval_) {
    refreshTick_ = 0;
    if (refreshInterval_ < refreshIntervalMax_) refreshInterval_ *= 2;
    UpdateStorageCommon();
  }
}

// Leaving the frame loop: what is unsaved is saved, and nothing returns before it is on disk.
void StorageManager::SaveIfUnsaved(bool ending) {
  if (inited_ && Unsaved()) SaveToLocal();
  WaitForSaves();
  if (!inited_) return;
  // No window opens on the way out; the player saw the notice when the disk filled, and the log says what is lost.
  NoteDiskRoom(!ending);
  if (ending && diskFull_ && !endLossSaid_) {
    endLossSaid_ = true;
    engine::Debug::LogError(
        "[storage] the game ends while the disk is full: the progress since the last save that reached the disk is "
        "lost");
  }
}

void StorageManager::OnApplicationPause(bool paused) {
  if (paused) SaveIfUnsaved(false);
}

void StorageManager::OnApplicationQuit() {
  Manager::OnApplicationQuit();
  SaveIfUnsaved(true);
}

// Quit handlers that run after ours may still change records.
void StorageManager::OnDestroy() { SaveIfUnsaved(true); }

}  // namespace QuenlowSDK::Storage
