// The recharge gift pack's lobby entrance: its count-down, shown while the activity runs and its chain is not
// finished; a tap opens the pack window.
#pragma once
#include <string>

#include "engine/core/Transform.h"
#include "ui/entrance/UIEntranceBase.h"

namespace Activity::TMRechargeGiftPack {

class UIEntrance : public UIEntranceBase {
 public:
  static constexpr const char* kAsset = "Prefabs/UI/TMatch/Entrance/Entrance_TMRechargeGiftPack";
  UIEntrance() {
    _delay = 1.0f;
    _useCountDown = true;
  }
  static bool IsShow();
  // The entrance as the first child of `parent`, or null when its asset is missing.
  static engine::Transform* Create(engine::Transform* parent);

 protected:
  std::string ActivityId() const override;
  bool IsActivityResReady() override;
  bool IsActivityOpened(bool isDependRes) override;
  bool IsActivityInReward(bool isDependRes) override;
  float GetProgress() override;
  void OnClick() override;
  void UpdateTime() override;
};

}  // namespace Activity::TMRechargeGiftPack
