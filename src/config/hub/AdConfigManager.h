// The ad module of the configuration hub ("config_ad"): the served document of the player's group, else the
// packaged table cut down to the group, parsed into typed row lists.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "config/hub/ConfigManagerBase.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"

namespace Quenlow::ConfigHub::Ad {

// Defines the row types of the ad document, the AdTables bundle that holds a list of each served
// type, and the manager that owns the current bundle. A document is parsed into an AdTables and
// moved in whole, after which readers pick a list by row type through GetConfig. The hub drives
// the manager through the ConfigManagerBase overrides, using Guid and the minimum versions to
// decide which cached or served document it may load. Rules is kept outside the bundle because it
// serves the group check alone.
struct Version {
  int32_t AdVersion = 0;
  TABLE_COLUMNS(Version, AdVersion);
};
// UserGroup is the field InitConfig filters a local table by. AdInterstitial is a plain number
// here; inside this struct the name means the field, not the row type of the same name.
struct Mapping {
  int32_t Id = 0, UserGroup = 0, AdReward = 0, AdInterstitial = 0, RemoveAdGroup = 0;
  TABLE_COLUMNS(Mapping, Id, UserGroup, AdReward, AdInterstitial, RemoveAdGroup);
};
struct MailClaimReward {
  std::string Mail_id, Open_ui, Param;
  TABLE_COLUMNS(MailClaimReward, Mail_id, Open_ui, Param);
};
struct Global {
  int32_t RVShopOpenLevel = 0, RVShopPopUpInterval = 0, IntSucTime = 0;
  std::vector<int32_t> ResurrectionAdExtraCoin, ResurrectionAdDiscountShow;
  int32_t AdRewardLevel = 0;
  TABLE_COLUMNS(Global, RVShopOpenLevel, RVShopPopUpInterval, IntSucTime, ResurrectionAdExtraCoin,
                ResurrectionAdDiscountShow, AdRewardLevel);
};
// Rvshop_chains is kept as raw text, unlike RVshopChain::Chain, which is bound as a list of
// numbers.
struct Control {
  int32_t User_type = 0, Order = 0, Ingame_power_stra = 0, Pregame_item_stra = 0;
  std::string Rvshop_chains;
  int32_t Energy_type = 0, Resurrection_ad = 0, Bundle_strategy = 0;
  std::string Energy_strategy;
  TABLE_COLUMNS(Control, User_type, Order, Ingame_power_stra, Pregame_item_stra, Rvshop_chains, Energy_type,
                Resurrection_ad, Bundle_strategy, Energy_strategy);
};
// PlaceId is text here but a number in AdInterstitial and AdBanner, so the two kinds of id cannot
// be compared directly.
struct RVAd {
  int32_t Id = 0;
  std::string PlaceId;
  int32_t ShowInterval = 0, LimitPerDay = 0, Bonus = 0;
  std::vector<int32_t> LimitPerDayCoeffect;
  int32_t WatchTimes = 0;
  TABLE_COLUMNS(RVAd, Id, PlaceId, ShowInterval, LimitPerDay, Bonus, LimitPerDayCoeffect, WatchTimes);
};
struct Bonus {
  int32_t Id = 0, Rewardid = 0, Num = 0;
  std::string Custom_icon;
  TABLE_COLUMNS(Bonus, Id, Rewardid, Num, Custom_icon);
};
struct AdInterstitial {
  // PlaceId: the interstitial position; UnlockTMLevel: a triple-match level; ShowInterval: seconds.
  int32_t Id = 0, PlaceId = 0, GroupId = 0, UnlockTMLevel = 0, ShowInterval = 0, LimitPerDay = 0;
  TABLE_COLUMNS(AdInterstitial, Id, PlaceId, GroupId, UnlockTMLevel, ShowInterval, LimitPerDay);
};
// InitConfig does not filter by GroupId: rows of other groups stay in the list even for a local
// table, and a reader has to select its own.
struct AdBanner {
  int32_t Id = 0, PlaceId = 0, GroupId = 0, UnlockLevel = 0;
  TABLE_COLUMNS(AdBanner, Id, PlaceId, GroupId, UnlockLevel);
};
struct RemoveAd {
  int32_t Id = 0, GroupId = 0, TmUnlockLevel = 0, ShowInterval = 0, LimitPerDay = 0;
  std::vector<int32_t> TmRemoveAdsGiftId;
  TABLE_COLUMNS(RemoveAd, Id, GroupId, TmUnlockLevel, ShowInterval, LimitPerDay, TmRemoveAdsGiftId);
};
// The row type's own name ends in List, hence the doubled RVshopListList for the list of these
// rows.
struct RVshopList {
  int32_t Id = 0;
  std::string List;
  std::vector<int32_t> Colorlist;
  TABLE_COLUMNS(RVshopList, Id, List, Colorlist);
};
struct RVshopChain {
  int32_t Id = 0;
  std::vector<int32_t> Chain;
  TABLE_COLUMNS(RVshopChain, Id, Chain);
};
// Open_time and End_time stay as text; nothing in this module turns them into times.
struct ActivityControl {
  int32_t Activity = 0;
  std::string Open_time, End_time;
  int32_t Open_level = 0;
  std::string Res_name;
  int32_t Last_time = 0, Last_type = 0;
  TABLE_COLUMNS(ActivityControl, Activity, Open_time, End_time, Open_level, Res_name, Last_time, Last_type);
};
// HasGroup compares GroupId and nothing else; the condition fields (DataKey, Operator, DataType,
// DataValue) are carried but not evaluated here.
struct Rules {
  std::string GroupName;
  int32_t GroupId = 0;
  std::string DataKey, Operator, DataType, DataValue, Desc;
  TABLE_COLUMNS(Rules, GroupName, GroupId, DataKey, Operator, DataType, DataValue, Desc);
};

// All thirteen row lists of one document.
struct AdTables {
  // A new table needs more than a list here: a row struct, a key in kTableKeys, a name in
  // SubModules, a bind line in TryParseJsonData and a branch in GetConfig.
  std::vector<Version> VersionList;
  std::vector<Mapping> MappingList;
  std::vector<MailClaimReward> MailClaimRewardList;
  std::vector<Global> GlobalList;
  std::vector<Control> ControlList;
  std::vector<RVAd> RVAdList;
  std::vector<Bonus> BonusList;
  std::vector<AdInterstitial> AdInterstitialList;
  std::vector<AdBanner> AdBannerList;
  std::vector<RemoveAd> RemoveAdList;
  std::vector<RVshopList> RVshopListList;
  std::vector<RVshopChain> RVshopChainList;
  std::vector<ActivityControl> ActivityControlList;
};

// AdTables is a base rather than a member so that the lists can be replaced as one value and *this
// can be passed as the parse target.
class AdConfigManager : public ConfigManagerBase, public AdTables, public Framework::Singleton<AdConfigManager> {
 public:
  // The hub refuses a served document below the minimum and clears a cached one. Version 14 is
  // thus accepted by a debug build (12) but not by a release build (15).
  static constexpr int32_t DebugVersionMinIOS = 12;
  static constexpr int32_t DebugVersionMinAndroid = 12;
  static constexpr int32_t ReleaseVersionMinIOS = 15;
  static constexpr int32_t ReleaseVersionMinAndroid = 15;
  static constexpr const char* kAssetName = "ad";

  // The hub's key for this module in its registry, its requests, the reply maps and the stored
  // cache; it differs from kAssetName, which names the packaged asset.
  std::string Guid() const override { return "config_ad"; }
  int32_t VersionMinIOS() const override { return ClientBuild::isDebug ? DebugVersionMinIOS : ReleaseVersionMinIOS; }
  int32_t VersionMinAndroid() const override {
    return ClientBuild::isDebug ? DebugVersionMinAndroid : ReleaseVersionMinAndroid;
  }
  const std::vector<std::string>& SubModules() const override;
  // True when all thirteen table keys are there ("rules" is not needed).
  bool CheckTable(const nlohmann::json& table) const override;
  // Reads a whole document into `out`; on any failure `out` is untouched and the answer is false.
  bool TryParseJsonData(const std::string& text, AdTables& out) const;
  // Parses into the current lists, all or none.
  bool TryParseJsonData(const std::string& text) { return TryParseJsonData(text, *this); }
  // The hub passes either both values, from its cache, or neither.
  void InitConfig(const std::optional<::MetaData>& metaData, const std::optional<std::string>& jsonData) override;
  // Not a pure query: the first call may load the asset and fill RulesList.
  bool HasGroup(int32_t groupId) override;

  // The readers call it with None and -1. Throws std::invalid_argument naming "subModule" for another T.
  template <typename T>
  const std::vector<T>& GetConfig(CacheOperate cacheOp, int64_t cacheDuration) {
    BeforeGetConfig(cacheOp, cacheDuration);
    // The branch is chosen at compile time and returns the live member, not a copy. A later
    // InitConfig replaces the rows behind the reference, so do not keep iterators or row pointers
    // across a reload.
    if constexpr (std::is_same_v<T, Version>) return VersionList;
    else if constexpr (std::is_same_v<T, Mapping>) return MappingList;
    else if constexpr (std::is_same_v<T, MailClaimReward>) return MailClaimRewardList;
    else if constexpr (std::is_same_v<T, Global>) return GlobalList;
    else if constexpr (std::is_same_v<T, Control>) return ControlList;
    else if constexpr (std::is_same_v<T, RVAd>) return RVAdList;
    else if constexpr (std::is_same_v<T, Bonus>) return BonusList;
    else if constexpr (std::is_same_v<T, AdInterstitial>) return AdInterstitialList;
    else if constexpr (std::is_same_v<T, AdBanner>) return AdBannerList;
    else if constexpr (std::is_same_v<T, RemoveAd>) return RemoveAdList;
    else if constexpr (std::is_same_v<T, RVshopList>) return RVshopListList;
    else if constexpr (std::is_same_v<T, RVshopChain>) return RVshopChainList;
    else if constexpr (std::is_same_v<T, ActivityControl>) return ActivityControlList;
    else throw std::invalid_argument("subModule");
  }

  // Outside AdTables, so loading a new document leaves the rules in place.
  std::vector<Rules> RulesList;  // read by HasGroup only, once
};

}  // namespace Quenlow::ConfigHub::Ad
