// The guide's pointing hand: points at a world point, turns, and slides for drag steps.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine {
// Declares the guide hand, whose `tweener` is shared by Drag, Hide and Sliding.
class Animator;
}

class GuideArrow : public engine::Behaviour {
 public:
  static constexpr const char* NormalAni = "GuideArrow_Normal";
  static constexpr const char* TapAni = "GuideArrow_Tap";

  void Awake() override;
  void Show();
  void Hide();
  void PointTo(engine::Vector3 wpos, engine::Vector2 offset, bool arrowPointFromLeft2Right);
  void Rotate(float r);
  void Drag(engine::Vector2 offset);
  void PlayAni(const std::string& ani);
  void SetCircleVisible(bool visible);
  // True from the first Drag until Hide drops the tween; it tells whether a tween is held, not
  // whether it is moving.
  bool Sliding() const { return static_cast<bool>(tweener); }

 private:
  engine::TweenPtr tweener;
  // Null when the prefab has no "Circle" child with an image; SetCircleVisible then does nothing.
  engine::Ref<engine::Image> m_Circle;
  engine::Ref<engine::Animator> m_Animator;
};
