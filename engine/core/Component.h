// A component attached to a game object.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  // Kept beside the game object: a pass reaching each behaviour's transform does not read its object.
  Transform* transform() const { return transform_; }
  const std::string& GetName() const override;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <typename T>
  Ref<T> GetComponent() const;
  template <typename T>
  std::vector<Ref<T>> GetComponents() const;
  template <typename T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const;

  // The registered class name ("" for classes nobody registered).
  const std::string& GetTypeName() const;

 // The contact calls its class takes (engine/physics/ContactCallbacks.h), set when it is added.
  uint8_t contactCalls() const { return contactCalls_; }

 protected:
  Component() = default;

 private:
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // its game object's, followed when that is replaced
  uint8_t contactCalls_ = 0;
  friend class GameObject;
  friend class World;
};

}  // namespace engine
