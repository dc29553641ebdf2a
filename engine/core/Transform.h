// Position, rotation and scale of a game object, and its place in the hierarchy.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int32_t childCount() const { return static_cast<int32_t>(children_.size() - childHoles_); }
  Transform* GetChild(int32_t index) const;
  const std::vector<Transform*>& children() const;
  int32_t GetSiblingIndex() const;
  void SetSiblingIndex(int32_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  void DetachChildren();
  // Finds a descendant by "a/b/c", starting from the direct children; inactive ones included.
  Transform* Find(std::string_view path) const;

  // Local placement.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& v);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& euler);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& v);

  // World placement.
  Vector3 position() const;
  void SetPosition(const Vector3& v);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& euler);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  Vector3 lossyScale() const;

  Vector3 right() const;
  Vector3 up() const;
  Vector3 forward() const;

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

  bool hasChanged = true;
  // The placement generation (engine/core/PlacementGeneration.h) of its last own placement or parent
  // change: a cache of world placements compares it, up the parents, with when it was filled.
  uint64_t placementStamp() const { return placementStamp_; }

 protected:
  // Called after any local placement or parent change (layout caches listen here).
  virtual void OnTransformChanged() {}
  // Takes over hierarchy and placement from the transform this one replaces.
  void TakeOver(Transform& previous);

 private:
  void MarkChanged();
  // Leaves the parent's child list at once, or leaves a hole there that the next read squeezes out;
  // true when the hole is the parent's first.
  bool DetachFromParent(bool leaveHole = false);
  void SqueezeChildren() const;
  size_t SlotInParent() const;

  Transform* parent_ = nullptr;
  uint64_t placementStamp_ = 0;
  // In sibling order. The end-of-frame destroys leave holes (null) rather than erasing one child at
  // a time, so destroying many children of one parent stays linear; every read squeezes them first.
  mutable std::vector<Transform*> children_;
  mutable size_t childHoles_ = 0;
  // Where it last stood in the parent's children_: checked before use, since erasing an earlier
  // sibling shifts it and renumbering every later sibling would make each erase cost more.
  mutable size_t siblingSlot_ = 0;
  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  friend class GameObject;
  friend class World;
};

}  // namespace engine
