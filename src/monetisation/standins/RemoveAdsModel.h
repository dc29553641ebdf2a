// Stand-in for the remove-ads offer's model: no remove-ads offer is made.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

namespace RemoveAds {
// One remove-ads offer of the triple-match shop.
struct ShopInfo {
  int32_t ShopId = 0;
  std::vector<int32_t> ItemId, ItemCnt;
};

class Model : public Framework::Singleton<Model> {
 public:
  void Init() { Framework::StandInCalls::Note("RemoveAds.Model.Init"); }
  bool CanShow() {
    Framework::StandInCalls::Note("RemoveAds.Model.CanShow");
    return false;
  }
  std::vector<ShopInfo> GetTmShopInfoList() {
    Framework::StandInCalls::Note("RemoveAds.Model.GetTmShopInfoList");
    return {};
  }
  void BINoAdBuy(const std::string&, const std::string&) { Framework::StandInCalls::Note("RemoveAds.Model.BINoAdBuy"); }
};
}  // namespace RemoveAds
