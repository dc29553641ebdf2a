// The home mode's coin battle pass: which pass runs, its experience from coins spent and levels won, the
// repeatable final rewards past its last level, its end, and whether its button still shows.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/QLBI.h"
#include "config/tables/BattlePassConfigManager.h"
#include "framework/core/SubSystem.h"

namespace engine {
class Sprite;
}
namespace QuenlowSDK::Storage {
class StorageBattlePass;
class StorageOneBattlePass;
}  // namespace QuenlowSDK::Storage

class BattlePassSubSystem : public Framework::GlobalSystem<BattlePassSubSystem> {
 public:
  using BattlePassExpType = Quenlow::BattlePassExpType;

  // Takes the pass record of the main save record.
  void Init();
  QuenlowSDK::Storage::StorageBattlePass* Storage() const { return m_Storage; }
  bool HasRunningBattlePass() const;
  int32_t CurBattlePassID() const;
  bool HasFinishedBattlePass() const;
  int32_t FinishedBattlePassID() const;

  // Counts `num` coins spent; every whole hundred is one Cost100Coin occurrence.
  void CoinCost(int32_t num);
  void LevelVictroy();
  void LevelPassed();
  void UpdateBattlePass();
  void TryActivateBattlePass();
  // Adds experience for `count` occurrences of `et` by the first matching source of the running pass.
  void ExpSourceActivate(BattlePassExpType et, int32_t count);
  std::shared_ptr<QuenlowSDK::Storage::StorageOneBattlePass> GetBattlePassStorage(int32_t id);
  std::string GetCurBattlePassCountTimeText() const;
  bool ShouldShowBattlePassBtn();
  bool Time2PopUp();
  void DebugAddExp();

 private:
  QuenlowSDK::Storage::StorageBattlePass* Record();
  QuenlowSDK::Storage::StorageBattlePass* m_Storage = nullptr;
};

namespace HVBattlePass {
// One count of a bonus.
struct HVItemData {
  int32_t id = 0;  // bonus id
  int32_t cnt = 0;
};

struct HVItemViewParam {
  HVItemData data;
};

// What opens the home pass's reward window: the rewards (granted before it opens), whether it flies them, what
// runs when it closes, and the analytics reason of the grant.
struct HVGetRewardParam {
  virtual ~HVGetRewardParam() = default;
  std::vector<HVItemData> itemDatas;
  bool fly = true;
  std::function<void()> closeAction;
  QLBI::ItemChangeReasonArgs itemChangeReasonArgs;
};

// A pass level's reward, with the chest grade whose pictures the window shows.
struct HVBattlePassRewardViewParam : HVGetRewardParam {
  int32_t boxType = 0;
};
}  // namespace HVBattlePass

// One reward cell of a pass level.
class HVBattlePassItemConfig {
 public:
  bool isBox = false;
  std::vector<int32_t> reward;  // bonus ids
  std::string resImage;         // "", a sprite of "UICommonAtlas", or "atlas#sprite"

  bool IsCoinReward() const;
  bool IsEnergyReward() const;
  std::shared_ptr<engine::Sprite> GetRewardSprite() const;
};
