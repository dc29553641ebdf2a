// The "Framework" group's member that brings up the in-house SDK and the plug-in layer; the registry that
// maps scene objects to the game elements they stand for; and the switch of the run-time inspector object.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/assets/SpriteAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"
#include "framework/core/SubSystem.h"

namespace Framework {

class SDKManagerPack : public GlobalSystem<SDKManagerPack>, public IInitable, public IStart {
 public:
  SDKManagerPack();
  void Init() override;
  void Start() override;
  void Release() override;
  // A step of a layer above that starts with the pack, after every member of both groups is set up and the
  // save data is loaded; steps run by their order, then as added.
  static void AddStartStep(int32_t order, std::function<void()> step);
  void GetID(const std::string& advertisingId, bool trackingEnabled, const std::string& error);
  // Serves the engine's request for an atlas it does not hold, from the asset loader.
  static void OnLoadAtlas(const std::string& atlasName, const engine::SpriteAtlasManager::AtlasCallback& act);

  std::optional<std::string> AdvertisingId;
  engine::GameObject* gameObject() const { return _go.get(); }

 private:
  engine::Ref<engine::GameObject> _go;
  engine::Ref<engine::Component> _monoBehaviour;
  std::optional<engine::EventToken> atlasHandler_;  // from the start pass until release
};

enum class GameInfoType : int32_t { Unit = 0, MatNode = 1 };

class GameplayInfoManager : public GlobalSystem<GameplayInfoManager> {
 public:
  struct GameplayInfo {
    int32_t id = 0;
    GameInfoType type = GameInfoType::Unit;
  };
  GameplayInfoManager() { _infos.reserve(32); }
  // Throws std::invalid_argument for an id already present.
  void Register(int32_t gameObjectId, GameplayInfo info);
  void UnRegister(int32_t gameObjectId);
  // Walks up from `trans` for at most `queryDeep` levels.
  std::optional<GameplayInfo> QueryByTransform(engine::Transform* trans, int queryDeep) const;
  // The same walk from the object the ray hits first; none when it hits nothing.
  std::optional<GameplayInfo> QueryByRaycast(const engine::Ray& ray, int layerMask, float maxDistance,
                                             int queryDeep) const;

 private:
  std::unordered_map<int32_t, GameplayInfo> _infos;
};

// Switches the debug tools' memory inspector (a component registered by name, present in debug builds only).
class InGameMemInspector {
 public:
  static bool On();
  static void SetOn(bool on);

 private:
  engine::Ref<engine::GameObject> _go;
};

}  // namespace Framework
