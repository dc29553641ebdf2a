// The network overlay.
#include "debug/ShowNetwork.h"

#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugCmdExecute.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/core/DebugSettings.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "network/APIManager.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/account/AccountManager.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

// Collects the state of the network, storage and ad managers into one text. Awake hides the text
// under the release configuration, Start moves it on wide screens, and Update decides on each
// frame whether it is shown and when Describe is called again. Describe keeps no state of its own,
// so each refresh reads the managers afresh.
ENGINE_REGISTER_COMPONENT(ShowNetwork);

namespace {
bool Release() { return DebugSettings::Instance()->ReleaseConfiguration; }
}  // namespace

void ShowNetwork::Awake() {
  if (Release() && mNetworkText) mNetworkText->gameObject()->SetActive(false);
}

void ShowNetwork::Start() {
  if (!mNetworkText || !CommonUtils::IsWideScreenDevice()) return;
  engine::Transform* t = mNetworkText->gameObject()->transform();
  // Just x is replaced; y and z are read back first so that the text keeps its height and depth.
  engine::Vector3 p = t->localPosition();
  t->SetLocalPosition(engine::Vector3(100.0f, p.y, p.z));
}

void ShowNetwork::Update() {
  if (Release()) return;
  const bool shown = ClientBuild::isDebug && DebugCmdExecute::ShowDebugInfo;
  // A hidden text is not written: its description would be built twice a second for nothing.
  if (!shown) {
    // Leaving here also leaves the timer as it stands, so time spent hidden does not count towards
    // the next refresh.
    if (mNetworkText) mNetworkText->gameObject()->SetActive(false);
    return;
  }
  timer += engine::Time::deltaTime();
  if (timer > 0.5f) {
    if (mNetworkText) mNetworkText->SetText(Describe());
    // Reset to zero, not lowered by 0.5, so the overshoot is dropped: with frames of 0.2 s the
    // text is rewritten each 0.6 s.
    timer = 0.0f;
  }
  if (mNetworkText) mNetworkText->gameObject()->SetActive(true);
}

std::string ShowNetwork::Describe() {
  using QuenlowSDK::Storage::StorageManager;
  auto* storage = StorageManager::Instance();
  auto* common = storage->GetStorage<QuenlowSDK::Storage::StorageCommon>();
  auto* api = QuenlowSDK::Network::API::APIManager::Instance();
  auto* ads = Pluvex::AdsManager::Instance();
  // A missing common record shows as player id 0. Nothing is put between an ad status and the
  // label after it, so a line break there has to come from the status text itself.
  return "PLAYERID: " + std::to_string(common ? common->PlayerId() : 0) +
         "\nNETWORK: " + (api->HasNetwork() ? "True" : "False") +
         "\nLOGIN: " + QuenlowSDK::Account::LoginStatusName(api->loginStatus()) +
         "\nLOCAL_VERSION: " + std::to_string(storage->LocalVersion()) +
         "\nREMOTE_VERSION_ACK: " + std::to_string(storage->RemoteVersionACK()) +
         "\nREMOTE_VERSION_LOCAL: " + std::to_string(storage->RemoteVersionSYN()) + "\n\n奖励视频:\n" +
         ads->RewardVideoStatus() + "插屏广告情况:\n" + ads->InterstitialStatus() +
         "versionName:" + QuenlowSDK::QuenlowNativeBridge::GetVersionName() +
         "\nversionCode:" + std::to_string(QuenlowSDK::QuenlowNativeBridge::GetVersionCode());
}
