// A full-screen touch block over the triple-match lobby while its tasks run.
#pragma once
#include <memory>

#include "ui/UIWindow.h"

class TMatchLayerBlockController : public UIWindow {
 public:
  static TMatchLayerBlockController* Open(std::shared_ptr<UIWindowData> data = nullptr);

 protected:
  void PrivateAwake() override;
  // The block stays until the lobby's run lifts it: the back key is taken and does nothing.
  bool OnBack() override { return true; }
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override { UIWindow::OnOpenWindow(data); }
  using UIWindow::OnOpenWindow;
};
