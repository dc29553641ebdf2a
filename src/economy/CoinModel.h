// The player's coins (id 201), shown as stars at home and spent on decoration nodes.
#pragma once
#include <cstdint>
#include <string>

#include "analytics/QLBI.h"
#include "framework/core/Manager.h"

class CoinModel : public Framework::Manager<CoinModel> {
 public:
  int32_t CoinNumber() const;
  // Stores the value (a negative one as 0), reports a drop as coins spent to the home battle pass and queues
  // "COIN_CHANGED" carrying `disEvent`. True.
  bool SetCoin(int32_t num, bool disEvent = true);
  // The sum is clamped to the int range. True.
  bool AddCoin(int32_t addNum, ItemChangeReason r, bool disEvent = true, const std::string& data1 = "",
               const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
  // False, with nothing changed, for a cost below 1 or more than is held.
  bool CostCoin(int32_t costNum, ItemChangeReason r);
};
