// Scroll view dragging, elastic and clamped edges, inertia and normalised positions.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Moves a content rectangle inside a view rectangle by drag, wheel, leftover velocity or
// normalised position. Both rectangles are kept as bounds in the view's local space, and
// UpdateBounds has to run before CalculateOffset or the normalised maths reads them. Input
// handlers and setters move the content at once; LateUpdate then springs or coasts it, samples the
// drag velocity and raises onValueChanged when position or bounds differ from the last recorded
// ones. A frame that finds nothing to do remembers what it read, and later frames return early
// while that still matches.
ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {
uint64_t boundsCount = 0;

// Walks up to the root because moving a parent shifts the world corners without touching the
// rectangle itself. Null gives 0.
uint64_t NewestPlacement(const Transform* t) {
  uint64_t newest = 0;
  for (; t; t = t->parent()) newest = std::max(newest, t->placementStamp());
  return newest;
}

// Turns an overshoot into the smaller distance the content is allowed to stray, with the same
// sign. It grows ever more slowly and stays below viewSize: for an overshoot of 100 in a view of
// 200, 100 * 0.55 / 200 is 0.275, and (1 - 1 / 1.275) * 200 gives about 43.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize == 0.0f) return 0.0f;
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

uint64_t ScrollRect::boundsWorkedOut() { return boundsCount; }

void ScrollRect::OnEnable() {
  // Without a previous frame, the first LateUpdate records position and bounds but raises no
  // event.
  hasPrev_ = false;
  atRest_ = false;
}
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero();
}

// Boxes the four transformed corners, so scaled or rotated content still yields an axis-aligned
// rectangle. The infinities make the first corner set both ends.
ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
  Bounds b;
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view || !c) return b;
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Matrix4x4 toView = view->worldToLocalMatrix();
  b.min = Vector2(Mathf::Infinity, Mathf::Infinity);
  b.max = Vector2(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
  for (auto& corner : corners) {
    Vector3 p = toView.MultiplyPoint3x4(corner);
    b.min = Vector2(Mathf::Min(b.min.x, p.x), Mathf::Min(b.min.y, p.y));
    b.max = Vector2(Mathf::Max(b.max.x, p.x), Mathf::Max(b.max.y, p.y));
  }
  return b;
}

ScrollRect::Source ScrollRect::ReadSource() const {
  Source s;
  s.view = viewRect();
  s.content = content.get();
  s.movementType = movementType;
  s.horizontal = horizontal;
  s.vertical = vertical;
  // With either rectangle missing, the remaining fields keep their defaults and still compare
  // equal from frame to frame.
  if (!s.view || !s.content) return s;
  s.placed = std::max(NewestPlacement(s.view), NewestPlacement(s.content));
  s.viewRect = s.view->rect();
  s.contentRect = s.content->rect();
  s.anchored = s.content->anchoredPosition();
  return s;
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  if (!view) return;
  ++boundsCount;
  Rect vr = view->rect();
  viewBounds_.min = vr.min();
  viewBounds_.max = vr.max();
  if (!content) {
    contentBounds_ = Bounds{};
    return;
  }
  contentBounds_ = ContentBoundsInView();
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vector2 size = contentBounds_.size();
  Vector2 center = contentBounds_.center();
  Vector2 pivot = content->pivot();
  Vector2 excess = viewBounds_.size() - size;
  // The padding goes to the side away from the pivot. With a view of 200, content spanning 0 to
  // 100 and pivot 0, the excess is 100, the centre moves from 50 to 100 and the bounds become 0 to
  // 200, so the left edge stays put.
  if (excess.x > 0.0f) {
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.size().x;
  }
  if (excess.y > 0.0f) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.size().y;
  }
  contentBounds_.min = center - size * 0.5f;
  contentBounds_.max = center + size * 0.5f;
}

// Returns the correction that closes a gap between content and view edge after the content moves
// by delta; zero when there is none. With the view at 0 to 200 and content at 0 to 500, a delta of
// 30 leaves a gap of 30 on the left, so offset.x is -30. The 0.001 margin keeps rounding noise
// from counting as a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 mn = contentBounds_.min, mx = contentBounds_.max;
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    float maxOffset = viewBounds_.max.x - mx.x;
    float minOffset = viewBounds_.min.x - mn.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    float maxOffset = viewBounds_.max.y - mx.y;
    float minOffset = viewBounds_.min.y - mn.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 current = c->anchoredPosition();
  // A disabled axis keeps its current coordinate, whatever the caller worked out for it.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position.x != current.x || position.y != current.y) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

bool ScrollRect::IsActiveForDrag(const PointerEventData& eventData) const {
  return eventData.button == PointerButton::Left && isActiveAndEnabled() && content;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // Stops coasting content before a drag has begun.
  velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!IsActiveForDrag(eventData)) return;
  UpdateBounds();
  pointerStartLocal_ = Vector2::zero();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                           eventData.pressEventCamera(), pointerStartLocal_);
  // Together with the pointer's start this anchors the whole drag: OnDrag works from these two
  // points, not from the previous event, so corrections at an edge do not add up.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !IsActiveForDrag(eventData)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                eventData.pressEventCamera(), local))
    return;
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds describe the content where it is now, so the delta is measured from the current
  // position, not from the start of the drag.
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  // Adding the offset put the content exactly on the edge; this lets it out again by the damped
  // amount. In a view of 200, dragging 100 too far gives an offset of -100 and ends about 43 past
  // the edge.
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1.0f;  // wheel down shows what is below
  if (vertical && !horizontal) {
    // With one axis enabled, the stronger wheel component drives it, so a sideways wheel also
    // scrolls a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is held at the edge here; Elastic may overshoot and is pulled back by LateUpdate.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  // Nothing it is worked out from has changed since a frame that left it at rest: this one would do nothing.
  const Source source = ReadSource();
  if (atRest_ && !dragging_ && velocity_ == Vector2::zero() && hasPrev_ && source == restSource_) return;
  atRest_ = false;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2::zero());
  // Taken before anything moves, so a frame that still springs or coasts does not count as rest.
  const bool resting = !dragging_ && offset == Vector2::zero() && velocity_ == Vector2::zero();
  if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero()) && dt > 0.0f) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // An axis past its edge is pulled back by the spring and skips the inertia branch.
      // SmoothDamp carries its speed from frame to frame through velocity_.
      if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = velocity_[axis];
        position[axis] = Mathf::SmoothDamp(c->anchoredPosition()[axis], c->anchoredPosition()[axis] + offset[axis],
                                           speed, elasticity, Mathf::Infinity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        velocity_[axis] = speed;
      } else if (inertia) {
        // The rate is what remains after one second, independent of frame length: at 0.135, a
        // speed of 1000 falls to 135. Speeds below 1 snap to zero, otherwise the decay would keep
        // the view from coming to rest.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    // Needs prevPosition_ from the last frame, so it must stay ahead of UpdatePrevData. The blend
    // smooths uneven pointer movement: with dt 0.02, velocity_ goes a fifth of the way to the new
    // value.
    Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
  }
  auto same = [](const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; };
  if (!hasPrev_ || !same(viewBounds_, prevViewBounds_) || !same(contentBounds_, prevContentBounds_) ||
      c->anchoredPosition() != prevPosition_) {
    bool first = !hasPrev_;
    // Recorded before the listeners run, so content moved by a listener shows up as a change in
    // the next frame.
    UpdatePrevData();
    if (!first) onValueChanged.Invoke(normalizedPosition());
  }
  // Unless a listener moved something since.
  if (resting && !dragging_ && velocity_ == Vector2::zero() && ReadSource() == source) {
    atRest_ = true;
    restSource_ = source;
  }
}

void ScrollRect::UpdatePrevData() {
  prevPosition_ = content ? content->anchoredPosition() : Vector2::zero();
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
}

float ScrollRect::NormalizedAxis(int axis) const {
  // The bounds may be stale between frames, so even this const read refreshes them.
  const_cast<ScrollRect*>(this)->UpdateBounds();
  float contentSize = contentBounds_.size()[axis];
  float viewSize = viewBounds_.size()[axis];
  // Nothing is hidden on this axis, so the division below would be by zero or meaningless; the
  // answer is just one end or the other.
  if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
    return viewBounds_.min[axis] > contentBounds_.min[axis] ? 1.0f : 0.0f;
  return (viewBounds_.min[axis] - contentBounds_.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  // The inverse of NormalizedAxis. With a view of 0 to 200 and content 500 long, 300 is hidden,
  // and a value of 0.25 puts the content's lower edge at -75. The value is not clamped here.
  float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  float contentMin = viewBounds_.min[axis] - value * hidden;
  Vector3 local = c->localPosition();
  float newLocal = local[axis] + contentMin - contentBounds_.min[axis];
  // Smaller moves are ignored and leave the velocity alone; a real move stops coasting on this
  // axis.
  if (std::fabs(local[axis] - newLocal) > 0.01f) {
    local[axis] = newLocal;
    c->SetLocalPosition(local);
    velocity_[axis] = 0.0f;
    UpdateBounds();
  }
}

Vector2 ScrollRect::normalizedPosition() const { return Vector2(NormalizedAxis(0), NormalizedAxis(1)); }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalizedAxis(value.x, 0);
  SetNormalizedAxis(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

}  // namespace engine
