// The four activity models the registry holds, one per server activity type: each is a single instance over
// its entity; what a feature does with its activity lives with the feature.
#pragma once
#include <optional>
#include <string>

#include "progress/activity/BaseActivityModel.h"
#include "progress/activity/TMWinStreak.h"

namespace Activity {

namespace TMRechargeGiftPack {
class Model : public BaseActivityModel<Model> {
 public:
  static constexpr const char* kType = "OPS_EVENT_TYPE_TM_RECHARGE_GIFT";
  std::optional<std::string> ActivityType() const override { return std::string(kType); }
};
}  // namespace TMRechargeGiftPack

namespace TMBattlePass {
class Model : public BaseActivityModel<Model> {
 public:
  static constexpr const char* kType = "OPS_EVENT_TYPE_TMBATTLEPASS";
  std::optional<std::string> ActivityType() const override { return std::string(kType); }
};
}  // namespace TMBattlePass

namespace HVBattlePass {
class Model : public BaseActivityModel<Model> {
 public:
  static constexpr const char* kType = "OPS_EVENT_TYPE_HVBATTLEPASS";
  std::optional<std::string> ActivityType() const override { return std::string(kType); }
};
}  // namespace HVBattlePass

}  // namespace Activity
