// The debug flags and commands.
#include "debug/DebugCmdExecute.h"

#include <vector>

#include "config/hub/ConfigHubUtil.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/platform/Prefs.h"
#include "framework/scene/RenderTextureFactory.h"
#include "sdk/ads/AdsManager.h"
#include "services/NotificationSubsystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTarv.h"

namespace {
// The constant exists for its initialiser, which registers the hook during static initialisation.
const bool resetHooked = [] {
  engine::Application::AddResetHook([] { DebugCmdExecute::Reset(); });
  return true;
}();
}  // namespace

// These values must match the initialisers in the header, so that a test after a reset starts with
// the flags of a new process.
void DebugCmdExecute::Reset() {
  ShowDebugInfo = false;
  isFBVersion = false;
  isFBFriendVersion = true;
}

void DebugCmdExecute::QuitApp() { engine::Application::Quit(); }

void DebugCmdExecute::ClearStorage() {
  // Wiping the save is a tester's tool: never in a player's build.
  if (!ClientBuild::isDebug) return;
  using namespace QuenlowSDK::Storage;
  auto* storage = StorageManager::Instance();
  storage->GetStorage<StorageCommon>()->Clear();
  storage->GetStorage<StorageMain>()->Clear();
  storage->GetStorage<StorageTarv>()->Clear();
  storage->GetStorage<StorageM3Game>()->Clear();
  // This key sits in the preferences, outside the four records, so clearing the records alone
  // would leave it behind.
  engine::Prefs::DeleteKey(StorageManager::runOnceKey);
}

// For example, statuses "a" and "b" with a count of 2 give "chaping:a,video:b_2".
std::string DebugCmdExecute::GetAdBufferStatus() {
  auto* ads = Pluvex::AdsManager::Instance();
  return "chaping:" + ads->InterstitialStatus() + ",video:" + ads->RewardVideoStatus() + "_" +
         std::to_string(ads->RewardBufferCount());
}

void DebugCmdExecute::SetRenderTextureAntiAliasing(int32_t level) {
  // The level is set first, so that the cameras render again with the new value.
  Framework::RenderTextureFactory::Instance()->SetAntiAliasing(level);
  Framework::ReRenderAllCameras();
}

void DebugCmdExecute::SendNotification() { NotificationSubsystem::Instance()->CreateLocalNotification(5); }
