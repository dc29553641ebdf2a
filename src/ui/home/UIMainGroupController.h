// The home head-up display: its play button and its mission-chain panel.
#pragma once
#include <functional>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/UIWindow.h"
#include "ui/home/UIMainGroupMissionChainPart.h"

class UIMainGroupController : public UIWindow {
 public:
  static constexpr const char* PlayButtonPath = "Root/BottomGroup/ButtonPlay";
  // The open home screen; null while it is not open.
  static inline engine::Ref<UIMainGroupController> Instance;
  static constexpr const char* TopGroupPath = "Root/TopGroup";
  // The home state's pending checks; the state registers them.
  static inline std::function<void()> ExternalCheck;
  // Starts the next chain when due, then adds the chain panel to the top group while a chain runs.
  void CheckMissionChain();
  // Opens the collected-items window while a running chain has an uncleared amount.
  void CheckMissionChainComplete();
  // Removes the chain panel when there is one.
  void FinishCurMissionChain();
  // The panel's animation after a won level, and its refill with the next mission.
  void MissionChainUpgrade();
  void ResetMissionChainItem();
  UIMainGroupMissionChainPart* MissionChainPart() const { return m_MissionChainPart.get(); }
  void PlayGainEff() {}
  // The play button: the level start window while a level is left, else the coming-soon notice.
  void onButtonGoToTinyGame();
  // No page bar slides, so nothing holds the buttons.
  bool IfCanClickButton() const { return true; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnDestroy() override;
  // Home's main group stays on the back key; the press goes on to the quit confirmation.
  bool OnBack() override { return false; }

 private:
  std::optional<engine::EventToken> chainFinished_;
  engine::Ref<UIMainGroupMissionChainPart> m_MissionChainPart;
};
