// The player's diamonds (id 101), paid for energy refills, continues and offers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "analytics/QLBI.h"
#include "framework/core/Manager.h"

namespace engine {
class Sprite;
}

class DiamondModel : public Framework::Manager<DiamondModel> {
 public:
  // The save's masked counter (an older save's plain count is merged into it once); before a save is loaded
  // (tools, tests without one) a plain count of the run.
  int32_t DiamondNumber() const;
  // No event, no analytics.
  void SetDiamondNumber(int32_t num);
  // False for an amount below 1; the sum is clamped to the int range.
  bool AddDiamond(int32_t num, ItemChangeReason r, bool disEvent = true);
  // False, with nothing changed, for a cost below 1 or more than is held.
  bool CostDiamond(int32_t costNum, ItemChangeReason r, bool disEvent = true, const std::string& data1 = "",
                   const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
  static std::shared_ptr<engine::Sprite> getDiamondSprite();
};
