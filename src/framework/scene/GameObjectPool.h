// Pools of instances of asset templates keyed by asset path, with a marker naming each instance's pool.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Framework {

// Names the pool that spawned the object.
class SpawnedObjectInfo : public engine::Behaviour {
 public:
  std::string m_AssetPath;
};

// Components of a pooled instance that want to hear when it is handed out and taken back.
class PoolableComponent {
 public:
  virtual ~PoolableComponent() = default;
  virtual void OnSpawn() = 0;
  virtual void OnDespawn() = 0;
};

class GameObjectPool {
 public:
  GameObjectPool(std::string assetPath, engine::Transform* parentTr, int32_t initialSize);
  ~GameObjectPool() { *alive_ = false; }
  GameObjectPool(const GameObjectPool&) = delete;
  GameObjectPool& operator=(const GameObjectPool&) = delete;

  engine::GameObject* SpawnObject();
  void RecycleObject(engine::GameObject* gameObject);
  void RecycleAllObjects();
  engine::GameObject* InstantiatePooledObject();
  void InstantiatePooledObjects(int32_t numberOfObjects);
  void PreloadObjectAysnc(int32_t count, std::function<void()> callback);
  void ClearObject();

  const std::string& assetPath() const { return m_AssetPath; }
  size_t idleCount() const { return m_PooledObjects.size(); }
  size_t spawnedCount() const { return m_spawnedObjects.size(); }
  int32_t lastCreatedAmount() const { return m_LastCreatedAmount; }
  engine::Transform* parentTransform() const { return m_PooledObjectParentTransform.get(); }

 private:
  static void NotifyPoolable(engine::GameObject* go, bool spawn);

  std::deque<engine::Ref<engine::GameObject>> m_PooledObjects;
  std::vector<engine::Ref<engine::GameObject>> m_spawnedObjects;
  engine::Ref<engine::Transform> m_PooledObjectParentTransform;
  int32_t m_LastCreatedAmount = 0;
  std::string m_AssetPath;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // an async preload may outlive the pool
};

class GameObjectPoolManager {
 public:
  GameObjectPoolManager();

  engine::Transform* Root() const { return _poolRoot.get(); }
  GameObjectPool* GetGameObjectPool(const std::string& path, int32_t initialSize);
  engine::GameObject* SpawnGameObject(const std::string& path);
  void PreloadGameObjectAsync(const std::string& path, int32_t count, std::function<void()> callback);
  void ClearObjectPool(const std::string& path);
  void RecycleGameObject(engine::GameObject* gameObject);
  void RecycleAllSpawnedObjects();

 private:
  engine::Ref<engine::Transform> _poolRoot;
  std::unordered_map<std::string, std::unique_ptr<GameObjectPool>> _gameObjectPools;
  std::vector<GameObjectPool*> _order;  // registration order, for recycling all
};

}  // namespace Framework
