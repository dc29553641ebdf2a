// The win streak's configuration text from the activity list: either refused with its line (the event stays
// closed) or usable, and then every drop-out row answers a rate for every difficulty mark without harm.
#include "FuzzSupport.h"

#include <cstdlib>
#include <string>

#include "progress/activity/TMWinStreak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  auto* model = Activity::TMWinStreak::Model::Instance();
  const std::string text(fuzzing::Text(data, size));
  model->SetupFromServerData("fuzz", Activity::TMWinStreak::Model::kType, 1000, 2000, 3000, false, text, "", 0, "");
  const auto& base = model->BaseConfig();
  if (!base) return 0;
  if (base->RewardCnt.empty() || base->HardControllCnt.size() < 3) std::abort();
  for (int32_t level : {-1, 0, 1, 20, 61, 100000}) {
    const auto& row = model->RobotOutRateCfg(level);
    for (int32_t difficult = -1; difficult <= 4; ++difficult)
      (void)Activity::TMWinStreak::Model::RobotOutRate(row, difficult);
  }
  (void)model->RewardCount();
  return 0;
}
