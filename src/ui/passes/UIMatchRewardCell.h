// One row of the home-mode pass's reward track: its rewards are bonus rows of the main table, granted as
// player resources.
#pragma once
#include "economy/BattlePassSubSystem.h"
#include "ui/passes/UIRewardCell.h"

class UIMatchRewardCell : public UIPassRewardCell<HVPassView> {
 public:
  // Draws a slot's bonus ids under `itemView` (a slot's "RewardGroup"): a coin, a chest or one resource.
  void RefreshItem(const std::vector<int32_t>& rewards, engine::GameObject* itemView, bool isFree);

  // The display record of the slot drawn last.
  HVBattlePassItemConfig hvItemData;

 protected:
  void Awake() override;
  void DrawRewards(const Rewards& row) override;
  void DrawBubbleItem(engine::GameObject* item, int32_t id, int32_t cnt) override;
  std::pair<int32_t, int32_t> Reward(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
                                     size_t i) const override;
  void OpenBox(const std::vector<std::pair<int32_t, int32_t>>& items, int32_t boxType, bool loop,
               const std::string& data1, const std::string& data2, const std::string& data3,
               std::function<void()> close) override;
  engine::GameObject* FlyFrom(int32_t claimedType) const override { return (claimedType == 0 ? freeIcon : payIcon).get(); }
  engine::Transform* FlyParent(int32_t claimedType) const override;
};
