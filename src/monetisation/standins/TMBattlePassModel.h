// Stand-in for the triple-match pass: it is never open, so it makes no golden-ticket offer.
#pragma once
#include <cstdint>

#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

namespace TMBattlePass {
// What the shop reads of the pass's base row.
struct BaseConfig {
  int32_t ShopId = 0;
  int32_t EnergyMax = 0;
};

class Model : public Framework::Singleton<Model> {
 public:
  static constexpr const char* kBuyGoldenPassSuccess = "TM_BuyGoldenPassSuccess";
  bool IsActivityOpened(bool) {
    Framework::StandInCalls::Note("TMBattlePass.Model.IsActivityOpened");
    return false;
  }
  bool IsShopShow() {
    Framework::StandInCalls::Note("TMBattlePass.Model.IsShopShow");
    return false;
  }
  BaseConfig GetBaseConfig() {
    Framework::StandInCalls::Note("TMBattlePass.Model.GetBaseConfig");
    return {};
  }
  // Opens the pass's purchase window.
  void OpenBuyWindow() { Framework::StandInCalls::Note("TMBattlePass.Model.OpenBuyWindow"); }
};
}  // namespace TMBattlePass
