// Places the glyphs of a text around a circle arc.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class CircleText : public engine::Behaviour {
 public:
  float radius = 50.0f;
  float srcAngle = 90.0f;     // degrees of the first glyph
  float totalDegree = 180.0f;  // degrees the whole text spans
  float nowDegree = 0.0f;

  void PutAroundCircle(float baseDegree);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Text> _text;
};
