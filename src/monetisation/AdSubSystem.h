// Ads: the hooks the app's pause path and the windows call; with no ad network on this build no ad plays.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"
#include "monetisation/standins/RVShop.h"

// The ad control row of the player's user layer.
struct ControlDataJson {
  int32_t resurrection_ad = 0;  // 1: the continue window offers a video
  int32_t energy_type = 0;      // the rewarded-video row that refills energy; 0 or less: none
};

class AdSubSystem : public Framework::GlobalSystem<AdSubSystem> {
 public:
  // The level text an ad reward's grant is recorded with: the match-3 level being played, set by the start-up
  // (app/PlayWiring.cpp, from a static initialiser, hence a function-local value); "0" unset.
  static std::function<std::string()>& RewardLevelText() {
    static std::function<std::string()> text;
    return text;
  }
  void Init() {
    Framework::StandInCalls::Note("AdSubSystem.Init");
    Inited = true;
  }
  // Set once the configuration load has set it up.
  bool Inited = false;
  // The ad user layer and its order and the local retention and active days: this build keeps no ad layers
  // or day rules, so they stay 0.
  int32_t CurUserLayer = 0;
  int32_t CurLayerOrder = 0;
  int32_t RetainDayLocal = 0;
  int32_t ActiveDayLocal = 0;
  // The next return from a pause shows no interstitial.
  void SkipAPauseInt() { skipPauseInt = true; }
  // The diamonds of the first tracking-permission reward; this build has no tracking configuration: 0.
  int32_t GetIDFAMainReward() const { return 0; }
  // Without a switched-on tracking configuration no reward window shows and `onDone` is not called.
  void GiveATTReward(std::function<void()> onDone) { (void)onDone; }
  // The configuration steps of the start-up: the saved ad table, the tracking-permission setting and the
  // player's campaign group. With no ad network on this build there is nothing to fetch.
  void LoadLocalRefreshedAdConfig() { Framework::StandInCalls::Note("AdSubSystem.LoadLocalRefreshedAdConfig"); }
  void RequestIDFAConfig() { Framework::StandInCalls::Note("AdSubSystem.RequestIDFAConfig"); }
  void RequestServerCampaignUserGroup() { Framework::StandInCalls::Note("AdSubSystem.RequestServerCampaignUserGroup"); }
  // Counts today as an active day for the ad rules.
  void RefreshActiveDay() { Framework::StandInCalls::Note("AdSubSystem.RefreshActiveDay"); }
  // The rewarded-video shop, answered by its stand-in.
  void UpdateRVShopState() { RVShop::Instance()->UpdateRVShopState(); }
  bool IsRVShopOpen() const { return RVShop::Instance()->IsRVShopOpen(); }
  bool Time2PopUpRVShop() const { return RVShop::Instance()->Time2PopUpRVShop(); }
  // "HH:MM:SS" left on the shop's list.
  std::string GetCurRVShopListRestTimeString() const { return RVShop::Instance()->GetCurRVShopListRestTimeString(); }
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
  // Rewarded videos: from the ads manager when it has one ready (the music pauses while it plays and the
  // callback answers on a later frame whether it was watched to its end); else a test's stand-in answer
  // (rvReady, rvResult), given at once. Every play asked for is recorded by placement.
  bool CanPlayRV(const std::string& placement) const { return (rvReady || AdsRewardReady()) && !placement.empty(); }
  void PlayRV(const std::string& placement, std::function<void(bool)> cb, bool outer_reward = true);
  // By ad-table row: plays on the row's placement; a shown video grants the row's bonus (reason Ads) unless
  // `outer_reward`. A missing row answers false.
  void PlayRV(int32_t id, std::function<void(bool)> cb, bool use_limit, bool outer_reward);
  static bool AdsRewardReady();
  bool rvReady = false;
  bool rvResult = false;
  std::vector<std::string> playedRVs;
  std::vector<int32_t> playedRVRows;

  // Revive videos of the continue window: counted per day against the length of ResurrectionAdExtraCoin.
  bool CanPlayResurrectionAd();
  int32_t GetResurrectionAdIndex();
  void WatchResurrectionAd();
  // The stored coupon value: the revive-video index the coupon was earned at, plus one; 0 = no coupon. The
  // index is shifted so that a coupon earned with the day's first video (index 0) is not read as none.
  int32_t GetResurrectionDiscountIndex() const;
  void SetResurrectionDiscountIndex(int32_t stored);
  // The revive-video index of the active coupon, if there is one.
  std::optional<int32_t> ActiveResurrectionCoupon() const;
  void SetResurrectionCoupon(int32_t ad_index) { SetResurrectionDiscountIndex(ad_index + 1); }
  void ClearResurrectionCoupon() { SetResurrectionDiscountIndex(0); }

  const ControlDataJson& GetCurControlData() const { return curControlData; }
  ControlDataJson curControlData;

  bool interstitialReady = false;
  std::vector<std::string> playedInterstitials;
  bool skipPauseInt = false;
  int32_t outCount = 0;
  int32_t backCount = 0;
};
