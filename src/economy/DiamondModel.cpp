// Diamond spends: checked before anything changes.
#include "economy/DiamondModel.h"

#include "economy/UserData.h"
#include "sdk/util/DebugUtil.h"

bool DiamondModel::CostDiamond(int32_t costNum, int32_t r, bool, const std::string& data1, const std::string& data2,
                               const std::string& data3, const std::string& data4) {
  if (costNum < 1) {
    QuenlowSDK::DebugUtil::Log("Cost diamond refused: cost {0}", costNum);
    return false;
  }
  // The wallet refuses, with its own line, a spend it cannot cover.
  return UserData::Instance()->CosumeRes(ResourceId::Diamond, costNum, r, data1, data2, data3, data4);
}
