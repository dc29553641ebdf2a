// A transform placed by a rectangle in its parent's rectangle: anchors, pivot, anchored position and size.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;

  // Reads bring pending layout up to date first.
  Vector2 anchorMin() const;
  Vector2 anchorMax() const;
  Vector2 pivot() const;
  Vector2 sizeDelta() const;
  Vector2 anchoredPosition() const;
  Vector3 anchoredPosition3D() const;
  // Lower-left corner relative to the lower-left anchor; upper-right corner relative to the upper-right one.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPosition3D(Vector3 v);
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  ENGINE_SERIALIZE(RectTransform, (anchorMin, SetAnchorMin), (anchorMax, SetAnchorMax), (pivot, SetPivot),
                   (sizeDelta, SetSizeDelta), (anchoredPosition, SetAnchoredPosition));

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;

  // Anchors to one parent edge at `inset` from it with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Keeps the anchors and makes the rectangle `size` wide or high.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void ForceUpdateRectTransforms();

  // The parent's rectangle (zero when the parent is not a rectangle).
  Rect parentRect() const;

 protected:
  void OnTransformChanged() override;

 private:
  friend class Canvas;
  // Recomputes the local x, y from the anchored position; with `children` also each child below.
  void Apply(bool children);
  Vector2 AnchorReference() const;
  // The rect with no pending layout flushed (layout code reads it while it runs).
  Rect RawRect() const;
  void RectChanged();

  Vector2 anchorMin_ = Vector2(0.5f, 0.5f);
  Vector2 anchorMax_ = Vector2(0.5f, 0.5f);
  Vector2 pivot_ = Vector2(0.5f, 0.5f);
  Vector2 sizeDelta_ = Vector2(100.0f, 100.0f);
  Vector2 anchored_ = Vector2(0.0f, 0.0f);
  Vector3 appliedLocal_;           // the local position this transform last set itself
  const Transform* lastParent_ = nullptr;
  bool applying_ = false;
};

}  // namespace engine
