// Ads: the hooks the app's pause path calls; placements and mediation come with the monetisation area.
#pragma once
#include "framework/core/SubSystem.h"

class AdSubSystem : public Framework::GlobalSystem<AdSubSystem> {
 public:
  void Init() {}
  void OutGame() { outCount += 1; }
  void Back2Game() { backCount += 1; }
  // True once when the coming return is not to show an interstitial; clears the mark.
  bool CheckSkipPauseInt() {
    bool skip = skipPauseInt;
    skipPauseInt = false;
    return skip;
  }
  bool skipPauseInt = false;
  int32_t outCount = 0;
  int32_t backCount = 0;
};
