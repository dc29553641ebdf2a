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

// Cuts its rectangle out of what its children draw: they show only around it, and what lies beneath shows
// through. Touches inside the rectangle pass through to what lies beneath; outside it the element takes them.
class HoleMask : public RaycastFilter {
 public:
  // Whether the hole is cut now (by default while active and enabled).
  virtual bool HoleEnabled() const { return isActiveAndEnabled(); }
  // Whether the graphic on the same object is drawn as well.
  virtual bool ShowsGraphic() const { return true; }
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

// Clips by the rectangle alone, without a graphic.
class RectMask2D : public Behaviour {
 public:
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;
};

}  // namespace engine
