// Turning the seasonal bonus rows into rewards.
#include "progress/activity/ActivityControlDataJson.h"


ResData ActivityBonusJson::ToResData() const {
  ResData data;
  data.id = rewardid;
  data.num.Init(std::to_string(num));
  return data;
}
