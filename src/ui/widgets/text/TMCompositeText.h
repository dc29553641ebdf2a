// One row of a decorative title: each character a text element in four stacked layers, laid along a curve
// and revealed one glyph after another.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routines/AnimationCurve.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TMCompositeText : public engine::Behaviour {
 public:
  float WordInterval = 10.0f;
  float EvaluateLen = 10.0f;
  float ShowInterval = 0.1f;
  float SpaceWidth = 10.0f;
  engine::AnimationCurve ArrCurve{{0.0f, 0.0f}, {10.0f, 0.0f}};
  float RowHeight = 0.0f;

  void SetText(const std::string& text);
  void Show(std::function<void()> callback = {});
  // The glyphs of a layer (1 face, 2 outline, 3 bottom shadow, 4 top shadow), in text order.
  const std::vector<engine::Ref<engine::Text>>& Glyphs(int layer) { return m_Texts[layer]; }

 protected:
  void Awake() override;

 private:
  engine::Routine ShowRoutine(std::function<void()> callback);

  std::map<int, engine::Ref<engine::RectTransform>> m_Roots;
  std::map<int, engine::Ref<engine::GameObject>> m_Raws;
  std::map<int, std::vector<engine::Ref<engine::Text>>> m_Texts;
};
