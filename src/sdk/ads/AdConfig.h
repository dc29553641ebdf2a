// The ad networks' weights for rewarded ads, interstitials and offer walls, seeded once from the plug-in
// configuration and kept in the enciphered stored settings from then on, and the eCPM floors by placement.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <tsl/ordered_map.h>

#include "framework/core/Manager.h"
#include "sdk/plugins/PluginsInfoManager.h"

namespace Pluvex {

using AdWeightMap = tsl::ordered_map<std::string, int32_t>;

class AdConfig : public Framework::Singleton<AdConfig> {
 public:
  static constexpr const char* AD_GLOBAL_KEY = "ad/global";
  static constexpr const char* AD_INTERSIT_GLOBAL = "ad/globalinterstitial";
  static constexpr const char* AD_OFFERWALL_GLOBAL = "ad/globalofferwall";

  AdConfig() { ReloadConfigs(); }

  std::string AdGlobalKey() const { return AD_GLOBAL_KEY; }
  std::string InterstitialKey() const { return AD_INTERSIT_GLOBAL; }
  std::string OfferwallKey() const { return AD_OFFERWALL_GLOBAL; }

  // Reads the three stored maps; a missing one is seeded from the plug-in configuration, a stored text that does
  // not read is moved aside (one error line) and seeded. Then stores all three.
  void ReloadConfigs();
  AdWeightMap& GetAdWeight() { return AdWeight; }
  AdWeightMap& GetInterstitialWeight() { return InterstitialWeight; }
  AdWeightMap& GetOfferwallWeight() { return OfferwallWeight; }
  int32_t GetAdWeightByPluginName(const std::string& name) const;
  int32_t GetInterstitialWeightByPluginName(const std::string& name) const;
  float GetEcpmFloorByAdPlacementID(const std::string& placement) const;
  // Replace one map by the members above 0 of `newConfig`, in order, and store; none above 0 changes nothing.
  void UpdateAdConfig(const AdWeightMap* newConfig);
  void UpdateInterstitialConfig(const AdWeightMap* newConfig);
  void UpdateOfferwallConfig(const AdWeightMap* newConfig);
  void SyncAdConfig();
  void ProcessEcpmInfo(const AdsPluginInfoBase* record);

  // The stored form of a weight map: a flat object of names and 32-bit integers. None, with `why`, for a text
  // that is not one.
  static std::optional<AdWeightMap> ParseWeights(const std::string& text, std::string& why);

  AdWeightMap AdWeight;
  AdWeightMap InterstitialWeight;
  AdWeightMap OfferwallWeight;
  std::unordered_map<std::string, float> AdUnitPlacementEcpmDic;

 private:
  void ReloadMap(AdWeightMap& map, const char* key, bool offerwall);
  void Seed(AdWeightMap& map, bool offerwall);
  void Update(AdWeightMap& map, const AdWeightMap* newConfig);
};

}  // namespace Pluvex
