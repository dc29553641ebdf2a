// The plug-in configuration: which plug-ins the build uses, with their keys, tokens and ad placements, read once
// from the enciphered resource "PluginsConfig".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/core/Manager.h"
#include "framework/utils/Reflection.h"

namespace Pluvex {

struct KVPair {
  std::string key;
  std::string value;
  REFLECT_FIELDS(KVPair, key, value)
};

class PluginsInfoBase {
 public:
  virtual ~PluginsInfoBase() = default;
  std::string pluginName;
  REFLECT_FIELDS(PluginsInfoBase, pluginName)
};

class AdsPluginInfoBase : public PluginsInfoBase {
 public:
  int32_t adsWeight = 0;
  int32_t interstitialWeight = 0;
  std::vector<KVPair> iOSInterstitialPlacementsWithEcpmFloor, AndroidInterstitialPlacementsWithEcpmFloor,
      iOSRewardedPlacementsWithEcpmFloor, AndroidRewardedPlacementsWithEcpmFloor, iOSOfferWallPlacements,
      AndroidOfferWallPlacements, iOSBannerPlacementsWithEcpmFloor, AndroidBannerPlacementsWithEcpmFloor,
      iOSMRECPlacementsWithEcpmFloor, AndroidMRECPlacementsWithEcpmFloor;
  REFLECT_FIELDS(AdsPluginInfoBase, adsWeight, interstitialWeight, iOSInterstitialPlacementsWithEcpmFloor,
                 AndroidInterstitialPlacementsWithEcpmFloor, iOSRewardedPlacementsWithEcpmFloor,
                 AndroidRewardedPlacementsWithEcpmFloor, iOSOfferWallPlacements, AndroidOfferWallPlacements,
                 iOSBannerPlacementsWithEcpmFloor, AndroidBannerPlacementsWithEcpmFloor,
                 iOSMRECPlacementsWithEcpmFloor, AndroidMRECPlacementsWithEcpmFloor)
};

// The ad networks' entries. Of their own fields only MAX's SDK key is read (by the mediation adapter); the others
// are carried for their networks.
#define PLUVEX_AD_NETWORK_INFO(Name, Key, ...)  \
  class Name : public AdsPluginInfoBase {       \
   public:                                       \
    Name() { pluginName = Key; }                 \
    __VA_ARGS__                                  \
  };
#define PLUVEX_OWN(Name, ...) REFLECT_FIELDS(Name, __VA_ARGS__)
PLUVEX_AD_NETWORK_INFO(AdmobConfigInfo, "Admob", std::string iOSAppID; std::string AndroidAppID;
                       PLUVEX_OWN(AdmobConfigInfo, iOSAppID, AndroidAppID))
PLUVEX_AD_NETWORK_INFO(AdColonyConfigInfo, "AdColony", std::string iOSAppID; std::string iOSZoneID;
                       std::string AndroidAppID; std::string AndroidZoneID;
                       PLUVEX_OWN(AdColonyConfigInfo, iOSAppID, iOSZoneID, AndroidAppID, AndroidZoneID))
PLUVEX_AD_NETWORK_INFO(AudienceConfigInfo, "AudienceNetWork")
PLUVEX_AD_NETWORK_INFO(ChartboostConfigInfo, "Chartboost", std::string iOSAppID; std::string iOSAppSecret;
                       std::string AndroidAppID; std::string AndroidAppSecret; bool supportRewardVideo = false;
                       bool supportInterstitial = false;
                       PLUVEX_OWN(ChartboostConfigInfo, iOSAppID, iOSAppSecret, AndroidAppID, AndroidAppSecret,
                                  supportRewardVideo, supportInterstitial))
PLUVEX_AD_NETWORK_INFO(IronSourceConfigInfo, "IronSource", std::string iOSAppKey; std::string AndroidAppKey;
                       bool ExclusivehMaxiOS = false; bool ExclusivehMaxAndroid = false;
                       PLUVEX_OWN(IronSourceConfigInfo, iOSAppKey, AndroidAppKey, ExclusivehMaxiOS,
                                  ExclusivehMaxAndroid))
PLUVEX_AD_NETWORK_INFO(HostAdsConfigInfo, "HostAds", std::string iOSAppID; std::string AndroidAppID;
                       PLUVEX_OWN(HostAdsConfigInfo, iOSAppID, AndroidAppID))
PLUVEX_AD_NETWORK_INFO(AppLovinConfigInfo, "AppLovin", std::string SDKKey; PLUVEX_OWN(AppLovinConfigInfo, SDKKey))
PLUVEX_AD_NETWORK_INFO(MAXConfigInfo, "MAX", std::string SDKKey; PLUVEX_OWN(MAXConfigInfo, SDKKey))
PLUVEX_AD_NETWORK_INFO(TapjoyConfigInfo, "Tapjoy", std::string iOSSDKKey; std::string AndroidSDKKey;
                       PLUVEX_OWN(TapjoyConfigInfo, iOSSDKKey, AndroidSDKKey))
#undef PLUVEX_OWN
#undef PLUVEX_AD_NETWORK_INFO

class AdjustConfigInfo : public PluginsInfoBase {
 public:
  AdjustConfigInfo() { pluginName = "Adjust"; }
  std::string appToken;
  std::vector<KVPair> events;
  std::vector<KVPair> trackers;
  // Carried, never read.
  std::string appTokenAmazon;
  std::vector<KVPair> eventsAmazon;
  std::vector<KVPair> trackersAmazon;
  REFLECT_FIELDS(AdjustConfigInfo, appToken, events, trackers, appTokenAmazon, eventsAmazon, trackersAmazon)

  const std::string& GetAppToken() const { return appToken; }
  // The value of the first event pair of that key (exact comparison), else the empty text.
  std::string GetValue(const std::string& key) const;
  std::string GetTrackerToken(const std::string& name) const;
};

class FacebookConfigInfo : public PluginsInfoBase {
 public:
  FacebookConfigInfo() { pluginName = "FaceBook"; }
  std::string AppID;
  REFLECT_FIELDS(FacebookConfigInfo, AppID)
};

class FirebaseConfigInfo : public PluginsInfoBase {
 public:
  FirebaseConfigInfo() { pluginName = "FireBase"; }
};

class OneSignalConfigInfo : public PluginsInfoBase {
 public:
  OneSignalConfigInfo() { pluginName = "OneSignal"; }
  std::string appID;
  REFLECT_FIELDS(OneSignalConfigInfo, appID)
};

class APTPluginInfo : public PluginsInfoBase {
 public:
  APTPluginInfo() { pluginName = "AndroidPerformanceTuner"; }
  std::string APIKey;
  REFLECT_FIELDS(APTPluginInfo, APIKey)
};

struct PluginConfigInfo {
  std::unordered_map<std::string, std::shared_ptr<PluginsInfoBase>> m_Map;
};

class PluginsInfoManager : public Framework::Singleton<PluginsInfoManager> {
 public:
  static constexpr const char* kResource = "PluginsConfig";

  // Loads the configuration; without one the map is empty (said once) and every plug-in stays off.
  PluginsInfoManager();

  // Null when the resource is missing. A text that does not decipher or is not a JSON object is one error line
  // and an empty configuration; so is an entry with a member of the wrong kind, which is left out alone.
  static std::shared_ptr<PluginConfigInfo> LoadPluginConfig(bool autoDecrypt);
  // The same over a text (enciphered when autoDecrypt); `where` names it in the lines.
  static std::shared_ptr<PluginConfigInfo> ReadPluginConfig(const std::string& text, bool autoDecrypt,
                                                            const std::string& where = kResource);

  bool UsePlugin(std::string_view pluginName) const;
  template <typename T>
  std::shared_ptr<T> GetPluginConfig(std::string_view pluginName) const {
    auto entry = Find(pluginName);
    return entry ? std::dynamic_pointer_cast<T>(entry) : nullptr;
  }
  // The authoring-time writer: the configuration's JSON, enciphered, written to "Resources/PluginsConfig.txt" of
  // the data folder.
  static void SaveToResourceJson(const PluginConfigInfo& info);
  static std::string ToJson(const PluginConfigInfo& info);

  std::shared_ptr<PluginConfigInfo> m_ConfigInfo;

 private:
  // Logs "Don't contain the plugin config : " for a name the map lacks.
  std::shared_ptr<PluginsInfoBase> Find(std::string_view pluginName) const;
};

}  // namespace Pluvex
