// Axis-aligned 2D rectangle (x, y is the minimum corner) with the engine's usual semantics.
#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {}; }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
  }

  // With a negative size xMin lies above xMax, as in the engine.
  constexpr float xMin() const { return x; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMin() const { return y; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  // Setting one edge keeps the opposite edge where it was.
  constexpr void SetXMin(float value) {
    float oldXMax = xMax();
    x = value;
    width = oldXMax - x;
  }
  constexpr void SetYMin(float value) {
    float oldYMax = yMax();
    y = value;
    height = oldYMax - y;
  }
  constexpr void SetXMax(float value) { width = value - x; }
  constexpr void SetYMax(float value) { height = value - y; }
  constexpr void SetMin(Vector2 value) {
    SetXMin(value.x);
    SetYMin(value.y);
  }
  constexpr void SetMax(Vector2 value) {
    SetXMax(value.x);
    SetYMax(value.y);
  }
  // Moves the rectangle; the size is kept.
  constexpr void SetPosition(Vector2 value) {
    x = value.x;
    y = value.y;
  }
  constexpr void SetCenter(Vector2 value) {
    x = value.x - width / 2.0f;
    y = value.y - height / 2.0f;
  }
  constexpr void SetSize(Vector2 value) {
    width = value.x;
    height = value.y;
  }

  // Min edges inclusive, max edges exclusive. With allowInverse, a negative size counts as flipped.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  constexpr bool Contains(Vector2 point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    bool inX = width < 0.0f ? (point.x <= x && point.x > x + width) : (point.x >= x && point.x < x + width);
    bool inY = height < 0.0f ? (point.y <= y && point.y > y + height) : (point.y >= y && point.y < y + height);
    return inX && inY;
  }
  // True when the interiors intersect (touching edges do not overlap).
  constexpr bool Overlaps(const Rect& other) const {
    return other.x + other.width > x && other.x < x + width && other.y + other.height > y && other.y < y + height;
  }
  constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    return Normalized().Overlaps(other.Normalized());
  }

  // Exact comparison, as the engine compares rectangles.
  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

 private:
  constexpr Rect Normalized() const {
    return MinMaxRect(Mathf::Min(x, x + width), Mathf::Min(y, y + height), Mathf::Max(x, x + width),
                      Mathf::Max(y, y + height));
  }
};

}  // namespace engine
