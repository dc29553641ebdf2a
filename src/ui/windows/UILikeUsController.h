// The like-us window: the game's page on the social network, with the diamond bonus it shows.
#pragma once
#include "engine/routines/Routine.h"
#include "ui/UIWindow.h"

class UILikeUsController : public UIWindow {
 public:
  void OnClose();
  void OnLater() { OnClose(); }
  void OnLikeUs();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  bool OnBack() override;
  using UIWindow::OnOpenWindow;

 private:
  // Waits 2 s under the waiting window, closes this window and then records the like.
  engine::Routine PopSendUnlimitEnegry();
  bool liking_ = false;
};
