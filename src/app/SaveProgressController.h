// The results of binding an account to a social login, shared by the login window and the account-binding
// window, and the attribution event of a social login.
#pragma once
#include <functional>
#include <string>

#include "engine/routines/Routine.h"
#include "ui/UIWindow.h"

class SaveProgressController : public UIWindowController {
 public:
  void OnClickAppleLogin(engine::GameObject* go);
  void OnClickFacebookLogin(engine::GameObject* go);

  static void OnBindFacebookResult(bool success, std::function<void()> init_cb);
  static void OnBindAppleResult(bool success, std::function<void()> init_cb);
  // The attribution event of a social login, when the attribution plug-in runs.
  static void SendLoginEvent();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;

 private:
  // Shows the first item of the reward list with its amount as a plus number, or hides the display.
  static void ShowReward(engine::GameObject* display, const std::string& rewardList);
  // The displays' row layouts are switched off and on a frame after opening, so they lay out the texts
  // just written.
  engine::Routine RebuildRewardLayouts();
  engine::Ref<engine::GameObject> _uiAppleAward;
  engine::Ref<engine::GameObject> _uiFacebookAward;
  static void OnBindResult(bool success, const std::function<void()>& init_cb, const char* failEvent, bool apple);
};
