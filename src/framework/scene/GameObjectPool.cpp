// Object pools: idle instances in a queue, spawned ones in a list, growth by doubling the last fill.
#include "framework/scene/GameObjectPool.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/scene/GameObjectFactory.h"
#include "framework/scene/GameObjectVisitor.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/OpUtils.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

using Framework::SpawnedObjectInfo;
ENGINE_REGISTER_COMPONENT(SpawnedObjectInfo);

namespace Framework {

using QuenlowSDK::DebugUtil;

namespace {
const std::string kHashLine(62, '#');
}

GameObjectPool::GameObjectPool(std::string assetPath, engine::Transform* parentTr, int32_t initialSize)
    : m_AssetPath(std::move(assetPath)) {
  auto parent = engine::GameObject::Create(m_AssetPath);
  CommonUtils::AddChildTo(parentTr, parent->transform());
  m_PooledObjectParentTransform = parent->transform();
  if (initialSize > 0) InstantiatePooledObjects(initialSize);
}

engine::GameObject* GameObjectPool::InstantiatePooledObject() {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(m_AssetPath, false, false);
  if (!prefab) {
    DebugUtil::LogError(std::string("!!!!!!!!!!! prefab丢失:") + m_AssetPath);
    return nullptr;
  }
  auto copy = engine::Instantiate(prefab, m_PooledObjectParentTransform.get(), false);
  if (!copy) return nullptr;
  m_PooledObjects.push_back(copy);
  copy->SetActive(false);
  return copy.get();
}

void GameObjectPool::InstantiatePooledObjects(int32_t numberOfObjects) {
  for (int32_t i = 0; i < numberOfObjects; ++i) InstantiatePooledObject();
  OpUtils::UnloadObjFromBundleManager(m_AssetPath);
  m_LastCreatedAmount = numberOfObjects;
}

void GameObjectPool::NotifyPoolable(engine::GameObject* go, bool spawn) {
  for (auto& c : go->components()) {
    if (c->IsDestroyed()) continue;
    if (auto* p = dynamic_cast<PoolableComponent*>(c.get())) {
      spawn ? p->OnSpawn() : p->OnDespawn();
      return;
    }
  }
}

engine::GameObject* GameObjectPool::SpawnObject() {
  try {
    // Idle instances destroyed behind the pool's back are dropped.
    std::erase_if(m_PooledObjects, [](const auto& r) { return !r; });
    if (m_PooledObjects.empty()) {
      std::erase_if(m_spawnedObjects, [](const auto& r) { return !r; });
      if (m_LastCreatedAmount > 0 && m_spawnedObjects.empty()) return nullptr;
      InstantiatePooledObjects(std::max(1, 2 * m_LastCreatedAmount));
    }
    if (m_PooledObjects.empty()) return nullptr;
    engine::Ref<engine::GameObject> go = m_PooledObjects.front();
    m_PooledObjects.pop_front();
    go->SetActive(true);
    m_spawnedObjects.push_back(go);
    auto* info = GameObject_MonoBehaviour::GetOrCreateComponent<SpawnedObjectInfo>(go.get());
    info->m_AssetPath = m_AssetPath;
    NotifyPoolable(go.get(), true);
    return go.get();
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
    return nullptr;
  }
}

void GameObjectPool::RecycleObject(engine::GameObject* gameObject) {
  auto spawned = std::find(m_spawnedObjects.begin(), m_spawnedObjects.end(), gameObject);
  bool idle = std::find(m_PooledObjects.begin(), m_PooledObjects.end(), gameObject) != m_PooledObjects.end();
  if (!gameObject || spawned == m_spawnedObjects.end() || idle) {
    DebugUtil::LogError(kHashLine);
    DebugUtil::LogError(std::string("#### 试图重复归还对象:") + (gameObject ? gameObject->name : "") + " ####");
    DebugUtil::LogError(kHashLine);
    return;
  }
  NotifyPoolable(gameObject, false);
  m_spawnedObjects.erase(spawned);
  gameObject->SetActive(false);
  gameObject->transform()->SetParent(m_PooledObjectParentTransform.get(), false);
  m_PooledObjects.emplace_back(gameObject);
}

void GameObjectPool::RecycleAllObjects() {
  auto spawned = m_spawnedObjects;
  for (auto& go : spawned) {
    if (go)
      RecycleObject(go.get());
    else
      std::erase(m_spawnedObjects, go);
  }
}

void GameObjectPool::PreloadObjectAysnc(int32_t count, std::function<void()> callback) {
  auto parent = m_PooledObjectParentTransform;
  QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResourceAsync<engine::Prefab>(
      m_AssetPath, [this, alive = alive_, parent, count, callback](std::shared_ptr<engine::Prefab> prefab) {
        if (!*alive || !parent) return;
        if (!prefab) {
          DebugUtil::LogError(std::string("!!!!!!!!!!! prefab丢失:") + m_AssetPath);
          return;
        }
        for (int32_t i = 0; i < count; ++i) {
          auto copy = engine::Instantiate(prefab, parent.get(), false);
          if (!copy) continue;
          m_PooledObjects.push_back(copy);
          copy->SetActive(false);
        }
        if (callback) callback();
      });
}

void GameObjectPool::ClearObject() {
  while (!m_PooledObjects.empty()) {
    GameObjectFactory::Destroy(m_PooledObjects.front());
    m_PooledObjects.pop_front();
  }
  while (!m_spawnedObjects.empty()) {
    GameObjectFactory::Destroy(m_spawnedObjects.front());
    m_spawnedObjects.erase(m_spawnedObjects.begin());
  }
  m_LastCreatedAmount = 0;
}

// ---- GameObjectPoolManager ----

GameObjectPoolManager::GameObjectPoolManager() {
  try {
    auto root = engine::GameObject::Create("ObjectPoolRoot");
    _poolRoot = root->transform();
  } catch (const std::exception&) {
  }
  if (!_poolRoot) DebugUtil::LogError(std::string("### 对象池初始化失败 ###"));
}

GameObjectPool* GameObjectPoolManager::GetGameObjectPool(const std::string& path, int32_t initialSize) {
  auto it = _gameObjectPools.find(path);
  if (it != _gameObjectPools.end()) return it->second.get();
  auto pool = std::make_unique<GameObjectPool>(path, Root(), initialSize);
  GameObjectPool* raw = pool.get();
  _gameObjectPools.emplace(path, std::move(pool));
  _order.push_back(raw);
  return raw;
}

engine::GameObject* GameObjectPoolManager::SpawnGameObject(const std::string& path) {
  return GetGameObjectPool(path, 1)->SpawnObject();
}

void GameObjectPoolManager::PreloadGameObjectAsync(const std::string& path, int32_t count,
                                                   std::function<void()> callback) {
  GetGameObjectPool(path, 0)->PreloadObjectAysnc(count, std::move(callback));
}

void GameObjectPoolManager::ClearObjectPool(const std::string& path) { GetGameObjectPool(path, 1)->ClearObject(); }

void GameObjectPoolManager::RecycleGameObject(engine::GameObject* gameObject) {
  engine::Ref<engine::GameObject> go(gameObject);
  if (!go) return;
  auto* info = go->GetComponent<SpawnedObjectInfo>().get();
  if (info) {
    auto it = _gameObjectPools.find(info->m_AssetPath);
    if (it != _gameObjectPools.end()) {
      it->second->RecycleObject(go.get());
      return;
    }
  }
  DebugUtil::LogError("Error: Game Object pool for " + (info ? info->m_AssetPath : go->name) +
                      " does not exist. Destroying GameObject");
  GameObjectFactory::Destroy(go);
}

void GameObjectPoolManager::RecycleAllSpawnedObjects() {
  std::vector<GameObjectPool*> pools = _order;
  for (GameObjectPool* pool : pools) pool->RecycleAllObjects();
}

}  // namespace Framework
