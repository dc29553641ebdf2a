// Width and height of user-interface rectangles; a resize grows or shrinks around the pivot and keeps the anchors.
#pragma once
#include "engine/ui/RectTransform.h"

// Turns a wanted size into new corner offsets. SetWidth and SetHeight read the other dimension
// from the current rectangle and hand both to SetSize, the one method that writes.
class RectTransformExtensions {
 public:
  static float GetWidth(const engine::RectTransform& rect) { return rect.rect().width; }
  static float GetHeight(const engine::RectTransform& rect) { return rect.rect().height; }
  static void SetWidth(engine::RectTransform& rect, float width) { SetSize(rect, {width, GetHeight(rect)}); }
  static void SetHeight(engine::RectTransform& rect, float height) { SetSize(rect, {GetWidth(rect), height}); }
  static void SetSize(engine::RectTransform& rect, engine::Vector2 newSize) {
    const engine::Vector2 pivot = rect.pivot();
    const engine::Vector2 delta(newSize.x - GetWidth(rect), newSize.y - GetHeight(rect));
    const engine::Vector2 min = rect.offsetMin(), max = rect.offsetMax();
    // With pivot.x 0.25 and a width going from 100 to 140, delta.x is 40: the left offset moves by
    // -10, the right by +30.
    rect.SetOffsetMin({min.x - delta.x * pivot.x, min.y - delta.y * pivot.y});
    rect.SetOffsetMax({max.x + delta.x * (1 - pivot.x), max.y + delta.y * (1 - pivot.y)});
  }
};
