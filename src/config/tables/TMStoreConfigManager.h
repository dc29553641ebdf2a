// Triple-match shop offers, the one lazily loaded table kept in an object file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::TMStore {

struct TMStore {
  int32_t Id = 0;
  std::string Price;
  int32_t StoreId = 0;
  int32_t PurchaseType = 0;
  int32_t ShopType = 0;
  std::vector<int32_t> ItemId, ItemCnt;
  std::string Atlas;
  std::string Icon;
  std::string Name;
  std::string Desc;
  int32_t BgType = 0;
  int32_t Market = 0;
  int32_t ShowDiscount = 0;
  int32_t LmtNum = 0;
  std::vector<int32_t> BundleList;
  TABLE_COLUMNS(TMStore, Id, Price, StoreId, PurchaseType, ShopType, ItemId, ItemCnt, Atlas, Icon, Name, Desc,
                BgType, Market, ShowDiscount, LmtNum, BundleList);
};

// A store text that is no object (the JSON null, say) or lacks "tmstore" leaves the table absent.
class TMStoreConfigManager : public LazyConfigManager<TMStoreConfigManager, TMStore> {
 public:
  TMStoreConfigManager()
      : LazyConfigManager("Configs/TMatch/TMatchConfig/", {"tmstore"}, TableFileShape::ObjectFile,
                          "Configs/TMatch/TMatchConfig/tmstore") {}
  const std::vector<TMStore>& TMStoreList() { return getConfig<TMStore>(); }
};

}  // namespace Quenlow::Config::TMStore
