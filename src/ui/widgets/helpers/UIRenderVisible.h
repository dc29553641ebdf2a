// Hides the drawing part of an element while its collider is outside the interface camera's view.
#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/GeometryUtility.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/routines/Routine.h"

class UIRenderVisible : public engine::Behaviour {
 public:
  bool openAABB = false;
  engine::Ref<engine::BoxCollider2D> box;
  engine::Ref<engine::GameObject> firstChild;

  // Shows the element for 5 s whatever the camera sees, then checks again.
  void ForceActive();
  engine::Routine Check();
  engine::Routine ResumeCheck();

 protected:
  void Start() override;

 private:
  // True when the collider touches the interface camera's view (always, without a camera).
  bool SeenByCamera(const std::array<engine::Plane, 6>* planes) const;
};
