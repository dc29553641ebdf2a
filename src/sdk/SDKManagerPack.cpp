// SDK start-up, the game-play info registry and the inspector switch.
#include "sdk/SDKManagerPack.h"

#include "sdk/util/Utils.h"

#include <functional>
#include <map>

#include "engine/physics/Physics.h"

#include <google/protobuf/descriptor.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "framework/scene/GameObjectFactory.h"
#include "framework/utils/CommonUtilsLog.h"
#include "network/APIManager.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/TimerManager.h"
#include "sdk/plugins/SDK.h"
#include "sdk/plugins/iOSATTManager.h"
#include "sdk/table/TableManager.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

// Brings up the SDK parts on one game object and offers two services to running code: game-play
// info looked up by game object id, and a switch for the memory inspector. The constructor makes
// the object, Init puts the components on it, Start settles offline mode, runs the registered
// start steps and hooks the atlas request, and Release removes the hook and destroys the object.
// The info queries climb from a transform through its parents until one has a registered id.
SDKManagerPack::SDKManagerPack() : _go(GameObjectFactory::Create(true)) {}

namespace {
// A function-local static, so a step added from another file's static initialiser finds the map
// already built. Steps of equal order keep their order of registration.
std::multimap<int32_t, std::function<void()>>& StartSteps() {
  static std::multimap<int32_t, std::function<void()>> steps;
  return steps;
}
}  // namespace

void SDKManagerPack::AddStartStep(int32_t order, std::function<void()> step) { StartSteps().emplace(order, std::move(step)); }

void SDKManagerPack::Init() {
  QuenlowSDK::DebugUtil::LogEnable = true;
  _go->name = "Framework.SDKManagerPack";
  _go->AddComponent<QuenlowSDK::Asset::ResourcesManager>();
  _monoBehaviour = _go->AddComponent<QuenlowSDK::HostSubject>();
  // Made here, on the main thread, so that an event handed over from another thread never creates it.
  QuenlowSDK::EventSpawner::Instance();
  QuenlowSDK::Table::TableManager::Instance()->InitLocation("configs/home");
  CommonUtils::Log("iOSATTManager.Instance.SetForbidAutoModeState(true);", ColorOfLog::black);
  Pluvex::iOSATTManager::Instance()->SetForbidAutoModeState(true);
  Pluvex::SDK::GetInstance()->Initialize(false);
  // The answer is taken on a later frame, as the platform's would come.
  QuenlowSDK::Utils::GetADIDByPlatformAsync([](const std::string& id, bool tracking, const std::string& error) {
    // The values are captured as copies, and HasInstance is asked when the action runs, because
    // the pack may be gone by then.
    QuenlowSDK::DelayActionManager::Instance()->DebounceInMainThread("SDKManagerPack.GetID", 1, [id, tracking, error] {
      if (HasInstance()) Instance()->GetID(id, tracking, error);
    });
  });
  // One download at a time from start-up; the decoration asset store raises it once it is set up.
  QuenlowSDK::Asset::DownloadManager::SetMaxDownloadsCount(1);
}

void SDKManagerPack::Start() {
  // No server configured means the game does not use the network.
  using QuenlowSDK::Network::API::APIManager;
  bool useNetwork = APIManager::HasInstance() && APIManager::Instance()->HasNetwork();
  // Comes before the start steps, so that they run with the offline choice already made.
  if (!useNetwork) QuenlowSDK::Asset::VersionManager::StartOfflineMode();
  // Once, after every member of both groups is set up: the save data is loaded by now.
  for (const auto& step : StartSteps()) step.second();
  // The kept handle stops a repeated Start from hooking the event twice, and Release needs it to
  // unhook.
  if (!atlasHandler_) atlasHandler_ = engine::SpriteAtlasManager::atlasRequested().Add(&SDKManagerPack::OnLoadAtlas);
}

void SDKManagerPack::Release() {
  _monoBehaviour = {};
  GameObjectFactory::Destroy(_go);
  if (atlasHandler_) engine::SpriteAtlasManager::atlasRequested().Remove(*atlasHandler_);
  atlasHandler_.reset();
}

void SDKManagerPack::OnLoadAtlas(const std::string& atlasName, const engine::SpriteAtlasManager::AtlasCallback& act) {
  act(QuenlowSDK::Asset::ResourcesManager::Instance()->LoadSpriteAtlasVariant(atlasName, false));
}

void SDKManagerPack::GetID(const std::string& advertisingId, bool trackingEnabled, const std::string& error) {
  AdvertisingId = advertisingId;
  engine::Debug::Log("advertisingId " + advertisingId + " " + (trackingEnabled ? "True" : "False") + " " + error);
}

void GameplayInfoManager::Register(int32_t gameObjectId, GameplayInfo info) {
  // emplace leaves an existing entry as it is, so a duplicate id throws and the first info stays.
  // After UnRegister the id can be used again.
  if (!_infos.emplace(gameObjectId, info).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                std::to_string(gameObjectId));
}

void GameplayInfoManager::UnRegister(int32_t gameObjectId) { _infos.erase(gameObjectId); }

// queryDeep counts the transforms looked at, the first included: 1 checks trans alone, 2 also its
// parent, 0 finds nothing. The nearest registered one wins, and a null trans gives an empty
// result.
std::optional<GameplayInfoManager::GameplayInfo> GameplayInfoManager::QueryByTransform(engine::Transform* trans,
                                                                                       int queryDeep) const {
  try {
    for (int d = queryDeep; trans; trans = trans->parent()) {
      if (--d < 0) return std::nullopt;
      auto it = _infos.find(trans->gameObject()->GetInstanceID());
      if (it != _infos.end()) return it->second;
    }
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
  return std::nullopt;
}

std::optional<GameplayInfoManager::GameplayInfo> GameplayInfoManager::QueryByRaycast(const engine::Ray& ray,
                                                                                     int layerMask, float maxDistance,
                                                                                     int queryDeep) const {
  // A ray of no direction or with a part that is not a number would meet every box it starts in.
  auto finite = [](const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  // The limit is compared with the squared length, so directions shorter than 1e-6 are refused. An
  // infinite maxDistance passes this check; NaN does not.
  if (!finite(ray.origin) || !finite(ray.direction) || ray.direction.sqrMagnitude() < 1e-12f ||
      std::isnan(maxDistance)) {
    QuenlowSDK::DebugUtil::LogError(std::string("QueryByRaycast: refused a ray that is not a number or has no direction"));
    return std::nullopt;
  }
  try {
    engine::RaycastHit hit;
    // Just the one reported hit is followed: if neither it nor its parents within queryDeep are
    // registered, no further object along the ray is tried.
    if (!engine::Physics::Raycast(ray, hit, maxDistance, layerMask)) return std::nullopt;
    return QueryByTransform(hit.transform(), queryDeep);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
  return std::nullopt;
}

namespace {
std::unique_ptr<InGameMemInspector>& inspector() {
  static std::unique_ptr<InGameMemInspector> holder;
  // The comma expression ties the hook's registration to the initialisation of a static, so it
  // happens once, on first use. The hook empties holder, after which On returns false.
  static bool hooked = (engine::Application::AddResetHook([] { holder.reset(); }), true);
  (void)hooked;
  return holder;
}
}  // namespace

bool InGameMemInspector::On() { return static_cast<bool>(inspector()); }

// Repeating the current state changes nothing: a second on keeps the existing inspector and its
// object, and off without a holder has nothing to destroy.
void InGameMemInspector::SetOn(bool on) {
  auto& holder = inspector();
  if (on) {
    if (holder) return;
    holder = std::make_unique<InGameMemInspector>();
    holder->_go = GameObjectFactory::Create(true);
    holder->_go->name = "Framework.InGameMemInspector";
    holder->_go->AddComponent("MBCodeMemInspector");
    return;
  }
  // The object goes first, because it is reached through the holder that the next line drops.
  if (holder && holder->_go) GameObjectFactory::Destroy(holder->_go);
  holder.reset();
}

}  // namespace Framework
