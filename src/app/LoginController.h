// The login window of the Login scene: play as a guest, or bind Facebook or Apple; a result goes back through
// the loading scene into home.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "ui/UIWindow.h"

class LoginController : public UIWindowController {
 public:
  void OnClickPlayButton(engine::GameObject* go);
  void OnClickFacebookButton(engine::GameObject* go);
  void OnClickOtherLoginButton(engine::GameObject* go);
  void OnLoginResult(bool success);
  void DoSomeInit();
  // Releases and rebuilds the room records from the save; when every main node of the current unlocked room
  // is finished, the next room is unlocked. The loading screen's start-up runs it too.
  static void initRoomFirstTime();
  void UpdateButtons();

 protected:
  void PrivateAwake() override;
  void Start() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Ref<engine::GameObject> facebookButton_;
  engine::Ref<engine::GameObject> appleButton_;
  // Wall-clock milliseconds of the last accepted tap on the play button; none until the first.
  std::optional<int64_t> loginDataTime;
};
