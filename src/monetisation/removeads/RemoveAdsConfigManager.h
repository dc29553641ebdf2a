// The remove-ads offers of the "noad" table: which purchase item each gift id sells and the items it adds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::RemoveAds {

struct Base {
  int32_t NoadGiftID = 0;
  int32_t ShopId = 0;
  std::vector<int32_t> ItemId;
  std::vector<int32_t> ItemCnt;
  TABLE_COLUMNS(Base, NoadGiftID, ShopId, ItemId, ItemCnt);
};

// The offer rows, read from "Configs/Home/noad" (its member "base") on first use and kept for the run.
class RemoveAdsConfigManager : public LazyConfigManager<RemoveAdsConfigManager, Base> {
 public:
  static constexpr const char* kPath = "Configs/Home/noad";
  RemoveAdsConfigManager() : LazyConfigManager("", {"base"}, TableFileShape::ObjectFile, kPath) {}
  const std::vector<Base>& BaseList() { return getConfig<Base>(); }
};

}  // namespace Quenlow::Config::RemoveAds
