// The guide window's dimming layer: a hole around the guide's main target, which touches pass through it,
// and which taps end the guide. The hole is cut out of the window's own image.
#pragma once
#include <vector>

#include "config/tables/TMGuideConfigManager.h"
#include "engine/assets/Material.h"
#include "engine/core/Camera.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

class TutorialMask : public engine::RaycastFilter, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
 public:
  using Guide = Quenlow::Config::TMGuide::Guide;

  void Awake() override;
  void FixedUpdate() override { UpdateHole(); }
  void SetConfig(const Guide* config);
  // True: the mask takes the touch; false: it passes to what lies below.
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  float GetRadius() const { return _height * 2.0f; }

  float current() const { return _current; }
  float width() const { return _width; }
  float height() const { return _height; }
  engine::Vector2 center() const { return _center; }
  engine::Vector2 centerScreenPos() const { return _centerScreenPos; }

 private:
  void UpdateHole();
  void Measure();
  // A point of `screenPoint` inside a rectangle target, or within `radius` of the centre for another target.
  bool HitsTarget(engine::Vector2 screenPoint, float radius) const;

  std::vector<engine::Ref<engine::Transform>> _targets;
  std::shared_ptr<engine::Material> _material;
  float _current = 0.0f;
  engine::Ref<engine::Image> _image, _circleImage, _rectangleImage;
  float _width = 0.0f, _height = 0.0f;
  engine::Vector2 _center;
  engine::Vector2 _centerScreenPos;
  engine::Vector3 _worldCenter;
  engine::Vector3 _tempWorldCorners[4];
  engine::Ref<engine::GameObject> _canvas;
  std::shared_ptr<Guide> _config;
  engine::Color _dimColor{0.0f, 0.0f, 0.0f, 0.7f};
};
