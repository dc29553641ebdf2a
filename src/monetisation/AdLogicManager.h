// The one place that decides whether an ad may show at a placement (a registry of fail checks per ad type, run
// in reason order) and that starts ads on the ads manager; beside it the interstitial core rules of the
// triple-match positions and the banner rules.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "config/hub/AdConfigManager.h"
#include "framework/core/Manager.h"
#include "sdk/ads/AdsUnitDefine.h"

enum class eAdInterstitial : int32_t { Free = 0, TMatchLevelFinish = 1, TMatchLevelFailed = 2 };
enum class eAdBanner : int32_t { Free = 0, TMatch = 1 };

using AD_Type = Pluvex::AD_Type;
using CommonMonetizationAdEventFailedReason = QuenlowSDK::Network::BI::CommonMonetizationAdEventFailedReason;
using CommonMonetizationAdEventType = QuenlowSDK::Network::BI::CommonMonetizationAdEventType;

// A placement monitor: checked by the rules engine about ten times a second.
class AdPlacementMonitor {
 public:
  virtual ~AdPlacementMonitor() = default;
  virtual void Check() = 0;
};

class AdLogicManager : public Framework::Manager<AdLogicManager> {
 public:
  using FailDelegate = std::function<bool(const std::string& placementId)>;
  using AdCallback = std::function<void(bool success, const std::string& text)>;
  static constexpr int64_t INTERSTITIAL_GLOBAL_CD_HV_Core = 360000;  // ms, a position without a row
  static constexpr int64_t kCommonCooldownMs = 30000;
  static constexpr int64_t kLocalCooldownSeconds = 120;
  static constexpr int32_t kBannerGroup = 100;
  static constexpr int kReasonCount = 13;

  AdLogicManager();

  // Registry.
  void RegisterFailDelegate(AD_Type type, CommonMonetizationAdEventFailedReason reason, FailDelegate check);

  // Decisions: true when the ad may show. Only the rewarded-video and interstitial ones report refusals.
  bool ShouldShowRV(const std::string& placementId, bool withBI);
  bool ShouldShowInterstitial(const std::string& placementId, bool withBI);
  bool ShouldShowBanner(const std::string& placementId, bool withBI);
  bool ShouldShowMrec(const std::string& placementId, bool withBI);
  bool ShouldShowOfferWall(const std::string& placementId, bool withBI);

  // Starts with checks: true when the ad was handed to the ads manager.
  bool TryShowRewardedVideoInternal(const std::string& placementId, AdCallback cb);
  bool TryShowInterstitialInternal(const std::string& placementId, AdCallback cb);
  bool TryShowBannerInternal(const std::string& placementId);
  bool TryShowMrecrInternal(const std::string& placementId);
  bool TryShowOfferWallInternal(const std::string& placementId, const std::string& name, int wait_request_millisecond,
                                std::function<void(bool)> show_pre_callback,
                                std::function<void(bool)> show_post_callback);
  // Starts without checks (the caller has decided).
  bool PlayRV(const std::string& placementId, AdCallback cb) { return PlayRewardVideo(placementId, std::move(cb)); }
  bool PlayInterstital(const std::string& placementId, AdCallback cb) {
    return PlayInterstitalAd(placementId, std::move(cb));
  }
  bool PlayRewardVideo(const std::string& placementId, AdCallback cb);
  bool PlayInterstitalAd(const std::string& placementId, AdCallback cb);

  // The one-shot flag: reading it clears it.
  bool specialOrder() {
    bool v = m_specialOrder;
    m_specialOrder = false;
    return v;
  }
  void set_specialOrder(bool v) { m_specialOrder = v; }

  // Monitors and counters.
  void RegisterPlacementMonitor(AdPlacementMonitor* monitor);
  void UnregisterPlacementMonitor(AdPlacementMonitor* monitor);
  void CheckMonitorPlacement();
  void AddRewardWatchCount();
  void OnAddRewardWatchCountEvent(const std::string& eventName);

  // ---- interstitial core and banner rules ----
  bool Init();
  void InitRegisterFailDelegate();
  void InitAdReward_HV_Core();
  int32_t GetAdInterstitialCurrentGroup_HV_Core();
  int32_t GetAdBannerCurrentGroup() const { return kBannerGroup; }
  const Quenlow::ConfigHub::Ad::AdInterstitial* GetInterstitialConfig_HV_Core(eAdInterstitial position) const;
  bool IsInterstitialUnlocked_HV_Core(eAdInterstitial position);
  bool IsAdCommonCooldown_HV_Core(eAdInterstitial position);
  bool IsInterstitialInCD_HV_Core(eAdInterstitial position);
  bool IsInterstitialTimesNotEnough_HV_Core(eAdInterstitial position);
  bool IsInterstitialReady_HV_Core(eAdInterstitial position);
  int32_t GetInterstitialWatchCount_HV_Core(eAdInterstitial position);
  void AddInterstitialWatchCount_HV_Core(eAdInterstitial position);
  void TryToSetAdResetTime_HV_Core();
  void ResetNonIgnoreMysteryPowerInterstitialCD(eAdInterstitial position);
  void RecordBackgroundTime();
  bool ShouldShowInterstitial_HV_Core(eAdInterstitial position, bool withBI);
  bool TryShowInterstitial_HV_Core(eAdInterstitial position);
  void EmptyInCallBack_HV_Core(eAdInterstitial position);
  bool IsMysteryPower_IOS_HV_Core(eAdInterstitial position);
  bool IsLocalInterstitialInCD_HV_Core();
  void ResetLocalInterstitial_HV_Core();
  void CleanLocalInterstitial_HV_Core() { m_lastShowLocalInterstitialTime_HV_Core = 0; }
  bool IsBannerUnlock(eAdBanner position);
  bool ShouldShowBanner(eAdBanner position);
  bool TryShowBanner(eAdBanner position);
  void OnBannerPlay(eAdBanner) {}
  void HideBanner();
  std::string Debug_GetInterstitial();
  void DEBUG_Reset_Interstitial();
  std::string DEBUG_Get_InterstitialInfo();
  std::string GetAdsStatus() const { return ""; }

  // The stored last show of a position, in ms; a stored text that is not a number is moved aside and reads 0.
  int64_t GetInterstitialLastShowTime(eAdInterstitial position);
  // Remove-ads bought (either stored flag) or a granted time without ads still running.
  static bool IsRemoveAds();
  static std::string PositionName(eAdInterstitial position);
  static std::string PositionName(eAdBanner position);
  static std::string CountKey(eAdInterstitial position);
  static std::string LastShowKey(eAdInterstitial position);

  // Where refusals, starts and completions are reported; the analytics manager unless a test swaps it.
  std::function<void(CommonMonetizationAdEventType, const std::string&, CommonMonetizationAdEventFailedReason)>
      adEventSink;
  // Where milestones go besides the analytics manager's outside tracking: the social plug-in's app events.
  std::function<void(const std::string&)> appEventSink;

  void Update() override;
  void SendAdEvent(CommonMonetizationAdEventType type, const std::string& placementId,
                   CommonMonetizationAdEventFailedReason reason);

  // Fields.
  std::array<std::optional<std::map<CommonMonetizationAdEventFailedReason, FailDelegate>>, 7> fails;
  AdCallback rewardedVideoCallback;
  AdCallback IntersititaiCallback;
  std::function<void(bool)> offerWallCallback;
  std::vector<AdPlacementMonitor*> monitorRV;
  std::map<int32_t, Quenlow::ConfigHub::Ad::AdInterstitial> AdInterstitialConfigs_HV_Core;
  std::map<int32_t, Quenlow::ConfigHub::Ad::AdBanner> AdBannerConfigs;
  int64_t backgroundStartTime_HV_Core = 0;
  bool isInit_HV_Core = false;
  int64_t m_lastShowLocalInterstitialTime_HV_Core = 0;

 private:
  bool m_specialOrder = false;
  // The walk of one type's checks; `skip` is left out. Returns the first failing reason, none when all pass.
  std::optional<CommonMonetizationAdEventFailedReason> FirstFail(AD_Type type, const std::string& placementId,
                                                                  std::optional<CommonMonetizationAdEventFailedReason> skip);
  void ScheduleRefusal(AD_Type type, const std::string& placementId, CommonMonetizationAdEventFailedReason reason);
  void OnRewardedFinished(bool rewarded, const std::string& placementId);
  void OnInterstitialFinished(bool shown, const std::string& placementId);
  float monitorDue_ = 0;
  float loadDue_ = 2.0f;
  bool loadJobDone_ = false;
  bool pendingNoAd_ = false;  // a start found nothing ready: its completion runs on the next frame
  AD_Type pendingNoAdType_ = AD_Type::Unknown;
  uint64_t configListener_ = 0;
};
