// The waiting window that covers a server request and closes itself after a time-out; WaitingManager opens it.
#pragma once
#include <functional>

#include "framework/core/Manager.h"
#include "ui/UIWindow.h"

class UIWaitingController : public UIWindow {
 public:
  static void Popup(float timeOut, std::function<void()> onTimeout);
  float RemainingTime() const { return _timeout; }

 protected:
  // The back key does nothing while the player waits on a reply.
  bool OnBack() override { return true; }
  void PrivateAwake() override;
  void Update() override;

 private:
  float _timeout = 10.0f;
  std::function<void()> _onTimeout;
  bool timedOut_ = false;
};

class WaitingManager : public Framework::Manager<WaitingManager> {
 public:
  void OpenWindow(float timeOut = 30.0f, std::function<void()> onTimeout = nullptr);
  void CloseWindow();
};
