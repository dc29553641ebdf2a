// The bubble of the win streak's main window: a text with one of three arrows, placed by a platform or the
// final reward; a second tap that would open it closes it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Activity::TMWinStreak {

class UITips : public engine::Behaviour {
 public:
  void ShowTip(int32_t index, engine::Transform* target, const std::string& textStr);
  // Arrow 1 left, 2 right, 3 up.
  void Show(const std::string& textStr, engine::Vector3 position, int32_t showArrow, float offsetX, float offsetY);
  void ShowRewardTips(engine::Transform* reward);
  bool IsShown() const;

 private:
  void WakeUp();
  engine::Ref<engine::Text> bubbleText;
  engine::Ref<engine::GameObject> left, right, up;
  bool isAwake = false;
};

}  // namespace Activity::TMWinStreak
