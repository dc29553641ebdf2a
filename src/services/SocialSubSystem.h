// Social features of the plug-in layer; their flows come with it.
#pragma once
#include "framework/core/SubSystem.h"

class SocialSubSystem : public Framework::GlobalSystem<SocialSubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
  // The like-us pop-up is never due until the social flows come.
  bool ShouldPopUpFBLikeUs() const { return false; }
};
