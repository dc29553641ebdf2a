// Apple sign-in: never offered on this platform.
#pragma once
#include "framework/core/SubSystem.h"

class AppleAccountSubSystem : public Framework::GlobalSystem<AppleAccountSubSystem> {
 public:
  bool SupportAppleLogin() const { return false; }
};
