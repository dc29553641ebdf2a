// Stand-in for the interstitial rules of the home-mode core placements: no interstitial is ever ready,
// as on a device without an ad network; the placements asked about and shown are kept for checks.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

enum class eAdInterstitial : int32_t { Free = 0, TMatchLevelFinish = 1, TMatchLevelFailed = 2 };

class AdLogicManager : public Framework::Singleton<AdLogicManager> {
 public:
  void Init() {
    Framework::StandInCalls::Note("AdLogicManager.Init");
    inited = true;
  }
  bool ShouldShowInterstitial_HV_Core(eAdInterstitial placement, bool flag) {
    (void)flag;
    asked.push_back(placement);
    return interstitialReady;
  }
  void TryShowInterstitial_HV_Core(eAdInterstitial placement) { shown.push_back(placement); }

  bool inited = false;
  bool interstitialReady = false;
  std::vector<eAdInterstitial> asked;  // placements asked about, in order
  std::vector<eAdInterstitial> shown;  // placements shown, in order
};
