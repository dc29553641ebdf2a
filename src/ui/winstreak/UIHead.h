// The heads of the win streak: the player's (UIMe) and a robot's (UIRobot), each showing, looping and jumping
// between platforms with the two kinds of jump (on to the next platform, falling off).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Graphic.h"

namespace Activity::TMWinStreak {

class UIHead : public engine::Behaviour {
 public:
  void Awake() override;
  void PlayAni(const std::string& aniName);
  // Waits, then shows the head with its match animation.
  void DoHeadShowAni(float waitTime);
  // Kind 1 jumps on to the next platform, kind 2 falls off; `targetPos` is in the parent's frame.
  void Jump(engine::Vector3 targetPos, int32_t status, float delayTime, std::function<void()> completeCallBack);
  bool isOther = false;

 protected:
  virtual void PrivateAwake() {}
  engine::Ref<engine::Animator> animator;

 private:
  engine::Routine JumpRoutine(engine::Vector3 targetPos, int32_t status, float delayTime,
                              std::function<void()> completeCallBack);
};

class UIMe : public UIHead {
 protected:
  void PrivateAwake() override;
  engine::Ref<engine::Image> img_avatar, img_frame;
};

class UIRobot : public UIHead {
 public:
  // Shows the portrait of the item when it has a picture; otherwise the template's picture stays.
  void SetData(int32_t itemId);

 protected:
  void PrivateAwake() override;
  engine::Ref<engine::Image> img_avatar;
};

}  // namespace Activity::TMWinStreak
