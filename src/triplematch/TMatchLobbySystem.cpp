// Loading and dropping the lobby scene asset.
#include "triplematch/TMatchLobbySystem.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "framework/scene/PathManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

// Loads the lobby scene and holds one instance of it from Enter until Exit destroys it.
void TMatchLobbySystem::Enter() {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(PathManager::LobbyPath);
  if (!prefab) {
    QuenlowSDK::DebugUtil::LogError("TMatchLobbySystem: no lobby scene at {0}", PathManager::LobbyPath);
    return;
  }
  _lobby_go = engine::Instantiate(prefab);
}

void TMatchLobbySystem::Exit(bool) {
  if (_lobby_go) engine::Destroy(_lobby_go);
  // Cleared so that lobby() gives null afterwards and a second Exit has nothing to destroy.
  _lobby_go = nullptr;
}
