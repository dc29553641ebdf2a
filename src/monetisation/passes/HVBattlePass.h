// The home-mode pass: points from won match-3 levels by their level type, rewards as bonus rows of the main
// table, and its golden pass (product type 4) lifting the energy cap.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "economy/BattlePassSubSystem.h"
#include "engine/math/Vector2.h"
#include "framework/core/Manager.h"
#include "monetisation/passes/BattlePassModel.h"
#include "storage/records/StorageBattlePass.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
}

namespace HVBattlePass {

class Model : public BattlePass::BattlePassModel<QuenlowSDK::Storage::StorageHalvoryBattlePass>,
              public Framework::Singleton<Model> {
 public:
  static constexpr const char* kActivityType = "OPS_EVENT_TYPE_HVBATTLEPASS";
  static constexpr const char* EntranceType = "HVBattlePass";
  static constexpr const char* RESOURCE_PATH = "HVBattlePass/Prefabs/";
  static constexpr const char* UIREVIVE_PATH = "Activity/TMBattlePass/Prefabs/UIReviveGoldPass";
  static constexpr const char* FLY_ITEM_PATH = "Activity/HVBattlePass/Prefabs/FlyItem";
  static constexpr const char* kBuySuccess = "HV_BuyBattlePassSuccess";
  static constexpr const char* kClaimedReward = "HV_ClaimedBattlePassReward";
  static constexpr const char* kDataDownloaded = "HV_BPDataDownloaded";
  static constexpr int32_t kCoinResource = 101;

  Model();
  // Makes the purchase sub-system grant the golden pass's product type through OnPurchase.
  static void RegisterGranter();

  void SetupFromServerData(const std::string& configJson) override;
  bool ClaimedAnyOfFreeReward();
  // Reward (resource) id to the sum of the bonus counts of every paid reward.
  tsl::ordered_map<int32_t, int32_t> GetAllBuyRewards() override;
  // Shows the home screen's pass entrance while the pass is open or in reward, else hides it; a shown entrance
  // gets its widget from the attach hook.
  void CheckEntranceState(engine::GameObject* entrance);
  static void ServeEntranceAttach(std::function<void(engine::GameObject*)> attach);
  // The pass's main window, opened by the home screen's entrance; served by the window layer.
  static void ServeMainWindow(std::function<void()> open);
  static void OpenMainWindow();

  // How a bonus row shows: its icon, "x{0}" with the count for coins, otherwise the reward's count with "x",
  // or bare with the infinite tag for an unlimited pre-level item. `known` is false for an unknown bonus.
  struct BonusShow {
    HVBattlePassItemConfig config;
    std::string text;
    bool infinite = false;
    bool known = false;
  };
  static BonusShow ShowOfBonus(int32_t bonusId);
  // Builds a fly item of the bonus under `parent` and flies it up from `from`; `icon`, when given, replaces
  // the bonus's own. The count is the bonus row's.
  void PlayItemFlutter(engine::Transform* parent, int32_t itemId, int32_t itemCount, engine::Vector2 from,
                       std::function<void()> done, std::shared_ptr<engine::Sprite> icon, float scale);

 protected:
  void GrantItems(const ClaimItems& items, const QLBI::ItemChangeReasonArgs& reason) override;
  ItemChangeReason ClaimReasonOf(bool cyclic) const override;
  Dictionary* Data() const override;
  void InitTables(const std::string& configJson) override;
  const std::vector<BattlePass::Base>& BaseRows() const override;
  const std::vector<BattlePass::Rewards>& RewardRows() const override;
  const std::vector<BattlePass::CyclicRewards>& CyclicRows() const override;
  std::optional<std::string> RefuseReward(int32_t id) const override;
  int32_t DifficultyIndex(int32_t difficulty) const override { return difficulty; }
  const char* EnterEvent() const override { return "GameStart"; }
  const char* WinEvent() const override { return "GameWin"; }
  void OnWin() override { isFirst = true; }
  void SetExtraCap(const std::string& key, int32_t value) override;
  int32_t EnergyCap() const override;
  void FillEnergyToCap() override;
};

}  // namespace HVBattlePass
