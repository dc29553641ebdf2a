// The running record of a triple-match level, also stored as JSON under "TMatchLevelResultData" once won.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "config/tables/TMatchConfigManager.h"
#include "framework/core/EventDispatcher.h"

class TMatchLevelData {
 public:
  static constexpr const char* kResultKey = "TMatchLevelResultData";

  int32_t level = 0;
  std::shared_ptr<const Quenlow::Config::TMatch::Layout> layoutCfg;  // the layout played
  bool win = false;
  float LastTimes = 0.0f;  // seconds left
  int32_t failCnt = 0;     // the stored fail count before this attempt
  bool isSettlement = false;
  std::map<int32_t, int32_t> tripleItems;               // level item id: collected minus returned
  tsl::ordered_map<int32_t, int32_t> BoostUseInfo;      // booster item id: uses, in first-use order

  // Clears the maps, reads the fail count from the save and follows the level's triple and booster events.
  void Init();
  void Release();

  // The record with its members as keys, null members left out.
  std::string ToJson() const;
  // Null, with one error line naming the fault and `where`, for text that is not such a record: `level` is
  // required, the other members may be absent, and counts, maps and the layout must be sound.
  static std::shared_ptr<TMatchLevelData> Parse(const std::string& text, const std::string& where);

 private:
  Framework::EventListener onTriple_, onBoostHandle_, onUseBoost_;
};
