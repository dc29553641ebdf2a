// "Home/UIRoomDecorFinish": the finished room's celebration, a clapping hero; its close button closes it and then
// runs the opener's callback once.
#pragma once
#include <functional>

#include "ui/UIWindow.h"

class UIRoomDecorFinishController : public UIWindowController {
 public:
  static constexpr const char* kClose = "ButtonClose";
  static constexpr const char* kPersonPoint = "Root/PresonPoint";
  static constexpr const char* kHeroPath = "Prefabs/UI/Common/Spine_Hero";

  // Opens the window with its close callback; when it cannot open, the callback runs at once.
  static UIRoomDecorFinishController* Show(std::function<void()> closeCB);

  std::function<void()> CloseCB;
  void OnCloseClicked();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;
  // Closes like the close button.
  bool OnBack() override;

 private:
  bool m_HeroMade = false;
  bool m_Closing = false;
};
