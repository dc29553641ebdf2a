// A scroll view that also recognises taps and passes them to the invisible click areas under the finger.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/ui/ScrollRect.h"

class QLScrollView : public engine::ScrollRect, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  using OnTapEventDelegate = std::function<void()>;
  static constexpr int64_t MinTapTime = 50;  // milliseconds

  bool IsTouched = false;
  engine::Vector2 LastTouchPoint;
  int64_t LastDownTime = 0;  // local wall-clock milliseconds
  OnTapEventDelegate OnTapScreen;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  // The press instant in UTC: a zone change between press and release must not make or break a tap.
  int64_t _downUtcMs = 0;
};
