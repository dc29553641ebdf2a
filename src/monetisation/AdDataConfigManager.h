// The ad table by user layer ("Configs/UserGroup/ad", then the copies from the server): rewarded-video rows,
// bonuses, the video shop's lists and chains, the global row, the control rows of each user layer and the
// time windows of the seasonal events.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/PackagedTableDocument.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"
#include "framework/utils/ResData.h"
#include "monetisation/ActivityControlDataJson.h"
#include "monetisation/ShopRows.h"

// The ad global row. Both revive lists are remote data indexed by the revive-video index: an index past the end
// reads the last entry, an empty list reads 0.
struct AdGlobalDataJson {
  int32_t RVShopOpenLevel = 0;
  int32_t RVShopPopUpInterval = 0;  // minutes
  int32_t IntSucTime = 0;           // seconds
  std::vector<int32_t> ResurrectionAdExtraCoin;     // its length is the daily budget of revive videos
  std::vector<int32_t> ResurrectionAdDiscountShow;
  TABLE_COLUMNS(AdGlobalDataJson, RVShopOpenLevel, RVShopPopUpInterval, IntSucTime, ResurrectionAdExtraCoin,
                ResurrectionAdDiscountShow);
  int32_t ExtraCoinAt(int32_t index) const { return At(ResurrectionAdExtraCoin, index); }
  int32_t DiscountShowAt(int32_t index) const { return At(ResurrectionAdDiscountShow, index); }

 private:
  static int32_t At(const std::vector<int32_t>& list, int32_t index) {
    if (list.empty()) return 0;
    if (index < 0) index = 0;
    return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : list.back();
  }
};

// The settings of one user layer at one order.
struct ControlDataJson {
  int32_t user_type = 0;
  int32_t order = 0;
  int32_t ingame_power_stra = 0;
  int32_t pregame_item_stra = 0;
  std::string rvshop_chains;    // "normal ids[#once ids]", ids split by ","
  int32_t energy_type = 0;      // the rewarded-video row that refills energy; 0 or less: none
  int32_t resurrection_ad = 0;  // 1: the continue window offers a video
  int32_t bundle_strategy = 0;
  std::string energy_strategy;
  TABLE_COLUMNS(ControlDataJson, user_type, order, ingame_power_stra, pregame_item_stra, rvshop_chains, energy_type,
                resurrection_ad, bundle_strategy, energy_strategy);
  // Derived by Parse.
  std::optional<std::vector<int32_t>> normal_rvshop_chain;
  std::optional<std::vector<int32_t>> once_rvshop_chain;
  std::vector<int32_t> energy_stra_chain;

  // Throws std::invalid_argument for an id list that does not read.
  void Parse();
  bool HasRVShop() const { return normal_rvshop_chain && !normal_rvshop_chain->empty(); }
  // The chain of the `index`-th daily opening: the once list first, then the normal list round and round.
  int32_t GetRVShopChain(int32_t index) const;
  std::vector<int32_t> GetEnergyFillChain() const { return energy_stra_chain; }
};

namespace Quenlow {

struct AdVersionDataJson {
  int32_t adVersion = 0;
  TABLE_COLUMNS(AdVersionDataJson, adVersion);
};

// One rewarded-video row of the "rvad" list.
struct RvAdDataJson {
  int32_t id = 0;
  std::string placeId;
  int32_t showInterval = 0;  // seconds
  int32_t limitPerDay = 0;
  int32_t bonus = 0;
  std::vector<int32_t> limitPerDayCoEffect;
  int32_t watchTimes = 0;
  TABLE_COLUMNS(RvAdDataJson, id, placeId, showInterval, limitPerDay, bonus, limitPerDayCoEffect, watchTimes);
};

struct BonusConfig {
  int32_t id = 0;
  int32_t rewardid = 0;
  int32_t num = 0;
  std::string custom_icon;
  TABLE_COLUMNS(BonusConfig, id, rewardid, num, custom_icon);
};

// One list of the video shop: "3#4,5" is two items, bonuses 3 and 4, then bonus 5.
struct RVShopListDataJson {
  int32_t id = 0;
  std::string list;
  std::vector<int32_t> colorlist;  // per item: 1 marks a purple item
  TABLE_COLUMNS(RVShopListDataJson, id, list, colorlist);
  std::vector<RVShopItem> ItemList;
  // Throws std::invalid_argument for a piece that is not a number or a colour list shorter than the items.
  void Parse();
};

struct RVShopChainDataJson {
  int32_t id = 0;
  std::vector<int32_t> chain;  // list ids, in order
  TABLE_COLUMNS(RVShopChainDataJson, id, chain);
};

class AdDataConfigManager : public Framework::Singleton<AdDataConfigManager>, public Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/UserGroup/ad";
  AdDataConfigManager() : PackagedTableDocument(kAssetPath, "addata") {}

  // Reads a table text. An empty text, one without "version", or one of another version than the one accepted
  // first (above 0) is logged and changes nothing; other malformed content throws and keeps the table whole.
  void InitConfigsByText(const std::string& src);
  // Reads the last text accepted again.
  void ReloadData();

  std::optional<RvAdDataJson> GetRVData(int32_t id) const;
  std::optional<ResData> GetBonus(int32_t id) const;
  const RVShopListDataJson* GetRVShopList(int32_t list_id) const;
  const RVShopChainDataJson* GetRVChain(int32_t id) const;
  const ControlDataJson* GetControlData(int32_t user_layer, int32_t layer_order) const;
  bool IsPlatformGroupVaild(int32_t plt) const { return m_ControlData.count(plt) > 0; }
  int32_t ConfigVersion() const { return m_ConfigVersion; }

  // The activity rows whose window holds at the local time `local_now_ms` for a player with `passed_levels`.
  std::map<int32_t, ActivityControlDataJson> GetOpeningActivities(int64_t local_now_ms, int32_t passed_levels) const;
  // Copies res_name, last_time and last_type of the table's row of acd's activity into `acd`.
  void FillActivityData(ActivityControlDataJson& acd) const;
  const std::string& SavedConfig() const { return m_SavedConfig; }

  AdGlobalDataJson GlobalData;

 protected:
  void OnDocument(const nlohmann::json& root) override;

 private:
  std::map<int32_t, RvAdDataJson> m_RVData;
  std::map<int32_t, ResData> m_Bonus;
  std::map<int32_t, RVShopListDataJson> m_RVShopList;
  std::map<int32_t, RVShopChainDataJson> m_RVShopChain;
  int32_t m_ConfigVersion = 0;
  std::string m_SavedConfig;
  std::string m_Pending;  // the text being read, saved once it reads to the end
  std::map<int32_t, std::vector<ControlDataJson>> m_ControlData;
  std::map<int32_t, ActivityControlDataJson> m_ActivityData;
};

}  // namespace Quenlow
