// The guide's dark mask with a round or rectangular hole over the target. It takes every touch that reaches
// it and reports whether the touch fell in the hole; the step's action is run by the guide, not by what
// lies beneath. The hole is drawn by cutting it out of the mask image.
#pragma once
#include <memory>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

class GuideMask : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  static constexpr float smoothDuration = 0.2f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;

  void Show();
  void Hide();
  void SetCircleVisible(bool visible);
  void SetIsTransparent(bool v);
  bool IsTransparent() const { return m_IsTransparent; }
  void ChangeTarget(engine::Vector3 target, float hole_radius, float hole_gradient, bool isTransparent);
  void ChangeRectTarget(engine::Vector3 target, engine::Vector2 r_len, engine::Vector2 r_gradient, bool isTransparent);
  void ChangeTarget(engine::Vector2 uiPoint, float radius, float gradient, bool isTransparent);
  void ChangeTarget(engine::Image* image);
  bool IsTouchMask(engine::Vector2 screenPoint, engine::Vector2& localpos) const;

  float targetRadius() const { return m_TargetRadius; }
  float currentRadius() const { return m_CurrentRadius; }
  engine::Vector2 WorldCenter() const { return worldCenter; }
  bool RectActive() const;
  // The screen point of the hole's centre, where a player would tap.
  engine::Vector2 HoleScreenPoint() const;
  // The hole's box on the screen in pixels: the rectangle, or the square around the round hole's target radius.
  engine::Rect HoleScreenRect() const;

  engine::Event<bool, engine::Vector2> OnTouchMaskEvent;
  engine::Vector4 center;
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Material> m_RectMat;

 private:
  engine::RectTransform* OwnRect() const;
  engine::RectTransform* ParentRect() const;
  engine::Vector2 CanvasToScreen(engine::Vector2 canvasPoint) const;
  void SetRadius(float r);
  void ApplyCutout();

  engine::Ref<engine::Image> m_Image, m_Circle, m_RectImg;
  engine::Color originColor = engine::Color::black();
  engine::Color transparent{1.0f, 1.0f, 1.0f, 0.0f};
  engine::Vector2 m_RectLen;
  bool m_IsTransparent = false;
  engine::Vector2 worldCenter;
  float m_TargetRadius = 0.0f, m_CurrentRadius = 0.0f;
  float yVelocity = 0.0f;
};
