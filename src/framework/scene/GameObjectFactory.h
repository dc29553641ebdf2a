// Empty scene objects under one kept default root, clones and guarded destruction.
#pragma once
#include "engine/core/GameObject.h"

namespace Framework {

class GameObjectFactory {
 public:
  static engine::Ref<engine::GameObject> Create(bool dontDestroyOnLoad);
  static engine::Transform* GetDefaultRoot();
  static void Destroy(engine::Object* object);
  // A copy under `parObj` (or, when it is gone, under the template's own parent) at the template's world
  // placement; a top-level copy when there is neither.
  static engine::Ref<engine::GameObject> Clone(engine::GameObject* templateGo, engine::GameObject* parObj = nullptr);
  template <typename T>
  static void Destroy(const engine::Ref<T>& object) {
    Destroy(static_cast<engine::Object*>(object.get()));
  }
};

}  // namespace Framework
