// The triple-match mode's user-group configuration: which level set, shop offers, recharge pack, pass and
// revive offers the player's group gets.
#pragma once
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "config/hub/ConfigManagerBase.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"

namespace TMatchLevelConfig {

// Declares five row types and a manager that keeps one list for each. Typed reads go through
// GetConfig, which runs BeforeGetConfig and then picks the list by row type. Incoming JSON is
// parsed by TryParseJsonData, which is const and writes to a Staged value, so parsing itself
// cannot touch the lists readers see. A Mapping row shares its group columns with the other types:
// IapGroup with Store, RechargeGroup with Recharge and ReviveGroup with ReviveMapping.
struct Mapping {
  int32_t Id = 0, UserGroup = 0, LevelUserGroup = 0, IapGroup = 0, RechargeGroup = 0, BpGroup = 0, ReviveGroup = 0;
  TABLE_COLUMNS(Mapping, Id, UserGroup, LevelUserGroup, IapGroup, RechargeGroup, BpGroup, ReviveGroup);
};
struct Store {
  int32_t Id = 0, IapGroup = 0, ShopId = 0, OrderId = 0, PopUp = 0;
  TABLE_COLUMNS(Store, Id, IapGroup, ShopId, OrderId, PopUp);
};
struct Recharge {
  int32_t Id = 0, RechargeGroup = 0;
  bool IsOpen = false;
  int32_t OpenLevel = 0;
  std::vector<int32_t> Gifts, FinalRewardId, FinalRewardCnt;
  TABLE_COLUMNS(Recharge, Id, RechargeGroup, IsOpen, OpenLevel, Gifts, FinalRewardId, FinalRewardCnt);
};
struct ReviveMapping {
  int32_t Id = 0, ReviveGroup = 0;
  bool IsOpen = false;
  int32_t OpenLevel = 0, FirstShow = 0, Cd = 0;
  std::vector<int32_t> Gift1, Gift2, Gift3;
  TABLE_COLUMNS(ReviveMapping, Id, ReviveGroup, IsOpen, OpenLevel, FirstShow, Cd, Gift1, Gift2, Gift3);
};
// GetConfig has no branch for this type, so GetConfig<Rules> throws; the rows are held in the
// public RulesList.
struct Rules {
  std::string GroupName;
  int32_t GroupId = 0;
  std::string DataKey, Operator, DataType, DataValue, Desc;
  TABLE_COLUMNS(Rules, GroupName, GroupId, DataKey, Operator, DataType, DataValue, Desc);
};

}  // namespace TMatchLevelConfig

class TMatchLevelConfigManager : public ConfigManagerBase, public Framework::Singleton<TMatchLevelConfigManager> {
 public:
  using Mapping = TMatchLevelConfig::Mapping;
  using Store = TMatchLevelConfig::Store;
  using Recharge = TMatchLevelConfig::Recharge;
  using ReviveMapping = TMatchLevelConfig::ReviveMapping;
  using Rules = TMatchLevelConfig::Rules;

  static constexpr int32_t DebugVersionMinIOS = 12;
  static constexpr int32_t DebugVersionMinAndroid = 12;
  static constexpr int32_t ReleaseVersionMinIOS = 15;
  static constexpr int32_t ReleaseVersionMinAndroid = 15;
  static constexpr const char* kAssetName = "tmatchlevel";

  std::string Guid() const override { return "config_tmatchlevel"; }
  // The minimum follows the build kind: a debug build answers 12, a release build 15.
  int32_t VersionMinIOS() const override { return ClientBuild::isDebug ? DebugVersionMinIOS : ReleaseVersionMinIOS; }
  int32_t VersionMinAndroid() const override {
    return ClientBuild::isDebug ? DebugVersionMinAndroid : ReleaseVersionMinAndroid;
  }
  const std::vector<std::string>& SubModules() const override;
  bool CheckTable(const nlohmann::json& table) const override;
  bool HasGroup(int32_t groupId) override;
  void InitConfig(const std::optional<::MetaData>& metaData, const std::optional<std::string>& jsonData) override;
  // The readers call it with None and -1. Throws std::out_of_range naming "subModule" for another T.
  template <typename T>
  const std::vector<T>& GetConfig(CacheOperate cacheOp, int64_t cacheDuration) {
    // Runs ahead of the type branches, so for an unsupported row type it has already run when the
    // exception is thrown.
    BeforeGetConfig(cacheOp, cacheDuration);
    // The branch is settled at compile time, so each instantiation keeps one return or the throw.
    // The result refers to the member list itself, so references to its rows do not survive a
    // refill of that list.
    if constexpr (std::is_same_v<T, Mapping>) return MappingList;
    else if constexpr (std::is_same_v<T, Store>) return StoreList;
    else if constexpr (std::is_same_v<T, Recharge>) return RechargeList;
    else if constexpr (std::is_same_v<T, ReviveMapping>) return ReviveMappingList;
    else throw std::out_of_range("subModule");
  }

  std::vector<Mapping> MappingList;
  std::vector<Store> StoreList;
  std::vector<Recharge> RechargeList;
  std::vector<ReviveMapping> ReviveMappingList;
  std::vector<Rules> RulesList;

 private:
  // Carries the same four row types that GetConfig serves, so one parse can be completed before
  // its rows replace anything.
  struct Staged {
    std::vector<Mapping> mapping;
    std::vector<Store> store;
    std::vector<Recharge> recharge;
    std::vector<ReviveMapping> revive;
  };
  bool TryParseJsonData(const std::string& configJson, Staged& out) const;
};
