// The points passes' configuration text from the activity list: read, checked row by row, and either taken
// (the pass opens) or refused with one line (the pass stays closed). The first byte picks the pass.
#include "FuzzSupport.h"

#include "config/tables/MainDataConfigManager.h"
#include "economy/ItemModel.h"
#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"

namespace {
struct FuzzRun : BattlePass::BattlePassActivity {
  bool HasRun() const override { return true; }
  bool RunOpened(bool) const override { return true; }
  bool RunInReward(bool) const override { return false; }
  std::string RunId() const override { return "fuzz"; }
  std::string RunStorageKey() const override { return "Activity_fuzz"; }
  uint64_t RunRemainingTime() const override { return 1; }
  uint64_t RunRemainingRewardTime() const override { return 0; }
  uint64_t RunFinishTime() const override { return 1; }
  bool RunResourcesDownloaded() const override { return true; }
  float RunDownloadProgress() const override { return 1; }
};

template <typename Pass>
void Drive(Pass* pass, const std::string& text) {
  pass->LoadConfig(text);
  pass->GetAllBuyRewards();
  pass->GetCyclicConfig();
  if (!pass->ConfigValid()) return;
  // Every row taken is one the windows can walk.
  for (const auto& row : pass->GetRewardsConfigList())
    if (row.Point < 0 || row.FreeRewardID.empty()) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  static FuzzRun run;
  static const bool ready = [] {
    ItemModel::Instance()->InitCfg();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    TMBattlePass::Model::UseActivity(&run);
    HVBattlePass::Model::UseActivity(&run);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::string text(fuzzing::Text(data + 1, size - 1));
  if (data[0] % 2 == 0)
    Drive(TMBattlePass::Model::Instance(), text);
  else
    Drive(HVBattlePass::Model::Instance(), text);
  return 0;
}
