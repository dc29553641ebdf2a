// Scene-object factory: failures are logged, never thrown.
#include "framework/scene/GameObjectFactory.h"

#include "engine/assets/Prefab.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

namespace {
engine::Ref<engine::Transform> defaultRoot;
}

engine::Transform* GameObjectFactory::GetDefaultRoot() {
  try {
    if (!defaultRoot) {
      auto root = engine::GameObject::Create("GameObjectFactoryRoot");
      engine::DontDestroyOnLoad(root);
      defaultRoot = root->transform();
    }
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
  return defaultRoot.get();
}

engine::Ref<engine::GameObject> GameObjectFactory::Create(bool dontDestroyOnLoad) {
  try {
    auto go = engine::GameObject::Create();
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(go);
    go->transform()->SetParent(GetDefaultRoot(), true);
    return go;
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return nullptr;
  }
}

void GameObjectFactory::Destroy(engine::Object* object) {
  try {
    engine::Destroy(object);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

engine::Ref<engine::GameObject> GameObjectFactory::Clone(engine::GameObject* templateGo, engine::GameObject* parObj) {
  try {
    engine::Ref<engine::GameObject> tmpl(templateGo);
    if (!tmpl) return nullptr;
    engine::Ref<engine::GameObject> par(parObj);
    engine::Transform* parent = par ? par->transform() : tmpl->transform()->parent();
    if (parent) return engine::Instantiate(tmpl.get(), parent, true);
    return engine::Instantiate(tmpl.get());
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return nullptr;
  }
}

}  // namespace Framework
