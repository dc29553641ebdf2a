// One ad unit as the ads manager sees it (a loaded ad or a request), its formats and the ad message records.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/plugins/PluginStructs.h"

namespace Pluvex {

enum class AD_Type : int32_t {
  Unknown = 0,
  Interstitial = 1,
  RewardVideo = 2,
  CrossPromotion = 3,
  Banner = 4,
  OfferWall = 5,
  Mrec = 6,
  Count = 7
};
const char* AD_TypeName(AD_Type type);

enum class AD_Event_Type : int32_t { Impression = 0, Click = 1 };
enum class AD_PlayingProgress : int32_t { Idle = 0, Playing = 1, Rewarded = 2 };

class AdsUnitDefine {
 public:
  // "{m_PluginParam}@{m_PluginName}", made on first use.
  const std::string& GetKey();

  std::string _key;
  std::string m_PluginParam;
  std::string m_PluginName;
  std::string m_Placement;
  AD_Type m_Type = AD_Type::Unknown;
  bool m_DestorySelf = true;
  float m_EcpmFloor = 0;
  int32_t m_Weight = 0;
  bool m_Need_Reward = false;
  std::function<void(bool)> show_pre_callback;
  std::function<void(bool)> show_post_callback;
  int32_t m_wait_request_millisecond = 0;
};

using AdsUnitPtr = std::shared_ptr<AdsUnitDefine>;

struct MSGAdsLoaded : PluginStructs::MessageBase {
  AdsUnitPtr adsUnit;
};
struct MSGAdsWatched : PluginStructs::MessageBase {
  AdsUnitPtr adsUnit;
};
struct MSGAdsPlayFinished : PluginStructs::MessageBase {
  AdsUnitPtr adsUnit;
};
struct MSGAdsAvailabilityChanged : PluginStructs::MessageBase {
  AdsUnitPtr adsUnit;
  bool newAvailability = false;
};
struct RETAdsUnitArray {
  std::vector<AdsUnitPtr> units;
};
struct PreloadAdsParam {
  std::string m_Placement;
  AD_Type m_Type = AD_Type::Unknown;
};

// Declared beside the manager; nothing uses them.
enum class AdUnitProgress : int32_t { Inited = 0, Loading = 1, Loaded = 2, Watching = 3, Watched = 4 };
class AdUnit {
 public:
  AdUnitProgress m_Progress = AdUnitProgress::Inited;
  AdsUnitPtr m_AdsUnitDefine = std::make_shared<AdsUnitDefine>();
  bool disposed = false;
  void Cache() {}
  void Play() {}
  void Dispose() {}
  bool IsReady() const { return false; }
  std::string GetPlacement() const { return ""; }
};
struct AdPlacement {
  std::string m_PlacementId;
  float m_EcpmFloor = 0;
  AdUnit m_AdUnit;
};

// Orders and picks ready units: higher eCPM floor first, then higher weight.
struct AdDispatcher {
  static void SortAdUnits(std::vector<AdsUnitPtr>* sources);
  // None for an absent or empty list; otherwise the best unit, taken out of the list when asked.
  static AdsUnitPtr PickAdsUnitDefine(std::vector<AdsUnitPtr>* sources, bool removeOriginAdsUnit);
};

}  // namespace Pluvex
