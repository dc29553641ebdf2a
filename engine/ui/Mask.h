// Masks: children show and take touches only inside the mask's rectangle.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// Clips by the graphic on the same object (its rectangle here).
class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;
  bool MaskEnabled() const;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;
};

// A behaviour that decides where the elements at and below its object take touches.
class RaycastFilter : public Behaviour {
 public:
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

// Clips by the rectangle alone, without a graphic.
class RectMask2D : public Behaviour {
 public:
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;
};

}  // namespace engine
