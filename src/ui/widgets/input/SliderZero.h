// Resets the loading screen's progress slider and its text whenever the loading screen is hidden.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class SliderZero : public engine::Behaviour {
 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Slider> m_Slider;
  engine::Ref<engine::Text> m_Text;
};
