// Resets the loading screen's progress slider when the screen is hidden.
#include "ui/widgets/input/SliderZero.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/utils/TextFormat.h"

// Awake finds the slider and its text by fixed child paths, and OnDisable sets both back to zero,
// so the next showing does not begin with old progress. A child that was not found is skipped.
void SliderZero::Awake() {
  if (engine::Transform* t = transform()->Find("Slider")) m_Slider = t->gameObject()->GetComponent<engine::Slider>();
  if (engine::Transform* t = transform()->Find("Slider/progressinfo"))
    m_Text = t->gameObject()->GetComponent<engine::Text>();
}

void SliderZero::OnDisable() {
  if (m_Slider) m_Slider->SetValue(0.0f);
  if (m_Text) m_Text->SetText(TextFormat::Format("{0:#0.0}%", 0.0));
}

ENGINE_REGISTER_COMPONENT(SliderZero);
