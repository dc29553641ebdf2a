// The offer-strategy table "Configs/Home/strategy": the global switches, the booster offer ladders and positions,
// the energy-fill offers, the bundle strategies and bundles, and the endless shop's chains, lists and steps.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "config/tables/PackagedTableDocument.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"
#include "monetisation/BundleDiscountJson.h"
#include "monetisation/ShopRows.h"

namespace Quenlow {

struct StrategyGlobalJson {
  int32_t InGamePowerTryLevelCount = 0;
  int32_t PreGameItemTryLevelCount = 0;
  int32_t PreGameItemUnlockLevel = 0;
  int32_t InGamePowerUnlockLevel = 0;
  int32_t BundleUnlockLevel = 0;
  int32_t BundlePopUpInterval = 0;  // minutes
  int32_t InGamePowerFailInterval = 0;  // minutes
  int32_t PreGameItemFailInterval = 0;  // minutes
  int32_t EndlessShopUnlockLevel = 0;
  int32_t EndlessShopChain = 0;
  int32_t EndlessShopDuration = 0;  // days
  int32_t EndlessShopSkip = 0;      // days
  TABLE_COLUMNS(StrategyGlobalJson, InGamePowerTryLevelCount, PreGameItemTryLevelCount, PreGameItemUnlockLevel,
                InGamePowerUnlockLevel, BundleUnlockLevel, BundlePopUpInterval, InGamePowerFailInterval,
                PreGameItemFailInterval, EndlessShopUnlockLevel, EndlessShopChain, EndlessShopDuration, EndlessShopSkip);
};

// Rewarded-video ids of the ad table, one per in-level booster.
struct InGamePowerPosJson {
  int32_t id = 0;
  int32_t type = 0;  // 0: the values are rewarded-video ids
  int32_t hammer = 0;
  int32_t rocket = 0;
  int32_t plane = 0;
  int32_t shuffle = 0;
  TABLE_COLUMNS(InGamePowerPosJson, id, type, hammer, rocket, plane, shuffle);
  int32_t GetByResourceId(int32_t resourceId) const;
};

// Rewarded-video ids of the ad table, one per pre-level item.
struct PreGameItemPosJson {
  int32_t id = 0;
  int32_t type = 0;
  int32_t rocket = 0;
  int32_t bomb = 0;
  int32_t lightball = 0;
  TABLE_COLUMNS(PreGameItemPosJson, id, type, rocket, bomb, lightball);
  int32_t GetByResourceId(int32_t resourceId) const;
};

// One level of an offer ladder; `next_level` is the level one step down.
struct StrategyLevelJson {
  int32_t id = 0;
  int32_t next_level = 0;
  int32_t group = 0;
  int32_t stable_item = 0;
  int32_t test_item = 0;
  int32_t test_num = 0;
  int32_t fail_num = 0;
  TABLE_COLUMNS(StrategyLevelJson, id, next_level, group, stable_item, test_item, test_num, fail_num);
};
using InGamePowerStrategyJson = StrategyLevelJson;
using PreGameItemStrategyJson = StrategyLevelJson;

struct EnergyFillStrategyJson {
  int32_t id = 0;
  int32_t type = 0;  // 0: rewarded video
  int32_t item = 0;  // rewarded-video id
  TABLE_COLUMNS(EnergyFillStrategyJson, id, type, item);
};

struct BundleStrategyJson {
  int32_t id = 0;
  int32_t next_level = 0;
  std::vector<int32_t> try_bundle;     // for players who never paid
  int32_t try_interval = 0;            // hours
  std::vector<int32_t> normal_bundle;  // for paying players
  int32_t normal_interval = 0;         // hours
  TABLE_COLUMNS(BundleStrategyJson, id, next_level, try_bundle, try_interval, normal_bundle, normal_interval);
};

// One endless-shop cycle: its lists, in order.
struct EndlessShopChainJson {
  int32_t id = 0;
  std::vector<int32_t> chain;
  TABLE_COLUMNS(EndlessShopChainJson, id, chain);
};

class StrategyDataConfigManager : public Framework::Singleton<StrategyDataConfigManager>,
                                  public Config::PackagedTableDocument {
 public:
  template <typename Row>
  using Rows = tsl::ordered_map<int32_t, std::shared_ptr<const Row>>;

  static constexpr const char* kAssetPath = "Configs/Home/strategy";
  StrategyDataConfigManager() : PackagedTableDocument(kAssetPath, "strategy") {}
  // Reads the packaged table; a missing or empty one logs "Load homedata error!" and loads nothing.
  void InitConfigs();

  // The global row; null until a table with one has been read.
  std::shared_ptr<const StrategyGlobalJson> GlobalData;

  std::shared_ptr<const InGamePowerPosJson> GetInGamePowerPosData(int32_t id) const;
  std::shared_ptr<const InGamePowerStrategyJson> GetInGamePowerStrategyData(int32_t id) const;
  // The first level, in file order, whose `next_level` is `id`.
  std::shared_ptr<const InGamePowerStrategyJson> GetInGamePowerStrategyUpperLevel(int32_t id) const;
  // The level of `group` that no other level of it names as its next one.
  std::shared_ptr<const InGamePowerStrategyJson> FindTopInGamePowerStrategy(int32_t group) const;
  std::shared_ptr<const PreGameItemPosJson> GetPreGameItemPosData(int32_t id) const;
  std::shared_ptr<const PreGameItemStrategyJson> GetPreGameItemStrategyData(int32_t id) const;
  std::shared_ptr<const PreGameItemStrategyJson> GetPreGameItemStrategyUpperLevel(int32_t id) const;
  std::shared_ptr<const PreGameItemStrategyJson> FindTopPreGameItemStrategy(int32_t group) const;
  // A copy of the offer row, null (with one log line) when missing.
  std::shared_ptr<BundleDiscountJson> GetBundleData(int32_t id) const;
  std::shared_ptr<const BundleStrategyJson> GetBundleStrategyData(int32_t id) const;
  std::shared_ptr<const EnergyFillStrategyJson> GetEnergyFillStra(int32_t id) const;
  std::shared_ptr<const EndlessShopChainJson> GetEndlessShopChainData(int32_t id) const;
  std::shared_ptr<const EndlessShopListJson> GetEndlessShopListData(int32_t id) const;
  // The step with that id; none (with one log line) when missing.
  std::optional<EndlessShopDiscountJson> GetEndlessShopDiscountData(int32_t id) const;
  const Rows<BundleDiscountJson>& Bundles() const { return m_Bundles; }
  const Rows<EndlessShopDiscountJson>& EndlessShopDiscounts() const { return endlessshopDiscounts; }

 protected:
  // Binds every list into new dictionaries; a throw keeps the rows read before.
  void OnDocument(const nlohmann::json& document) override;

 private:
  Rows<InGamePowerPosJson> m_InGamePowerPos;
  Rows<InGamePowerStrategyJson> m_InGamePowerStrategy;
  Rows<PreGameItemPosJson> m_PreGameItemPos;
  Rows<PreGameItemStrategyJson> m_PreGameItemStrategy;
  Rows<BundleStrategyJson> m_BundleStrategy;
  Rows<BundleDiscountJson> m_Bundles;
  Rows<EnergyFillStrategyJson> m_EnergyFillData;
  Rows<EndlessShopDiscountJson> endlessshopDiscounts;
  Rows<EndlessShopChainJson> endlessShopChainJsons;
  Rows<EndlessShopListJson> endlessShopListJsons;
};

}  // namespace Quenlow
