// Brings the window manager up in its place of the start-up order.
#pragma once
#include "framework/core/SubSystem.h"

class UISubSystem : public Framework::GlobalSystem<UISubSystem>, public Framework::IInitable {
 public:
  void Init() override;
  void Release() override {}
  // The open windows' turn in the back-key chain.
  static bool WindowsBack();
  static bool ScreensBack();
  static bool GuideBack();
};
