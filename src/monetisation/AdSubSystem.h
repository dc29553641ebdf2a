// Ads: the hooks the app's pause path calls; placements and mediation come with the monetisation area.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class AdSubSystem : public Framework::GlobalSystem<AdSubSystem> {
 public:
  void Init() { Framework::StandInCalls::Note("AdSubSystem.Init"); }
  // The configuration steps of the start-up: the saved ad table, the tracking-permission setting and the
  // player's campaign group. With no ad network on this build there is nothing to fetch.
  void LoadLocalRefreshedAdConfig() { Framework::StandInCalls::Note("AdSubSystem.LoadLocalRefreshedAdConfig"); }
  void RequestIDFAConfig() { Framework::StandInCalls::Note("AdSubSystem.RequestIDFAConfig"); }
  void RequestServerCampaignUserGroup() { Framework::StandInCalls::Note("AdSubSystem.RequestServerCampaignUserGroup"); }
  // Counts today as an active day for the ad rules.
  void RefreshActiveDay() { Framework::StandInCalls::Note("AdSubSystem.RefreshActiveDay"); }
  // The rewarded-video shop: closed until the shop comes.
  void UpdateRVShopState() { Framework::StandInCalls::Note("AdSubSystem.UpdateRVShopState"); }
  bool IsRVShopOpen() const { return false; }
  bool Time2PopUpRVShop() const { return false; }
  // The tracking-permission request: never due on this build.
  bool ShouldShowIDFARequest() const { return false; }
  void OutGame() { outCount += 1; }
  // True when the tracking-consent reward was granted on this return: never on this build.
  bool Back2Game() {
    backCount += 1;
    return false;
  }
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
  // Rewarded videos by ad-table row. No ad network on this build, so no video is available unless a test says
  // so (rvReady): the callback gets false and the reason is logged. A played video grants the row's bonus
  // (reason Ads) unless `outer_reward`, then calls back with true.
  void PlayRV(int32_t id, std::function<void(bool)> cb, bool use_limit, bool outer_reward);
  bool rvReady = false;
  std::vector<int32_t> playedRVs;
  bool interstitialReady = false;
  std::vector<std::string> playedInterstitials;
  bool skipPauseInt = false;
  int32_t outCount = 0;
  int32_t backCount = 0;
};
