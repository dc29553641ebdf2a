// Network start and watch.
#include "app/NetworkSubSystem.h"

#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "network/APIManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/DebugUtil.h"

using QuenlowSDK::Network::API::APIManager;

void NetworkSubSystem::Init() {
  auto* api = APIManager::Instance();
  _useNetwork = api->HasNetwork();
  QuenlowSDK::DebugUtil::Log("use network : {0}", _useNetwork ? "True" : "False");
  if (!_useNetwork) Framework::CoroutineManager::Instance()->StartCoroutine(WatchNetwork());
}

// A wait of seconds between looks: nothing runs per frame while the game is offline.
engine::Routine NetworkSubSystem::WatchNetwork() {
  auto self = std::static_pointer_cast<NetworkSubSystem>(shared_from_this());
  while (true) {
    co_await engine::WaitForSecondsRealtime{updateInterval};
    if (self->_useNetwork) co_return;
    if (!APIManager::HasInstance() || !APIManager::Instance()->HasNetwork()) continue;
    // Without a resource server address the version manager plays offline and the load succeeds.
    QuenlowSDK::Asset::VersionManager::LoadVersionFile([self](bool result) {
      QuenlowSDK::DebugUtil::Log(" {0}, Online LoadVersionFile result : {1}", "NetworkSubSystem", result ? "True" : "False");
      if (result) self->_useNetwork = true;
    });
    co_return;
  }
}
