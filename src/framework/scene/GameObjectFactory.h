// Empty scene objects under one kept default root, clones and guarded destruction.
#pragma once
#include "engine/core/GameObject.h"

namespace Framework {

class GameObjectFactory {
 public:
  static engine::Ref<engine::GameObject> Create(bool dontDestroyOnLoad);
  static engine::Transform* GetDefaultRoot();
  static void Destroy(engine::Object* object);
  template <typename T>
  static void Destroy(const engine::Ref<T>& object) {
    Destroy(static_cast<engine::Object*>(object.get()));
  }
};

}  // namespace Framework
