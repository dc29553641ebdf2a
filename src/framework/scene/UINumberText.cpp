// A formatted whole number that counts to a new value, one step per rendered frame.
#include "framework/scene/UINumberText.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/utils/TextFormat.h"

UINumberText::UINumberText(engine::GameObject* go, const std::string& txt, std::string textFormat)
    : UIGameObjectWrapper(go), _textFormat(std::move(textFormat)) {
  // A counter without a text still counts: its owner reads `Current`.
  _textFill = TryGetItem<engine::Text>(txt);
}


void UINumberText::SetCurrent(int32_t value) {
  _current = value;
  if (_textFill) _textFill->SetText(TextFormat::Format(_textFormat, _current));
}

void UINumberText::AnimateTo(int32_t target, float duration, std::function<void()> onFinish) {
  if (!Framework::CoroutineManager::HasInstance() || !Framework::CoroutineManager::Instance()->Host()) {
    // Nothing would step the count without the shared runner: the counter lands at once, and the caller hears it.
    _coAnim.Stop();
    SetCurrent(target);
    if (onFinish) onFinish();
    return;
  }
  _coAnim.Start(Animate(target, duration, std::move(onFinish)));
}

engine::Routine UINumberText::Animate(int32_t target, float duration, std::function<void()> onFinish) {
  if (target == _current || duration <= 0.0f) {
    if (target != _current) SetCurrent(target);
    if (onFinish) onFinish();
    co_return;
  }
  const int32_t begin = _current;
  const double change = static_cast<double>(target) - begin;
  float t = 0.0f;
  while (t < duration) {
    // The last frame's step may pass the end; the value must not pass the target.
    t = std::min(t + engine::Time::deltaTime(), duration);
    SetCurrent(static_cast<int32_t>(begin + change * t / duration));
    co_await engine::NextFrame{};
  }
  SetCurrent(target);
  if (onFinish) onFinish();
}
