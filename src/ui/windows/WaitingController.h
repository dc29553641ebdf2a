// A spinner window that shows after a delay and closes itself after a time-out; opened with an explicit class.
#pragma once
#include <functional>

#include "engine/ui/Graphic.h"
#include "ui/UIWindow.h"

class WaitingController : public UIWindow {
 public:
  engine::Vector3 Axis = engine::Vector3(0, 0, 1);
  float Tick = 0, TimeOut = 30, Delay = 0;
  std::function<void()> FinishAction;
  float OriginAlpha = 1;

  engine::Image* ImageImage() const { return image_.get(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void Update() override;
  using UIWindow::OnOpenWindow;

 private:
  engine::Routine ShowAfterDelay(float delay);
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::Image> bg;
  bool finished_ = false;
};
