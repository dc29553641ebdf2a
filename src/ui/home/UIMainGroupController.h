// The home head-up display: its play button, and its mission-chain part as the home checks reach it; the
// mission-chain hooks do nothing, as the display has no chain items or effects.
#pragma once
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UIMainGroupController : public UIWindow {
 public:
  static constexpr const char* PlayButtonPath = "Root/BottomGroup/ButtonPlay";
  // The open home screen; null while it is not open.
  static inline engine::Ref<UIMainGroupController> Instance;
  void CheckMissionChainComplete() {}
  void FinishCurMissionChain() {}
  void MissionChainUpgrade() {}
  void ResetMissionChainItem() {}
  void PlayGainEff() {}
  // The play button: the level start window while a level is left, else the coming-soon notice.
  void onButtonGoToTinyGame();
  // No page bar slides, so nothing holds the buttons.
  bool IfCanClickButton() const { return true; }

 protected:
  void PrivateAwake() override;
  void OnDestroy() override;

 private:
  std::optional<engine::EventToken> chainFinished_;
};
