// One platform of the win streak's path: its tap, its loop and disappear animations and the fail positions
// the falling heads land on.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/media/Animator.h"
#include "engine/ui/Selectable.h"

namespace Activity::TMWinStreak {

class UIPlat : public engine::Behaviour {
 public:
  void initData(int32_t index);
  void SetClickAction(std::function<void(int32_t)> clickAction);
  void click();
  void playDisappearAni();
  void playNormalLoop();
  // World position of the child "FailPos" + (index + 1).
  engine::Vector3 GetFailedPos(int32_t index) const;
  void Show();
  void Hide();
  int32_t index() const { return index_; }

 private:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Animator> animator;
  int32_t index_ = 0;
  std::function<void(int32_t)> clickAction;
  bool wired = false;
};

}  // namespace Activity::TMWinStreak
