// Rectangle layout maths: the local position follows from the anchors, pivot and anchored position.
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Keeps two descriptions of a placement in step: the anchors, pivot, size and anchored position on
// one side, the transform's local position on the other. Setters change the first and Apply
// derives the local position from it; OnTransformChanged goes the other way when something else
// moves the transform, and applying_ tells the two cases apart. Public getters flush pending
// layout before they read, while the internal maths goes through RawRect, which does not.
ENGINE_REGISTER_COMPONENT(RectTransform, Transform);

namespace {
float AnchorAt(float mn, float mx, float p) { return mn + (mx - mn) * p; }
}  // namespace

Rect RectTransform::parentRect() const {
  // The cast gives null both for a missing parent and for one that is a plain Transform.
  auto* p = dynamic_cast<const RectTransform*>(parent());
  return p ? p->RawRect() : Rect();
}

Rect RectTransform::RawRect() const {
  Rect pr = parentRect();
  // Anchors stretch with the parent and sizeDelta_ is added on top: a parent 800 wide with anchors
  // 0 to 1 and a delta of -20 gives 780. When both anchors coincide, sizeDelta_ is the size
  // itself.
  float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return Rect(-pivot_.x * w, -pivot_.y * h, w, h);
}

Rect RectTransform::rect() const {
  ui_detail::FlushLayout();
  return RawRect();
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = parentRect();
  // The point that anchored_ is measured from: the pivot's fraction of the way between the
  // anchors. With a parent rectangle from -400 to 400, anchors 0 and 1 and pivot 0.5, x is 0.
  return Vector2(pr.x + pr.width * AnchorAt(anchorMin_.x, anchorMax_.x, pivot_.x),
                 pr.y + pr.height * AnchorAt(anchorMin_.y, anchorMax_.y, pivot_.y));
}

Vector2 RectTransform::anchorMin() const {
  ui_detail::FlushLayout();
  return anchorMin_;
}
Vector2 RectTransform::anchorMax() const {
  ui_detail::FlushLayout();
  return anchorMax_;
}
Vector2 RectTransform::pivot() const {
  ui_detail::FlushLayout();
  return pivot_;
}
Vector2 RectTransform::sizeDelta() const {
  ui_detail::FlushLayout();
  return sizeDelta_;
}

Vector2 RectTransform::anchoredPosition() const {
  ui_detail::FlushLayout();
  return anchored_;
}

Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return Vector3(a.x, a.y, localPosition().z);
}

Vector2 RectTransform::offsetMin() const {
  ui_detail::FlushLayout();
  return anchored_ - sizeDelta_ * pivot_;
}

Vector2 RectTransform::offsetMax() const {
  ui_detail::FlushLayout();
  return anchored_ + sizeDelta_ * (Vector2::one() - pivot_);
}

void RectTransform::Apply(bool children) {
  Vector2 ref = AnchorReference();
  Vector3 lp = localPosition();
  lp.x = ref.x + anchored_.x;
  lp.y = ref.y + anchored_.y;
  // Recorded before the position is set, so OnTransformChanged can later tell a kept local
  // placement from a move made elsewhere.
  appliedLocal_ = lp;
  lastParent_ = parent();
  Vector3 current = localPosition();
  if (current.x != lp.x || current.y != lp.y) {
    // While this is set, OnTransformChanged returns before it would derive anchored_ back from the
    // new position.
    applying_ = true;
    SetLocalPosition(lp);
    applying_ = false;
  }
  if (!children) return;
  // The walk stops at a child that is no RectTransform; rectangles below one see a zero parent
  // rectangle, so they do not depend on this size.
  for (Transform* child : this->children())
    if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Apply(true);
}

void RectTransform::RectChanged() {
  Apply(true);
  ui_detail::MarkLayoutDirty();
}

void RectTransform::OnTransformChanged() {
  ui_detail::MarkLayoutDirty();
  if (applying_) return;
  bool parentChanged = parent() != lastParent_;
  Vector3 lp = localPosition();
  if (parentChanged && lp.x == appliedLocal_.x && lp.y == appliedLocal_.y) {
    // Re-parented keeping local placement: the anchored position stays and the rectangle follows.
    Apply(true);
    return;
  }
  // Moved from outside (or re-parented keeping the world position): the anchored position follows.
  lastParent_ = parent();
  // Apply in reverse: with the reference at 20 and the local x at 50, the anchored x becomes 30.
  Vector2 ref = AnchorReference();
  anchored_ = Vector2(lp.x - ref.x, lp.y - ref.y);
  appliedLocal_ = lp;
  // A new parent can change this rectangle's size, which the children's positions depend on; a
  // plain move cannot.
  if (parentChanged)
    for (Transform* child : children())
      if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Apply(true);
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  RectChanged();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  RectChanged();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  RectChanged();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  RectChanged();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchored_ = v;
  // Moving leaves the size and pivot alone, so the children keep their local positions and need no
  // pass.
  Apply(false);
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  anchored_ = Vector2(v.x, v.y);
  Vector3 lp = localPosition();
  // Apply leaves z as it finds it, so z has to be written here.
  if (lp.z != v.z) {
    lp.z = v.z;
    applying_ = true;
    SetLocalPosition(lp);
    applying_ = false;
  }
  Apply(false);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and
  // anchored 0, offsetMin is -50; setting -30 gives offset 20, size 80 and anchored 10, so
  // offsetMax stays 50.
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchored_ += offset * (Vector2::one() - pivot_);
  RectChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchored_ += offset * pivot_;
  RectChanged();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = rect();
  corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
  corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
  corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
  corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  GetLocalCorners(corners);
  Matrix4x4 m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // Measured to the pivot, and negative from the top or right edge: inset 10, size 100 and pivot
  // 0.5 on the right give -60, so the rectangle spans -110 to -10 from that edge.
  anchored_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  RectChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect pr = parentRect();
  float parentSize = i == 0 ? pr.width : pr.height;
  // Takes off what the anchors already contribute: for size 300 in a parent 800 wide with anchors
  // 0 to 1, the delta is -500.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  RectChanged();
}

void RectTransform::ForceUpdateRectTransforms() { Apply(true); }

}  // namespace engine
