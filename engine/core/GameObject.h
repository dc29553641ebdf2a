// A scene object: name, active flags, layer, tag and its components, the first being its transform.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

struct Scene;

class GameObject : public Object {
 public:
  // Creates a root object in the active scene.
  static Ref<GameObject> Create(std::string name = "New Game Object");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int32_t layer = 0;

  const std::string& GetName() const override { return name; }
  Transform* transform() const { return transform_; }
  bool activeSelf() const { return activeSelf_; }
  // Its own flag and every parent's; kept up to date as flags and parents change, so reading is free.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  Scene scene() const;

  template <typename T>
  Ref<T> AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "T must be a component");
    auto component = std::make_shared<T>();
    if constexpr (std::is_base_of_v<Transform, T>) {
      return Ref<T>(static_cast<T*>(ReplaceTransform(component)));
    } else {
      return Ref<T>(static_cast<T*>(Attach(component, typeid(T))));
    }
  }
  // Adds a component of a registered class by name; null for an unknown name.
  Component* AddComponent(std::string_view typeName);

  template <typename T>
  Ref<T> GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return Ref<T>(t);
    return nullptr;
  }
  template <typename T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.emplace_back(t);
    return out;
  }
  // Depth first, this object first.
  template <typename T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto found = GetComponent<T>()) return found;
    for (Transform* child : transform_->children())
      if (auto found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <typename T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      const GameObject* go = t->gameObject();
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (auto found = go->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // The contact calls any of its behaviours ever took: the physics world skips the contacts of an object
  // with none.
  uint8_t contactCalls() const { return contactCalls_; }

  // Finds an active object by name, or by "root/child" path.
  static Ref<GameObject> Find(std::string_view name);
  static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

 private:
  explicit GameObject(std::string name);
  Component* Attach(std::shared_ptr<Component> component, std::type_index type);
  Component* ReplaceTransform(std::shared_ptr<Transform> replacement);
  template <typename T>
  void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.emplace_back(t);
    for (Transform* child : transform_->children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  bool activeSelf_ = true;
  int32_t sceneHandle_ = 0;
  size_t rootSlot_ = 0;  // index in its scene's root list while a root
  Transform* transform_ = nullptr;
  bool activeInHierarchy_ = true;  // beside transform_: a pass reads both
  uint8_t contactCalls_ = 0;
  std::vector<std::shared_ptr<Component>> components_;
  friend class World;
  friend class RootList;
  friend class Transform;
  friend class SceneManager;
};

template <typename T>
Ref<T> Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
std::vector<Ref<T>> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <typename T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

// Destroys at the end of the frame (or after `delay` scaled seconds).
void Destroy(Object* object, float delay = 0.0f);
template <typename T>
void Destroy(const Ref<T>& object, float delay = 0.0f) {
  Destroy(static_cast<Object*>(object.get()), delay);
}
// Destroys at once: callbacks run now and every Ref reads as null.
void DestroyImmediate(Object* object);
template <typename T>
void DestroyImmediate(const Ref<T>& object) {
  DestroyImmediate(static_cast<Object*>(object.get()));
}
// Keeps a root object (moved to the root if needed) across scene loads.
void DontDestroyOnLoad(GameObject* object);
template <typename T>
void DontDestroyOnLoad(const Ref<T>& object) {
  if (auto* o = object.get()) {
    if constexpr (std::is_base_of_v<GameObject, T>)
      DontDestroyOnLoad(static_cast<GameObject*>(o));
    else
      DontDestroyOnLoad(o->gameObject());
  }
}

// Every object of every loaded scene, depth first in root order.
std::vector<GameObject*> AllGameObjects(bool includeInactive);

namespace detail {
GameObject* VisitGameObjects(bool includeInactive, bool (*visit)(GameObject&, void*), void* context);
}
// The first object, in the order of AllGameObjects, that `match` accepts; the scene is not copied.
template <typename Fn>
GameObject* FindGameObject(bool includeInactive, Fn&& match) {
  using F = std::remove_reference_t<Fn>;
  return detail::VisitGameObjects(
      includeInactive, [](GameObject& go, void* context) -> bool { return (*static_cast<F*>(context))(go); },
      const_cast<void*>(static_cast<const void*>(&match)));
}

namespace detail {
template <typename T>
T* AsFound(Component* c, bool includeInactive) {
  auto* t = dynamic_cast<T*>(c);
  if (!t || c->IsDestroyed()) return nullptr;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if (!includeInactive && !t->enabled()) return nullptr;
  }
  return t;
}
}  // namespace detail

template <typename T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  FindGameObject(includeInactive, [&](GameObject& go) {
    for (auto& c : go.components())
      if ((found = detail::AsFound<T>(c.get(), includeInactive))) return true;
    return false;
  });
  return Ref<T>(found);
}
template <typename T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
  std::vector<Ref<T>> out;
  FindGameObject(includeInactive, [&](GameObject& go) {
    for (auto& c : go.components())
      if (T* t = detail::AsFound<T>(c.get(), includeInactive)) out.emplace_back(t);
    return false;
  });
  return out;
}

}  // namespace engine
