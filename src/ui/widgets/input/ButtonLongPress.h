// Repeats an action every rendered frame while the element is held down.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

// Pointer down sets a flag, pointer up or exit clears it, and Update invokes onPress in each frame
// that finds it set. The repeat rate is therefore the frame rate: half a second at 60 frames per
// second gives about 30 calls.
class ButtonLongPress : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler {
 public:
  engine::UIEvent<> onPress;

  void OnPointerDown(engine::PointerEventData&) override { _isPressing = true; }
  void OnPointerUp(engine::PointerEventData&) override { _isPressing = false; }
  // Sliding back onto the element does not resume the repeat; that takes a new pointer down.
  void OnPointerExit(engine::PointerEventData&) override { _isPressing = false; }
  bool IsPressing() const { return _isPressing; }

 protected:
  void Update() override {
    if (_isPressing) onPress.Invoke();
  }

 private:
  bool _isPressing = false;
};
