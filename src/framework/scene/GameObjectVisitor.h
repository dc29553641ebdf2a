// Searching and visiting descendants, component access that tolerates a missing object, copies and re-parenting.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"

namespace Framework {

class GameObjectVisitor {
 public:
  using condition = std::function<bool(engine::GameObject*)>;
  // Depth first, in child order; the object itself is never tested.
  static engine::GameObject* FindChildInCondition(engine::GameObject* _this, const condition& cond);
  static engine::GameObject* FindChild(engine::GameObject* _this, const std::string& name);
  static void FindChildrenInCondition(engine::GameObject* _this, std::vector<engine::GameObject*>& objs,
                                      const condition& cond);
  static void FindChildren(engine::GameObject* _this, const std::string& name, std::vector<engine::GameObject*>& objs);
  template <typename T>
  static T* FindComponentInChildren(engine::GameObject* _this) {
    T* result = nullptr;
    FindChildInCondition(_this, [&result](engine::GameObject* go) {
      result = go->GetComponent<T>().get();
      return result != nullptr;
    });
    return result;
  }
  static void VisitChildren(engine::GameObject* _this, const std::function<void(engine::GameObject*)>& fn);
  // Deferred: the children are still counted until the end of the frame.
  static void RemoveAllChildren(engine::GameObject* _this);
};

class MonoBehaviourVisitor {
 public:
  static engine::GameObject* FindChild(engine::Component* _this, const std::string& name);
  static void FindChildren(engine::Component* _this, const std::string& name, std::vector<engine::GameObject*>& objs);
};

class GameObject_MonoBehaviour {
 public:
  template <typename T>
  static T* SafeGetComponent(engine::GameObject* _this) {
    return (_this && !_this->IsDestroyed()) ? _this->GetComponent<T>().get() : nullptr;
  }
  template <typename T>
  static T* GetOrCreateComponent(engine::GameObject* _this) {
    if (!_this || _this->IsDestroyed()) return nullptr;
    if (T* found = _this->GetComponent<T>().get()) return found;
    return _this->AddComponent<T>().get();
  }
};

class Component_Extension {
 public:
  template <typename T>
  static T* SafeGetComponent(engine::Component* _this) {
    return (_this && !_this->IsDestroyed()) ? GameObject_MonoBehaviour::SafeGetComponent<T>(_this->gameObject())
                                            : nullptr;
  }
  template <typename T>
  static T* GetOrCreateComponent(engine::Component* _this) {
    return (_this && !_this->IsDestroyed()) ? GameObject_MonoBehaviour::GetOrCreateComponent<T>(_this->gameObject())
                                            : nullptr;
  }
};

class MonoBehaviour_MonoBehaviour {
 public:
  template <typename T>
  static T* GetComponent(engine::Behaviour* _this) {
    return (_this && !_this->IsDestroyed()) ? _this->GetComponent<T>().get() : nullptr;
  }
  template <typename T>
  static T* AddComponent(engine::Behaviour* _this) {
    return (_this && !_this->IsDestroyed()) ? _this->gameObject()->AddComponent<T>().get() : nullptr;
  }
};

class GameObject_Instantiate {
 public:
  // A top-level copy at the same world placement.
  static engine::Ref<engine::GameObject> Instantiate(engine::GameObject* _this);
  static engine::Ref<engine::GameObject> Instantiate(engine::GameObject* _this, const engine::Vector3& position,
                                                     const engine::Quaternion& rotation);
};

class GameObject_Hierarchy {
 public:
  static void ChangeParent(engine::GameObject* _this, engine::GameObject* parent, bool resetMat);
  static void ChangeParent(engine::GameObject* _this, engine::GameObject* parent, const engine::Vector3& localPosition);
};

}  // namespace Framework
