// An invisible click area: takes part in touch hit tests, draws nothing, and reports taps passed to it.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

class QLEmptyButton : public engine::Graphic {
 public:
  engine::Event<> OnPointClick;
  void OnClick() {
    if (!OnPointClick.Empty()) OnPointClick.Invoke();
  }
};
