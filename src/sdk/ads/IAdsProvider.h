// The ad provider the ads manager drives: load, readiness and show of its units, banner, MREC and offer wall.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/ads/AdsUnitDefine.h"
#include "sdk/plugins/ServiceProviders.h"

namespace Pluvex {

class IAdsProvider : public IServiceProvider {
 public:
  virtual std::string ToString() const { return "[AdProvider.Config myDefine:" + m_PluginDefine.ToString() + "]"; }
  virtual void Initialize() = 0;
  // True when a show was started.
  virtual bool PlayAds(const AdsUnitPtr& unit, const std::string& placement) = 0;
  virtual bool DisposeAd(const AdsUnitPtr& unit) = 0;
  virtual bool IsAdsReady(const AdsUnitPtr& unit) = 0;
  // May answer no list (empty).
  virtual std::vector<AdsUnitPtr> PreloadAds() = 0;
  virtual void SpendCurrency() = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool IsMuted() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowMRec() = 0;
  virtual void HideMRec() = 0;
  virtual void UpdateBannerPosition(float x, float y) = 0;
  virtual void UpdateMRECPosition(float x, float y) = 0;
  virtual void SetBannerWidth(float width) = 0;
  virtual void SetTestDeviceAdvertisingIdentifiers(const std::string& adid) = 0;
  virtual void HandleLoad(AD_Type type) = 0;

  int32_t m_RewardWeight = 0;
  int32_t m_InterstitialWeight = 0;
  int32_t m_MaxRetryTimes = 0;
  float m_RetryCacheWaitSeconds = 0;
  float m_StartPlayAdsTime = 0;
  AD_PlayingProgress m_VideoPlayProgress = AD_PlayingProgress::Idle;
};

}  // namespace Pluvex
