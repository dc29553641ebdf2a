// The asset check's hidden entrance: two controls of a screen each count their taps; when both reach the tap
// target together, one more series is asked for, or, with none left, the check opens (once).
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace QuenlowSDK::Asset {

class EnterAssetCheck : public engine::Behaviour {
 public:
  static constexpr int32_t kTapTarget = 5;

  int32_t leftCnt = 0;
  int32_t rightCnt = 0;
  int32_t loopTime = 1;  // series still to tap after the first
  bool enter = false;

  // The controls below this object that count the taps: on the settings page, the player's id and the version.
  static constexpr const char* kLeftControl = "UserID";
  static constexpr const char* kRightControl = "Version";

  void LeftOnClick();
  void RightOnClick();
  void Enter();

 protected:
  void Awake() override;
};

}  // namespace QuenlowSDK::Asset
