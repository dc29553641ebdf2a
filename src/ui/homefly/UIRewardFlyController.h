// The reward of a won level arriving on the home screen: a big star flies onto the star counter, then, when the
// level earned coins, a labelled coin burst flies onto the coin counter; then the home checks go on.
#pragma once
#include <cstdint>

#include "ui/UIWindow.h"

class UIRewardFlyController : public UIWindow {
 public:
  // A level was started from the level-start window since the last reward display.
  static void SetCheck() { _can_check = true; }
  // True once after each SetCheck.
  static bool CanCheck() {
    const bool was = _can_check;
    _can_check = false;
    return was;
  }

  void OnStar();
  void OnIPadChangeAnimator();
  void FlyEnd();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  // The flight is no dialog: the back key goes to the screen beneath while it ends by itself.
  bool OnBack() override { return false; }

 private:
  static inline bool _can_check = false;
  bool ended_ = false;
};

class UIRewardFlyCoinController : public UIWindow {
 public:
  // "+" followed by `num` in "Root/Text".
  void SetCoin(int32_t num);
  void OnStartAdd();
  void OnFlyEnd();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  bool OnBack() override { return false; }

 private:
  bool ended_ = false;
};

// A window whose canvases all draw at sorting order 8.
class FlyMainController : public UIWindow {
 protected:
  void PrivateAwake() override;
};
