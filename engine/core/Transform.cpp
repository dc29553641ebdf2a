// Transform placement maths and hierarchy changes.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlacementGeneration.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Transform);

namespace {
// Shared by all transforms and only ever counted up, so a later change has a larger stamp wherever
// it happens.
uint64_t placementGeneration = 0;
}  // namespace

uint64_t PlacementGeneration() { return placementGeneration; }

Transform::~Transform() = default;

// The stamp is renewed before the hook, so an override already sees the new one. Descendants are
// not stamped although their world placement moves too, which is why a cache has to check the
// parents as well.
void Transform::MarkChanged() {
  hasChanged = true;
  placementStamp_ = ++placementGeneration;
  OnTransformChanged();
}

// Puts this transform in the exact slot of the previous one, so no sibling changes its index.
// Squeezing comes first: the child list moves over without null entries, and the hole count does
// not have to move with it.
void Transform::TakeOver(Transform& previous) {
  previous.SqueezeChildren();
  parent_ = previous.parent_;
  // Looked up while the previous transform is still in the list, since SlotInParent searches for
  // its pointer.
  if (parent_) siblingSlot_ = previous.SlotInParent();
  children_ = std::move(previous.children_);
  previous.children_.clear();
  localPosition_ = previous.localPosition_;
  localRotation_ = previous.localRotation_;
  localScale_ = previous.localScale_;
  if (parent_) parent_->children_[siblingSlot_] = this;
  for (Transform* child : children_) child->parent_ = this;
  MarkChanged();
}

void Transform::SqueezeChildren() const {
  if (childHoles_ == 0) return;
  SqueezeSlots(children_, &Transform::siblingSlot_);
  childHoles_ = 0;
}

// Needs a parent. The slot returned counts holes, so callers that want a sibling index squeeze the
// parent first. With a hint of 5 and a true slot of 3, the match comes at d = 2, and the hint is
// corrected for next time.
size_t Transform::SlotInParent() const {
  const auto& siblings = parent_->children_;
  const size_t n = siblings.size();
  const size_t hint = std::min(siblingSlot_, n - 1);  // n > 0: this is among them
  // Erases and inserts before it shift it by as many places: look outward from the hint and from
  // the front at once, so the search costs the smaller of the shift and the position.
  for (size_t d = 0; d < n; ++d) {
    // The hint >= d test comes first because the subtraction is unsigned and would wrap below
    // zero.
    if (hint >= d && siblings[hint - d] == this) return siblingSlot_ = hint - d;
    if (hint + d < n && siblings[hint + d] == this) return siblingSlot_ = hint + d;
    if (siblings[d] == this) return siblingSlot_ = d;
  }
  return siblingSlot_;  // not reached: a child is always in its parent's list
}

// Returns the live list, not a copy. Reparenting or destroying a child changes it, so copy it
// before a loop that may do either.
const std::vector<Transform*>& Transform::children() const {
  SqueezeChildren();
  return children_;
}

Transform* Transform::GetChild(int32_t index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError("Transform child out of bounds");
    return nullptr;
  }
  return children()[static_cast<size_t>(index)];
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int32_t Transform::GetSiblingIndex() const {
  if (!parent_) {
    SceneData* s = World::Get().FindScene(gameObject()->scene().handle);
    // IndexOf gives -1 for an object not in the root list; that is reported as 0, as is an unknown
    // scene.
    return s ? std::max(0, s->roots.IndexOf(gameObject())) : 0;
  }
  parent_->SqueezeChildren();
  return static_cast<int32_t>(SlotInParent());
}

// The index is the final position, counted with this transform already taken out: moving A in A,
// B, C to 1 gives B, A, C. Out-of-range values go to the nearest end; for roots, RootList::Insert
// applies the upper limit.
void Transform::SetSiblingIndex(int32_t index) {
  if (!parent_) {
    SceneData* s = World::Get().FindScene(gameObject()->scene().handle);
    if (!s) return;
    s->roots.Remove(gameObject());
    s->roots.Insert(static_cast<size_t>(std::max(0, index)), gameObject());
    return;
  }
  parent_->SqueezeChildren();
  auto& siblings = parent_->children_;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(SlotInParent()));
  siblingSlot_ = static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(siblingSlot_), this);
  // Only the parent's child order changed, not this placement, so the parent gets the mark and its
  // hook runs.
  parent_->MarkChanged();
}

// Any index past the end is clamped to the last place, for children and roots alike.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Only unlinks from the parent: root lists, active flags and the change mark are left to the
// caller. Later siblings keep stale slots, which SlotInParent corrects when it is next asked.
bool Transform::DetachFromParent(bool leaveHole) {
  if (!parent_) return false;
  auto& siblings = parent_->children_;
  const size_t slot = SlotInParent();
  bool firstHole = false;
  if (leaveHole) {
    siblings[slot] = nullptr;
    // The old count is tested, so a parent with several holes is reported once and
    // World::ProcessDestroys need not list it for each child.
    firstHole = parent_->childHoles_++ == 0;
  } else {
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(slot));
  }
  parent_ = nullptr;
  return firstHole;
}

// The order matters: read the old world state, relink, update active flags and scene, restore the
// placement, and only then report a change of activity.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf is true for itself too, so this one test refuses both cases. A cycle would make
  // every walk up the parents endless.
  if (newParent && newParent->IsChildOf(this)) {
    Debug::LogError("Cannot set a transform's parent to itself or one of its children");
    return;
  }
  // The world placement matters only when it is kept.
  Vector3 worldPos;
  Quaternion worldRot;
  Matrix4x4 worldMatrix;
  if (worldPositionStays) {
    // Must be read before detaching, because these walk up through the old parent.
    worldPos = position();
    worldRot = rotation();
    worldMatrix = localToWorldMatrix();
  }
  Transform* oldParent = parent_;
  bool wasActive = gameObject()->activeInHierarchy();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) {
    siblingSlot_ = newParent->children_.size();
    newParent->children_.push_back(this);
  }
  // Settles the flags of the whole subtree first; the handler below then moves the object between
  // root lists and into the new parent's scene.
  World::UpdateActiveInHierarchy(*gameObject());
  World::Get().OnParentChanged(*gameObject(), oldParent, newParent);
  if (worldPositionStays) {
    Quaternion parentRot = newParent ? newParent->rotation() : Quaternion::identity();
    // Rotation goes first because the scale below is measured along the new local axes. The
    // position is the old world point in the parent's space: world x 14 under an unrotated parent
    // at x 10 with scale 2 becomes local x 2.
    localRotation_ = Quaternion::Inverse(parentRot) * worldRot;
    localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
    // Scale that keeps the world matrix as close as a rotation-scale pair can.
    Matrix4x4 local = newParent ? newParent->worldToLocalMatrix() * worldMatrix : worldMatrix;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    float s[3];
    // Projects each transformed axis on its rotated direction, which drops shear but keeps the
    // sign. A world scale of 2 under a parent scaled by 4 gives 0.5.
    for (int i = 0; i < 3; ++i) s[i] = Vector3::Dot(localRotation_ * axes[i], local.MultiplyVector(axes[i]));
    localScale_ = Vector3(s[0], s[1], s[2]);
  }
  bool nowActive = gameObject()->activeInHierarchy();
  if (wasActive != nowActive) World::Get().OnHierarchyActiveChanged(*gameObject(), nowActive);
  MarkChanged();
}

// Siblings may share a name, so a failed branch does not end the search: for "a/b", a second child
// "a" is tried when the first has no "b".
Transform* Transform::Find(std::string_view path) const {
  // Also ends the recursion for a trailing slash: "a/" finds the same child as "a".
  if (path.empty()) return const_cast<Transform*>(this);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Transform* child : children()) {
    if (child->gameObject()->name != first) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(rest)) return found;
  }
  return nullptr;
}

void Transform::DetachChildren() {
  // A copy, since each SetParent below erases from children_ while the loop runs.
  auto copy = children();
  for (Transform* child : copy) child->SetParent(nullptr, true);
}

void Transform::SetLocalPosition(const Vector3& v) {
  localPosition_ = v;
  MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Kept at unit length so that rounding does not build up over repeated Rotate calls.
  localRotation_ = q.normalized();
  MarkChanged();
}
Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }
void Transform::SetLocalScale(const Vector3& v) {
  localScale_ = v;
  MarkChanged();
}

// Nothing is cached: each call multiplies matrices up to the root. Own rotation and scale play no
// part, as localPosition_ is in the parent's space.
Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& v) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(v) : v);
}
Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
// Each call marks a change, so OnTransformChanged runs twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

// Exact while the parents cause no shear: scale 3 under scale 2 gives 6. A rotated child under an
// uneven scale gets only the part along its own axes.
Vector3 Transform::lossyScale() const {
  Matrix4x4 m = localToWorldMatrix();
  Quaternion r = rotation();
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  float s[3];
  for (int i = 0; i < 3; ++i) s[i] = Vector3::Dot(r * axes[i], m.MultiplyVector(axes[i]));
  return Vector3(s[0], s[1], s[2]);
}

Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }
Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  // The parent stands on the left, so a point goes through the local placement first and the
  // root's last.
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}
Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
// Directions ignore scale and keep their length; TransformVector applies scale, and neither
// applies position.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

// In Self space the offset follows this transform's axes but is still measured in world units,
// since TransformDirection leaves scale out.
void Transform::Translate(const Vector3& t, Space relativeTo) {
  if (relativeTo == Space::World)
    SetPosition(position() + t);
  else
    SetPosition(position() + TransformDirection(t));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Turns the offset from the pivot, so the distance to it stays the same; the rotation after it
  // makes the object turn along with its orbit.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 dir = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays and no change
  // is marked.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
