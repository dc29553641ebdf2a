// The home head-up display as the home checks reach it: its mission-chain part. The display and its
// prefab come with the home screen; until then no instance is open and the checks show nothing.
#pragma once
#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UIMainGroupController : public UIWindow {
 public:
  // The open home screen; null while it is not open.
  static inline engine::Ref<UIMainGroupController> Instance;
  void CheckMissionChainComplete() {}
  void FinishCurMissionChain() {}
  void MissionChainUpgrade() {}
  void ResetMissionChainItem() {}
  void PlayGainEff() {}

 protected:
  void PrivateAwake() override { Instance = engine::Ref<UIMainGroupController>(this); }
};
