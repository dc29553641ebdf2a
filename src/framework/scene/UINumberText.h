// A formatted whole number in a text element that can count to a new value over time.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/routines/Routine.h"
#include "framework/core/SharedRoutine.h"
#include "engine/ui/Text.h"
#include "framework/scene/GameObjectWrapper.h"

class UINumberText : public Framework::Wrapper::UIGameObjectWrapper {
 public:
  UINumberText(engine::GameObject* go, const std::string& txt, std::string textFormat = "{0}");
  UINumberText(const UINumberText&) = delete;
  UINumberText& operator=(const UINumberText&) = delete;

  int32_t Current() const { return _current; }
  void SetCurrent(int32_t value);
  // Runs on the shared routine host, so it outlives whatever started it.
  void AnimateTo(int32_t target, float duration, std::function<void()> onFinish = {});
  bool IsAnimating() const { return _coAnim.IsRunning(); }
  engine::Text* GetText() const { return _textFill.get(); }

 private:
  engine::Routine Animate(int32_t target, float duration, std::function<void()> onFinish);

  engine::Ref<engine::Text> _textFill;
  int32_t _current = 0;
  std::string _textFormat;
  SharedRoutine _coAnim;
};
