// The debug button: shown only in a debug build while the debug model does not hide it; a tap plays the tap
// sound and opens the debug window.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class DebugButtonController : public engine::Behaviour {
 public:
  static constexpr const char* LabelKey = "UI_debug_button";
  void Start() override;
  // The button lives from the first frame, before the texts load: its label is set once they have.
  void Update() override;
  void OnClick();

 private:
  engine::Ref<engine::Text> label_;
};
