// The desktop's ad network: it loads, fills and ends ads on the schedule of "Settings/DesktopAds" (per format a
// fill delay, a no-fill on every Nth load, a video length and a revenue per impression), counted in the game's
// frame time. A shown rewarded video or interstitial is a placeholder the player watches (the window registered
// as its presenter) and may close early (no reward). It serves nothing before the player's consent is known.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/MediationClient.h"

namespace Pluvex {

struct DesktopAdFormatSchedule {
  double fillDelaySeconds = 2;
  int32_t noFillEvery = 0;  // 0: every load fills
  double videoSeconds = 15;
  double revenuePerImpression = 0;
};

struct DesktopAdSchedule {
  static constexpr const char* kPath = "Settings/DesktopAds";
  DesktopAdFormatSchedule rewarded{2, 0, 15, 0.012};
  DesktopAdFormatSchedule interstitial{2, 0, 5, 0.006};
  DesktopAdFormatSchedule banner{1, 0, 0, 0.0005};
  DesktopAdFormatSchedule mrec{1, 0, 0, 0.001};

  // The schedule of a text: an object with the members "rewarded", "interstitial", "banner" and "mrec" (each
  // optional, with its optional members). None, with `why`, for a text that is not one.
  static std::optional<DesktopAdSchedule> Read(const std::string& text, std::string& why);
  // The shipped asset's schedule; a missing or malformed one is one error line and the defaults.
  static DesktopAdSchedule Load();
};

// A rewarded video or interstitial on screen.
struct DesktopAdShow {
  bool rewarded = false;
  std::string adUnitId;
  std::string placement;
  double elapsed = 0;
  double length = 0;
};

class DesktopAdNetwork : public IMediationClient, public std::enable_shared_from_this<DesktopAdNetwork> {
 public:
  explicit DesktopAdNetwork(std::optional<DesktopAdSchedule> schedule = std::nullopt);
  // The network in use when it is the desktop one, else null.
  static DesktopAdNetwork* Active();
  // What opens the placeholder window when a show starts (the window layer registers it).
  static void SetPresenter(std::function<void()> presenter);

  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  void SetVerboseLogging(bool) override {}
  void SetUserId(const std::string& userId) override;
  void LoadRewardedAd(const std::string& adUnitId) override { Load(adUnitId, true); }
  bool IsRewardedAdReady(const std::string& adUnitId) override { return Ready(adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
    Show(adUnitId, placement, true);
  }
  void LoadInterstitial(const std::string& adUnitId) override { Load(adUnitId, false); }
  bool IsInterstitialReady(const std::string& adUnitId) override { return Ready(adUnitId); }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
    Show(adUnitId, placement, false);
  }
  void CreateBanner(const std::string& adUnitId, MaxBannerPosition) override { bannerId_ = adUnitId; }
  void SetBannerBackgroundColor(const std::string&, uint32_t) override {}
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string&) override { bannerShown_ = false; }
  void UpdateBannerPosition(const std::string&, float, float) override {}
  void SetBannerWidth(const std::string&, float) override {}
  void CreateMRec(const std::string& adUnitId, MaxBannerPosition) override { mrecId_ = adUnitId; }
  void ShowMRec(const std::string& adUnitId) override;
  void HideMRec(const std::string&) override { mrecShown_ = false; }
  void UpdateMRecPosition(const std::string&, float, float) override {}
  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>&) override {}
  void SetMuted(bool muted) override { muted_ = muted; }
  bool IsMuted() override { return muted_; }

  // The show on screen, if any, and its seconds left (rounded up).
  const DesktopAdShow* CurrentShow() const { return show_ ? &*show_ : nullptr; }
  int32_t SecondsLeft() const;
  // The player closes the show: before its end a rewarded video earns nothing.
  void Close();
  // Loads asked for, per format, since the start.
  int32_t rewardedLoads = 0;
  int32_t interstitialLoads = 0;
  const DesktopAdSchedule& Schedule() const { return schedule_; }

 private:
  enum class UnitState { Loading, Filled, Showing };
  struct Unit {
    bool rewarded = false;
    UnitState state = UnitState::Loading;
    bool fills = false;
    double waited = 0;
    int32_t startFrame = -1;
  };
  void Load(const std::string& adUnitId, bool rewarded);
  bool Ready(const std::string& adUnitId) const;
  void Show(const std::string& adUnitId, const std::string& placement, bool rewarded);
  void Tick();
  void Hide(bool reward);
  MaxAdInfo Info(const std::string& adUnitId, const char* format, const std::string& placement, double revenue) const;
  static bool ConsentKnown();

  DesktopAdSchedule schedule_;
  bool started_ = false;
  bool initializedSent_ = false;
  bool muted_ = false;
  std::map<std::string, Unit> units_;
  std::optional<DesktopAdShow> show_;
  int32_t showStartFrame_ = -1;
  bool displayedSent_ = false;
  std::string bannerId_, mrecId_;
  bool bannerShown_ = false, mrecShown_ = false;
};

}  // namespace Pluvex
