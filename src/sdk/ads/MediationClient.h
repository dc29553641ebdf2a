// The ad-mediation client as the mediation adapter sees it: loads, readiness and shows of the rewarded,
// interstitial, banner and MREC formats, and the notices it sends back (from any thread). The desktop one is
// the schedule-driven network of DesktopAdNetwork; tests put scripted ones in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Pluvex {

struct MaxAdInfo {
  double revenue = 0;
  std::string adFormat, networkName, placement, adUnitIdentifier;
};
struct MaxErrorInfo {
  int32_t code = 0;
  std::string message;
};
struct MaxReward {
  std::string label;
  int32_t amount = 0;
};

enum class MaxBannerPosition : int32_t { BottomCenter = 0, Centered = 1 };

// The notices, one handler each; the adapter sets them before the client can send any. A handler may run on
// any thread.
struct MediationNotices {
  using Info = std::function<void(const std::string& adUnitId, const MaxAdInfo& info)>;
  using Failed = std::function<void(const std::string& adUnitId, const MaxErrorInfo& error)>;
  using DisplayFailed =
      std::function<void(const std::string& adUnitId, const MaxErrorInfo& error, const MaxAdInfo& info)>;
  std::function<void()> initialized;
  Info rewardedLoaded, rewardedDisplayed, rewardedClicked, rewardedHidden, rewardedRevenuePaid;
  Failed rewardedLoadFailed;
  DisplayFailed rewardedDisplayFailed;
  std::function<void(const std::string& adUnitId, const MaxReward& reward, const MaxAdInfo& info)> rewardedReceivedReward;
  Info interstitialLoaded, interstitialDisplayed, interstitialClicked, interstitialHidden, interstitialRevenuePaid;
  Failed interstitialLoadFailed;
  DisplayFailed interstitialDisplayFailed;
  Info bannerRevenuePaid, mrecRevenuePaid;
};

class IMediationClient {
 public:
  virtual ~IMediationClient() = default;
  MediationNotices notices;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  virtual void SetUserId(const std::string& userId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, uint32_t rgba) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void UpdateBannerPosition(const std::string& adUnitId, float x, float y) = 0;
  virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
  virtual void CreateMRec(const std::string& adUnitId, MaxBannerPosition position) = 0;
  virtual void ShowMRec(const std::string& adUnitId) = 0;
  virtual void HideMRec(const std::string& adUnitId) = 0;
  virtual void UpdateMRecPosition(const std::string& adUnitId, float x, float y) = 0;

  virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool IsMuted() = 0;
};

// The client in use: the desktop network unless a test installed another; a test reset puts the start-up's back.
struct MediationClient {
  static IMediationClient& Current();
  static std::shared_ptr<IMediationClient> Shared();
  // Null puts the desktop network back.
  static void Set(std::shared_ptr<IMediationClient> client);
};

}  // namespace Pluvex
