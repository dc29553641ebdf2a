// Transform and rectangle helpers.
#include "framework/scene/TransformExtension.h"

#include "engine/core/GameObject.h"

namespace Framework {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Re-parents and resets transforms, counts active children, and places interface rectangles by
// anchor, margin or size. Margins can be applied in two ways: SetMargin computes a local position
// from the sizes of the rectangle and its parent and leaves the anchors alone, while
// SetAnchorWithMarginAndSize hands an inset and a size to the engine for each parent edge
// involved. ChangeParent and Reset accept a null transform; the rectangle helpers need a valid
// one.
void TransformExtension::ChangeParent(engine::Transform* _this, engine::Transform* parent, bool resetMat) {
  if (!_this) return;
  _this->SetParent(parent, true);
  // The reset has to follow SetParent, which rewrites the local values to keep the world placement
  // and would undo an earlier reset.
  if (resetMat) {
    _this->SetLocalScale(Vector3::one());
    _this->SetLocalEulerAngles(Vector3::zero());
    _this->SetLocalPosition(Vector3::zero());
  }
}

void TransformExtension::Reset(engine::Transform* _this) {
  if (!_this) return;
  _this->SetLocalScale(Vector3::one());
  _this->SetLocalRotation(engine::Quaternion::identity());
  _this->SetLocalPosition(Vector3::zero());
}

int32_t TransformExtension::GetActiveChildCount(engine::Transform* _this) {
  // The whole count: an 8-bit counter would wrap at 255 and 256 children.
  int32_t count = 0;
  for (engine::Transform* child : _this->children())
    if (child->gameObject()->activeSelf()) ++count;
  return count;
}

namespace {
// Points are fractions of the parent's rectangle, from (0, 0) at the bottom left to (1, 1) at the
// top right. A value outside the enum returns false and leaves the point untouched.
bool AnchorPoint(AnchorType type, Vector2& point) {
  switch (type) {
    case AnchorType::BOTTOM: point = {0.5f, 0.0f}; return true;
    case AnchorType::RIGHT_TOP: point = {1.0f, 1.0f}; return true;
    case AnchorType::LEFT: point = {0.0f, 0.5f}; return true;
    case AnchorType::LEFT_TOP: point = {0.0f, 1.0f}; return true;
    case AnchorType::MIDDLE: point = {0.5f, 0.5f}; return true;
    case AnchorType::RIGHT_BOTTOM: point = {1.0f, 0.0f}; return true;
    case AnchorType::RIGHT: point = {1.0f, 0.5f}; return true;
    case AnchorType::LEFT_BOTTOM: point = {0.0f, 0.0f}; return true;
    case AnchorType::TOP: point = {0.5f, 1.0f}; return true;
  }
  return false;
}
}  // namespace

void RectTransformExtension::CopyPositionFrom(RectTransform* to, RectTransform* from) {
  // Pivot and anchors go first, because the offsets, size delta and anchored position that follow
  // are measured against them.
  to->SetPivot(from->pivot());
  to->SetAnchorMax(from->anchorMax());
  to->SetAnchorMin(from->anchorMin());
  to->SetOffsetMax(from->offsetMax());
  to->SetOffsetMin(from->offsetMin());
  to->SetSizeDelta(from->sizeDelta());
  to->SetAnchoredPosition(from->anchoredPosition());
  to->SetAnchoredPosition3D(from->anchoredPosition3D());
}

void RectTransformExtension::SetRectTransformAnchor(RectTransform* rect, AnchorType anchorType) {
  Vector2 point;
  if (!AnchorPoint(anchorType, point)) return;
  // With both anchors on one point the rectangle has a size of its own instead of stretching with
  // the parent.
  rect->SetAnchorMin(point);
  rect->SetAnchorMax(point);
}

void RectTransformExtension::MoveOrigin(RectTransform* rectT) {
  SetRectTransformAnchor(rectT, AnchorType::MIDDLE);
  rectT->SetLocalPosition(Vector3::zero());
  rectT->SetLocalScale(Vector3(1.0f, 1.0f, 0.0f));
  rectT->SetPivot({0.5f, 0.5f});
}

void RectTransformExtension::SetFullRect(RectTransform* t) {
  t->SetAnchorMin({0.0f, 0.0f});
  t->SetAnchorMax({1.0f, 1.0f});
  t->SetAnchoredPosition({0.0f, 0.0f});
  // The size delta is added to the distance between the anchors, so zero with anchors in opposite
  // corners means exactly the parent's size: 800 by 600 in a parent of 800 by 600.
  t->SetSizeDelta({0.0f, 0.0f});
  t->SetPivot({0.5f, 0.5f});
  // The anchored position covers only x and y, so z is cleared separately; the helper reads x and
  // y back and must run after they are placed.
  SetLocalPositionZ(t, 0.0f);
  t->SetLocalScale(Vector3::one());
}

void RectTransformExtension::SetLocalPositionZ(engine::Transform* trans, float z) {
  Vector3 p = trans->localPosition();
  trans->SetLocalPosition({p.x, p.y, z});
}

void RectTransformExtension::SetMargin(RectTransform* trans, AnchorType type, Vector2 margin) {
  auto* parent = dynamic_cast<RectTransform*>(trans->parent());
  // Without a parent there is no edge to measure from, so nothing moves. A parent that is not a
  // RectTransform passes this test and is measured as a default Rect.
  if (!trans->parent()) return;
  engine::Rect own = trans->rect();
  engine::Rect par = parent ? parent->rect() : engine::Rect();
  float w = own.width, h = own.height, W = par.width, H = par.height;
  float x = 0.0f, y = 0.0f;
  switch (type) {
    case AnchorType::LEFT: case AnchorType::LEFT_TOP: case AnchorType::LEFT_BOTTOM:
      // Positions are centre to centre. A 100 by 50 rectangle at LEFT_TOP of an 800 by 600 parent
      // with margin (10, 20) gets x = 10 - 350 = -340 and y = 275 - 20 = 255, so its left edge
      // lies at -390, 10 inside the parent's -400.
      x = margin.x + (w - W) / 2.0f;
      break;
    case AnchorType::RIGHT_TOP: case AnchorType::RIGHT_BOTTOM: case AnchorType::RIGHT:
      x = (W - w) / 2.0f - margin.x;
      break;
    // TOP, BOTTOM and MIDDLE stay centred in x and ignore margin.x; the second switch treats y the
    // same way for LEFT, RIGHT and MIDDLE.
    default:
      break;
  }
  switch (type) {
    case AnchorType::RIGHT_TOP: case AnchorType::LEFT_TOP: case AnchorType::TOP:
      y = (H - h) / 2.0f - margin.y;
      break;
    case AnchorType::BOTTOM: case AnchorType::RIGHT_BOTTOM: case AnchorType::LEFT_BOTTOM:
      y = margin.y + (h - H) / 2.0f;
      break;
    default:
      break;
  }
  trans->SetLocalPosition({x, y, 0.0f});
}

void RectTransformExtension::SetAnchorWithMarginAndSize(RectTransform* rect, AnchorType type, Vector2 margin,
                                                        Vector2 size) {
  using Edge = RectTransform::Edge;
  // A corner takes two calls, one per axis. A plain side takes one, so the other axis keeps its
  // placement and that half of margin and size is ignored; MIDDLE has no edge and changes nothing.
  switch (type) {
    case AnchorType::RIGHT_TOP:
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, margin.y, size.y);
      rect->SetInsetAndSizeFromParentEdge(Edge::Right, margin.x, size.x);
      break;
    case AnchorType::RIGHT: rect->SetInsetAndSizeFromParentEdge(Edge::Right, margin.x, size.x); break;
    case AnchorType::LEFT: rect->SetInsetAndSizeFromParentEdge(Edge::Left, margin.x, size.x); break;
    case AnchorType::LEFT_TOP:
      rect->SetInsetAndSizeFromParentEdge(Edge::Left, margin.x, size.x);
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, margin.y, size.y);
      break;
    case AnchorType::TOP: rect->SetInsetAndSizeFromParentEdge(Edge::Top, margin.y, size.y); break;
    case AnchorType::RIGHT_BOTTOM:
      rect->SetInsetAndSizeFromParentEdge(Edge::Right, margin.x, size.x);
      rect->SetInsetAndSizeFromParentEdge(Edge::Bottom, margin.y, size.y);
      break;
    case AnchorType::BOTTOM: rect->SetInsetAndSizeFromParentEdge(Edge::Bottom, margin.y, size.y); break;
    case AnchorType::LEFT_BOTTOM:
      rect->SetInsetAndSizeFromParentEdge(Edge::Left, margin.x, size.x);
      rect->SetInsetAndSizeFromParentEdge(Edge::Bottom, margin.y, size.y);
      break;
    default:
      break;
  }
}

void RectTransformExtension::SetAnchorWithMargin(RectTransform* rectT, AnchorType type, Vector2 margin) {
  // The size is read before any anchor changes and passed on as the fixed size, so the rectangle
  // keeps its present extent on each axis that is placed.
  engine::Rect r = rectT->rect();
  SetAnchorWithMarginAndSize(rectT, type, margin, {r.width, r.height});
}

void RectTransformExtension::ReSetSize(RectTransform* trans, Vector2 size) {
  // Going through the axis call gives the requested size whatever the anchors are; a size delta
  // would mean this only with the anchors together.
  trans->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  trans->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

}  // namespace Framework
