// Ads: the hooks the app's pause path calls; placements and mediation come with the monetisation area.
#pragma once
#include <functional>
#include <string>
#include <vector>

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
  // Interstitials: with no ad network on this build none is ready unless a test says so; each one asked to
  // play is recorded by placement and its callback runs at once.
  bool CanPlayInterstitial(const std::string& placement) const { return interstitialReady && !placement.empty(); }
  void PlayInterstital(const std::string& placement, std::function<void()> cb) {
    playedInterstitials.push_back(placement);
    if (cb) cb();
  }
  bool interstitialReady = false;
  std::vector<std::string> playedInterstitials;
  bool skipPauseInt = false;
  int32_t outCount = 0;
  int32_t backCount = 0;
};
