// A progress bar with a "current / max" text; the value stays within [0, max] while it moves.
#include "ui/widgets/counters/UIProgress.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "framework/utils/TextFormat.h"
#include "services/LocalizationManager.h"

// Keeps a fractional current value and a whole maximum, and draws both through Refresh as a fill
// from 0 to 1 and a text. The element may be an image, a slider or both; a missing one is skipped
// when drawing. SetData supplies the maximum and text format before values are shown, and
// animations move the value frame by frame through _SetCurrent.
UIProgress::UIProgress(engine::GameObject* go, const std::string& imgOrSliderKey, const std::string& txtKey)
    : UIGameObjectWrapper(go) {
  _imgFill = TryGetItem<engine::Image>(imgOrSliderKey);
  _slider = TryGetItem<engine::Slider>(imgOrSliderKey);
  _textFill = TryGetItem<engine::Text>(txtKey);
  if (!_imgFill && !_slider)
    engine::Debug::LogError(TextFormat::Format("{0}, the key : {1}, is not an image nor a slider!", "UIProgress",
                                               imgOrSliderKey));
  if (_slider) {
    _slider->SetMinValue(0.0f);
    _slider->SetMaxValue(1.0f);
  }
}


void UIProgress::SetData(int32_t current, int32_t max, std::optional<std::string> textFormat) {
  _textFormat = textFormat ? *textFormat : LocalizationManager::Instance()->GetLocalizedString("UI_progress");
  _max = max;
  if (max < 1) {
    engine::Debug::LogError(TextFormat::Format("{0}.Init, max value is less than zero, reset it to 1", "UIProgress"));
    // Refresh divides by _max, so it must be at least 1, and it must be set before the current
    // value is clamped against it.
    _max = 1;
  }
  SetCurrent(current);
}

void UIProgress::_SetCurrent(double value) {
  _current = std::clamp(value, 0.0, static_cast<double>(_max));
  Refresh();
}

void UIProgress::SetMax(int32_t value) {
  _max = value;
  if (value < 1) {
    engine::Debug::LogError(TextFormat::Format("{0}.Init, max value is less than zero, reset it to 1", "UIProgress"));
    _max = 1;
  }
  // Lowering the maximum pulls the value along: 80 of 100 becomes 50 of 50.
  _current = std::min(_current, static_cast<double>(_max));
  Refresh();
}

void UIProgress::Refresh() {
  const float fill = static_cast<float>(_current / _max);
  if (_imgFill) _imgFill->SetFillAmount(fill);
  if (_slider) _slider->SetValue(fill);
  // The text drops the fraction, so 7.9 reads as 7 while the fill uses the full value.
  if (_textFill) _textFill->SetText(TextFormat::Format(_textFormat, static_cast<int64_t>(_current), _max));
}

double UIProgress::GetProgress() const { return _current >= _max ? 1.0 : _current / _max; }

engine::Transform* UIProgress::GetTransform() const {
  if (_imgFill) return _imgFill->transform();
  if (_slider) return _slider->transform();
  return nullptr;
}

void UIProgress::ForceSetText(const std::string& text) {
  // Without this, the next animation frame would replace the text.
  _coAnim.Stop();
  if (_textFill) _textFill->SetText(text);
}

void UIProgress::AnimateTo(int32_t target, float duration, std::function<void()> onFinish) {
  _coAnim.Start(AnimateRoutine(target, duration, std::move(onFinish)));
}

void UIProgress::Animate(int32_t delta, float duration, std::function<void()> onFinish) {
  // The fraction is cut before adding: 7.9 plus 5 aims for 12.
  AnimateTo(static_cast<int32_t>(_current) + delta, duration, std::move(onFinish));
}

engine::Routine UIProgress::AnimateRoutine(int32_t target, float duration, std::function<void()> onFinish) {
  const double begin = _current;
  const double change = target - begin;
  float t = 0.0f;
  // A duration of zero or less skips the loop, which also avoids dividing by zero, and goes
  // straight to the target.
  while (t < duration) {
    // The last frame's step may pass the end; the value must not pass the target.
    t = std::min(t + engine::Time::deltaTime(), duration);
    // From 20 to 60 over 2 seconds, t = 0.5 gives 30. A target above the maximum is clamped on the
    // way, so the bar fills before the time is up.
    _SetCurrent(begin + change * t / duration);
    co_await engine::NextFrame{};
  }
  SetCurrent(target);
  // Runs after the final value is set; an animation stopped early does not reach it.
  if (onFinish) onFinish();
}
