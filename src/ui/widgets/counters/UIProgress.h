// A progress bar (fill image or slider) with a "current / max" text that can move to a new value over time.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "framework/core/SharedRoutine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/scene/GameObjectWrapper.h"

class UIProgress : public Framework::Wrapper::UIGameObjectWrapper {
 public:
  UIProgress(engine::GameObject* go, const std::string& imgOrSliderKey, const std::string& txtKey);
  UIProgress(const UIProgress&) = delete;
  UIProgress& operator=(const UIProgress&) = delete;

  // No format: the localised "UI_progress" text, with {0} current and {1} max.
  void SetData(int32_t current, int32_t max, std::optional<std::string> textFormat = std::nullopt);
  void SetCurrent(int32_t value) { _SetCurrent(value); }
  void _SetCurrent(double value);
  void SetMax(int32_t value);
  void AnimateTo(int32_t target, float duration, std::function<void()> onFinish = {});
  void Animate(int32_t delta, float duration, std::function<void()> onFinish = {});
  void ForceSetText(const std::string& text);
  double GetProgress() const;
  engine::Transform* GetTransform() const;
  bool IsAnimating() const { return _coAnim.IsRunning(); }
  void Destroy() { _coAnim.Stop(); }

 private:
  void Refresh();
  engine::Routine AnimateRoutine(int32_t target, float duration, std::function<void()> onFinish);

  engine::Ref<engine::Image> _imgFill;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Text> _textFill;
  int32_t _max = 1;
  double _current = 0.0;
  std::string _textFormat = "{0}/{1}";
  SharedRoutine _coAnim;
};
