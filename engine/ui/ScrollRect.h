// A scroll view: dragging moves the content inside the viewport, with elastic or clamped edges and inertia.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  using ScrollRectEvent = UIEvent<Vector2>;

  Ref<RectTransform> content;
  // The visible area; null means the scroll view's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  ScrollRectEvent onValueChanged;
  ENGINE_SERIALIZE(ScrollRect, content, viewport, horizontal, vertical, movementType, inertia);

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }

  // 0 shows the content's left (bottom) end, 1 its right (top) end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);

  RectTransform* viewRect() const;

  // How many times any scroll view has worked out its content's bounds (the parent chains' matrices and an
  // inverse): what a frame costs them, for tests.
  static uint64_t boundsWorkedOut();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
  };
  // What the bounds are worked out from, but for the matrices, which the newest placement stamp up both
  // parent chains stands for.
  struct Source {
    const RectTransform* view = nullptr;
    const RectTransform* content = nullptr;
    uint64_t placed = 0;
    Rect viewRect, contentRect;
    Vector2 anchored;
    MovementType movementType = MovementType::Elastic;
    bool horizontal = false, vertical = false;
    bool operator==(const Source&) const = default;
  };
  Source ReadSource() const;
  void UpdateBounds();
  Bounds ContentBoundsInView() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedAxis(float value, int axis);
  float NormalizedAxis(int axis) const;
  void UpdatePrevData();
  bool IsActiveForDrag(const PointerEventData& eventData) const;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Bounds viewBounds_;
  Bounds contentBounds_;
  Bounds prevViewBounds_;
  Bounds prevContentBounds_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
  // At rest after the last frame, with its bounds worked out from `restSource_`: while that holds and nothing
  // set it moving, a frame would change nothing.
  bool atRest_ = false;
  Source restSource_;
};

}  // namespace engine
