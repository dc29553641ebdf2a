// The defeat window's win streak widget.
#include "ui/match3/UIWinChallengePartInDefeat.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "framework/utils/TextFormat.h"
#include "match3/level/InGameLevelSubSystem.h"

// Shows a streak out of 3 on a slider, a label and a set of icons, and runs it down to 0 frame by
// frame. Init comes first, since it keeps the starting value and finds the nodes; Update2Current
// then starts the run only if the current streak differs from that value.
void UIWinChallengePartInDefeat::Init(int32_t p) {
  _old_progress = p;
  RefreshIcon(p);
  if (auto* slider = transform()->Find("Slider")) _slider = slider->gameObject()->GetComponent<engine::Slider>();
  if (auto* text = transform()->Find("Slider/Text")) _slider_text = text->gameObject()->GetComponent<engine::Text>();
  Show(static_cast<float>(p));
}

void UIWinChallengePartInDefeat::RefreshIcon(int32_t level) {
  for (int32_t i = 0; i <= 3; ++i)
    if (auto* mark = transform()->Find("Level" + std::to_string(i) + "Group")) mark->gameObject()->SetActive(i == level);
}

void UIWinChallengePartInDefeat::Update2Current() {
  if (InGameLevelSubSystem::Instance()->GetCurWinChallengeLevel() == _old_progress) return;
  // The speed is constant: a streak of 3 takes 0.4 s, a streak of 1 about 0.13 s.
  _total_time = static_cast<float>(_old_progress) / 3.0f * 0.4f;
  _time_count = 0;
  _is_ani = true;
}

void UIWinChallengePartInDefeat::Show(float value) {
  if (_slider) _slider->SetValue(value / 3.0f);
  // Halves round to the even number.
  if (_slider_text) _slider_text->SetText(TextFormat::Format("{0}/3", static_cast<int32_t>(std::nearbyint(value))));
}

void UIWinChallengePartInDefeat::LateUpdate() {
  if (!_is_ani) return;
  _time_count += engine::Time::deltaTime();
  // Testing this first keeps a start at 0, where _total_time is 0, away from the division below.
  if (_time_count >= _total_time) {
    RefreshIcon(0);
    Show(0);
    _is_ani = false;
    return;
  }
  // From 3, after 0.2 s of 0.4 s, the value is 1.5: a half-full bar and "2/3".
  Show(static_cast<float>(_old_progress) * (1.0f - _time_count / _total_time));
}

ENGINE_REGISTER_COMPONENT(UIWinChallengePartInDefeat);
