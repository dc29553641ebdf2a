// The win streak widget of the defeat window: the streak the player had, run down to 0 once the window is in.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class UIWinChallengePartInDefeat : public engine::Behaviour {
 public:
  static constexpr const char* PrefabPath = "Prefabs/UI/Home/WinChallengeItem";

  void Init(int32_t p);
  void RefreshIcon(int32_t level);
  void Update2Current();
  bool IsAnimating() const { return _is_ani; }

 protected:
  void LateUpdate() override;

 private:
  void Show(float value);

  int32_t _old_progress = 0;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Text> _slider_text;
  bool _is_ani = false;
  float _time_count = 0;
  float _total_time = 0;
};
