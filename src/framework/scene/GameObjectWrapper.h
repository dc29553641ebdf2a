// Guarded wrappers of scene objects: placement with a world-or-local switch, child items and buttons by path, owned nodes.
#pragma once
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/core/Manager.h"

namespace Framework::Wrapper {

// World or Self (local, relative to the parent).
using RelativeTo = engine::Space;

// Wraps one engine scene object and gives the rest of the game placement, hierarchy, activity and
// layer calls on it. The wrapped reference in the base class is the state its subclasses share:
// the UI wrapper starts its lookups there, and the node type is a wrapper over an object it owns.
// Lookups run in two steps, first from a key to an object, then from the object to a component,
// and each step takes the null of the one before. Placement calls take a space argument that in
// most cases defaults to world.
class GameObjectWrapper {
 public:
  explicit GameObjectWrapper(engine::GameObject* go);
  // Delegates to the raw pointer constructor, so both ways of wrapping an object share one path.
  explicit GameObjectWrapper(const engine::Ref<engine::GameObject>& go) : GameObjectWrapper(go.get()) {}
  virtual ~GameObjectWrapper() = default;

  std::string Name() const;
  void SetName(const std::string& name);
  engine::Transform* Transform() const;
  engine::GameObject* GameObject() const { return _gameObject.get(); }

  int32_t GetInstanceID() const;
  std::string GetNameMark() const;
  bool GetActive() const;
  bool IsActive() const { return GetActive(); }
  void SetActive(bool active);

  // Virtual, but the default argument is not: a call through a base reference uses World from this
  // declaration, whatever default an override states.
  virtual engine::Vector3 GetPosition(RelativeTo relativeTo = RelativeTo::World) const;
  void SetPosition(const engine::Vector3& position, RelativeTo relativeTo = RelativeTo::World);
  engine::Quaternion GetRotation(RelativeTo relativeTo = RelativeTo::World) const;
  void SetRotation(const engine::Quaternion& rotation, RelativeTo relativeTo = RelativeTo::World);
  void SetRotation(const engine::Vector3& dir, const engine::Vector3& up);
  void SetRotationH(const engine::Vector3& dir);
  engine::Vector3 GetEulerAngles(RelativeTo relativeTo = RelativeTo::World) const;
  void SetEulerAngles(const engine::Vector3& eulerAngles, RelativeTo relativeTo = RelativeTo::World);
  engine::Vector3 GetRight() const;
  engine::Vector3 GetForward() const;
  engine::Vector3 GetUp() const;
  float GetAngleH() const;
  void SetAngleH(float angle);
  engine::Vector3 GetScale(RelativeTo relativeTo = RelativeTo::World) const;
  void SetScale(float scale);
  // Unlike the other placement setters this one has no default space, so a caller must name World
  // or Self; only the single-float overload goes without.
  void SetScale(const engine::Vector3& scale, RelativeTo relativeTo);
  engine::Matrix4x4 GetLocalToWorldMatrix() const;
  engine::Matrix4x4 GetWorldToLocalMatrix() const;

  engine::Transform* GetParent() const;
  // A bare nullptr is ambiguous between the two overloads; a caller with no parent to give must
  // pass a typed null pointer.
  void SetParent(const GameObjectWrapper* parent, bool worldPositionStays);
  void SetParent(engine::Transform* parent, bool worldPositionStays);
  int32_t GetChildCount() const;
  // Leaving out the placement passes zero, identity and one, not the child's present values.
  void AttachChild(engine::Transform* child, const engine::Vector3& position = engine::Vector3::zero(),
                   const engine::Quaternion& rotation = engine::Quaternion::identity(),
                   const engine::Vector3& scale = engine::Vector3::one());
  void AttachChild(GameObjectWrapper* child, const engine::Vector3& position = engine::Vector3::zero(),
                   const engine::Quaternion& rotation = engine::Quaternion::identity(),
                   const engine::Vector3& scale = engine::Vector3::one());
  void DetachChild(engine::Transform* child);
  void DetachChild(GameObjectWrapper* child);

  virtual void SetLayer(int32_t layer);
  int32_t GetLayer() const;

  // Callers use these on live objects only.
  engine::Vector3 TransformPoint(const engine::Vector3& position) const;
  engine::Vector3 TransformVector(const engine::Vector3& position) const;
  engine::Vector3 InverseTransformPoint(const engine::Vector3& position) const;
  engine::Vector3 InverseTransformVector(const engine::Vector3& position) const;

 protected:
  // Protected because subclasses pass it straight to their own lookups, as the component templates
  // of UIGameObjectWrapper do.
  engine::Ref<engine::GameObject> _gameObject;

 private:
  engine::Transform* LiveTransform() const;
};

// Finds child objects and their components below the wrapped object. The names come in pairs: the
// TryGetItem templates return null quietly, while the GetItem templates also log when a live
// object lacks the component.
class UIGameObjectWrapper : public GameObjectWrapper {
 public:
  using GameObjectWrapper::GameObjectWrapper;

  // Null key: none; empty key: the own object; otherwise the path below the own object.
  engine::GameObject* TryGetItem(const char* key) const;
  // A std::string always yields a non-null pointer, so this overload can reach the empty-key and
  // path cases but not the null-key one.
  engine::GameObject* TryGetItem(const std::string& key) const { return TryGetItem(key.c_str()); }
  engine::GameObject* GetItem(const char* key) const;
  engine::GameObject* GetItem(const std::string& key) const { return GetItem(key.c_str()); }

  template <typename T>
  T* TryGetItem() const { return TryGetItem<T>(_gameObject.get()); }
  template <typename T>
  T* TryGetItem(const std::string& key) const { return TryGetItem<T>(TryGetItem(key)); }
  // The other two TryGetItem templates end here. A null object passes through as null, so a failed
  // path lookup needs no check in between.
  template <typename T>
  T* TryGetItem(engine::GameObject* go) const {
    return go ? go->GetComponent<T>().get() : nullptr;
  }
  template <typename T>
  T* GetItem() const { return GetItem<T>(_gameObject.get()); }
  template <typename T>
  T* GetItem(const std::string& key) const { return GetItem<T>(GetItem(key)); }
  template <typename T>
  T* GetItem(engine::GameObject* go) const {
    // A held pointer can be non-null while its object is already destroyed, so both are tested
    // before the component is asked for. This exit writes no log line of its own.
    if (!go || go->IsDestroyed()) return nullptr;
    if (T* found = go->GetComponent<T>().get()) return found;
    // The type name is taken here, where T is known, so the logging method itself need not be a
    // template.
    LogMissingComponent(go, detail::TypeFullName(typeid(T)));
    return nullptr;
  }

  // Replaces every click listener of the button with `action`.
  engine::Button* BindButton(const std::string& key, std::function<void()> action);
  engine::Button* BindButton(std::function<void()> action);

 private:
  void LogMissingComponent(engine::GameObject* go, const std::string& typeName) const;
};

// Owns a fresh empty object under the factory's default root and destroys it when disposed.
class Node final : public GameObjectWrapper {
 public:
  Node();
  // Does not call Dispose, so the owner must do that to have the object destroyed.
  ~Node() override = default;
  static Node& Root();
  void Dispose() { Dispose(true); }
  virtual void Dispose(bool disposing);
};

}  // namespace Framework::Wrapper
