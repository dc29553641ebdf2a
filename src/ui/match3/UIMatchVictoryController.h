// The window after a won level's banner and bonus: one button back home, and the level funnel events.
#pragma once
#include <cstdint>
#include <optional>

#include "analytics/QLBI.h"
#include "ui/UIWindow.h"

class UIMatchVictoryController : public UIWindow {
 public:
  void OnContinue();
  void OpenFunnel();
  void CloseFunnel();
  // The complete-board show event of a player with `passed` levels passed, for 1 to 20; none otherwise.
  static std::optional<GameEventType> CompleteBoardShowEvent(int32_t passed);

 protected:
  // The back key: the key continues home, as the button does.
  bool OnBack() override { OnContinue(); return true; }
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  void PrivateAwake() override {}

 private:
  bool isClickContinue = false;
};
