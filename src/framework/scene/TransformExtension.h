// Transform and rectangle helpers: re-parent with a reset, active child count, anchoring to a parent edge or corner.
#pragma once
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Framework {

enum class AnchorType : int32_t {
  BOTTOM = 1,
  RIGHT_TOP = 2,
  LEFT = 3,
  LEFT_TOP = 4,
  MIDDLE = 5,
  RIGHT_BOTTOM = 6,
  RIGHT = 7,
  LEFT_BOTTOM = 8,
  TOP = 9,
};

class TransformExtension {
 public:
  // Keeps the world placement; with resetMat then scale one, Euler zero, position zero.
  static void ChangeParent(engine::Transform* _this, engine::Transform* parent, bool resetMat);
  static void Reset(engine::Transform* _this);
  // Direct children whose own active flag is set.
  static int32_t GetActiveChildCount(engine::Transform* _this);
};

class RectTransformExtension {
 public:
  static void CopyPositionFrom(engine::RectTransform* to, engine::RectTransform* from);
  static void SetRectTransformAnchor(engine::RectTransform* rect, AnchorType anchorType);
  // Note the z scale of 0.
  static void MoveOrigin(engine::RectTransform* rectT);
  static void SetFullRect(engine::RectTransform* t);
  static void SetLocalPositionZ(engine::Transform* trans, float z);
  // Assumes middle anchors and pivots for both rectangles.
  static void SetMargin(engine::RectTransform* trans, AnchorType type, engine::Vector2 margin);
  static void SetAnchorWithMarginAndSize(engine::RectTransform* rect, AnchorType type, engine::Vector2 margin,
                                         engine::Vector2 size);
  static void SetAnchorWithMargin(engine::RectTransform* rectT, AnchorType type, engine::Vector2 margin);
  static void ReSetSize(engine::RectTransform* trans, engine::Vector2 size);
};

}  // namespace Framework
