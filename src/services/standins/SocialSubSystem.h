// Stand-in for the social features of the plug-in layer: there is no social app, so the like-us
// pop-up is never due.
#pragma once
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class SocialSubSystem : public Framework::GlobalSystem<SocialSubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() { Framework::StandInCalls::Note("SocialSubSystem.Init"); }
  bool ShouldPopUpFBLikeUs() const { return false; }
};
