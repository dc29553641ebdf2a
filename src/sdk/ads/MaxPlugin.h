// The ad provider over the ad-mediation client: it starts the client with the "MAX" entry of the plug-in
// configuration, keeps a rewarded ad loaded, loads interstitials once asked, creates the banner and MREC, turns
// the client's notices into the ads manager's and hands each paid impression's revenue to attribution and
// analytics.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/IAdsProvider.h"
#include "sdk/ads/MediationClient.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/ServiceProviders.h"

namespace Pluvex {

namespace MaxEvents::AppLovin {
inline constexpr const char* UserLoggedIn = "login";
inline constexpr const char* UserCreatedAccount = "registration";
inline constexpr const char* UserCompletedTutorial = "tutorial";
inline constexpr const char* UserCompletedLevel = "level";
inline constexpr const char* UserCompletedAchievement = "achievement";
inline constexpr const char* UserSpentVirtualCurrency = "vcpurchase";
inline constexpr const char* UserCompletedInAppPurchase = "iap";
inline constexpr const char* UserSentInvitation = "invite";
inline constexpr const char* UserSharedLink = "share";
}  // namespace MaxEvents::AppLovin

class MaxPlugin : public IAdsProvider, public std::enable_shared_from_this<MaxPlugin> {
 public:
  static constexpr int kLoadDebounceMs = 2000;

  void Initialize() override;
  bool PlayAds(const AdsUnitPtr& unit, const std::string& placement) override;
  bool DisposeAd(const AdsUnitPtr& unit) override;
  void DisposePlugin(const std::string& pluginName) override;
  bool IsAdsReady(const AdsUnitPtr& unit) override;
  std::vector<AdsUnitPtr> PreloadAds() override { return {}; }
  void SpendCurrency() override {}
  void SetMuted(bool muted) override;
  bool IsMuted() override;
  void ShowBanner() override;
  void HideBanner() override;
  void ShowMRec() override;
  void HideMRec() override;
  void UpdateBannerPosition(float x, float y) override;
  void UpdateMRECPosition(float x, float y) override;
  void SetBannerWidth(float width) override;
  void SetTestDeviceAdvertisingIdentifiers(const std::string& adid) override;
  void HandleLoad(AD_Type type) override;

  void LoadRewardedAd();
  void LoadInterstitial();
  void LoadBannerAd();
  void LoadMrecAd();

  bool userIdSet = false;
  std::atomic<bool> m_Need_Reward{false};
  std::string rewardedAdUnitId;
  std::string interstitialAdUnitId;
  std::string bannerAdUnitId;
  std::string mrecAdUnitId;
  std::shared_ptr<MAXConfigInfo> m_ConfigInfo;

 private:
  void OnSdkInitialized();
  void Tick();
  void OnRevenuePaid(const std::string& adUnitId, const MaxAdInfo& info);
  // Moves a notice's work to the main thread (the delayed-action manager's next check).
  static void OnMainThread(const char* what, std::function<void()> action);
  IMediationClient& Client() { return *client_; }

  std::shared_ptr<IMediationClient> client_;
};

// A provider that asks its member ad providers in order.
class GroupAdsProvider : public GroupServiceProvider {
 public:
  bool PlayAds(const AdsUnitPtr& param);
  bool IsAdsReady(const AdsUnitPtr& adsUnit);
  void PreloadAds(const std::vector<PreloadAdsParam>& preParams);
};

}  // namespace Pluvex
