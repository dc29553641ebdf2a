// Alpha, interactable and raycast-blocking switches shared by a subtree, nesting up to ignoreParentGroups.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Transform;

class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float value);
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  ENGINE_SERIALIZE(CanvasGroup, (alpha, SetAlpha), interactable, blocksRaycasts, ignoreParentGroups);

  // Combined over the enabled groups from `t` upwards.
  static bool AllowsInteraction(const Transform* t);
  static bool AllowsRaycasts(const Transform* t);
  static float InheritedAlpha(const Transform* t);

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
