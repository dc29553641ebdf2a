// The triple-match pass: points from won triple-match levels, its golden pass (product type 54) lifting the
// ticket cap, the daily purchase pop-up, the revive gift pack's timing and the fly item of a claim.
#pragma once
#include <functional>
#include <memory>

#include "engine/math/Vector2.h"
#include "framework/core/Manager.h"
#include "monetisation/passes/BattlePassModel.h"
#include "storage/records/StorageBattlePass.h"

namespace engine {
class GameObject;
class Transform;
class Sprite;
}  // namespace engine

namespace TMBattlePass {

using Rewards = BattlePass::Rewards;
using CyclicRewards = BattlePass::CyclicRewards;

class Model : public BattlePass::BattlePassModel<QuenlowSDK::Storage::StorageTMBattlePass>,
              public Framework::Singleton<Model> {
 public:
  static constexpr const char* kActivityType = "OPS_EVENT_TYPE_TMBATTLEPASS";
  static constexpr const char* EntranceType = "TMBattlePass";
  static constexpr const char* RESOURCE_PATH = "TMBattlePass/Prefabs/";
  static constexpr const char* UIREVIVE_PATH = "Activity/TMBattlePass/Prefabs/UIReviveGoldPass";
  static constexpr const char* FLY_ITEM_PATH = "Activity/TMBattlePass/Prefabs/FlyItem";
  static constexpr const char* kBuyGoldenPassSuccess = "TM_BuyGoldenPassSuccess";
  static constexpr const char* kClaimedGoldenPassReward = "TM_ClaimedGoldenPassReward";
  static constexpr int32_t kTicketItem = 50002;

  Model();
  // Makes the purchase sub-system grant the golden pass's product type through OnPurchase.
  static void RegisterGranter();

  // The purchase window, opened by the pop-up and the shop; served by the window layer (source type: 0 an
  // ordinary opening, 1 and 2 the revive gift pack of the time-out and out-of-space windows).
  static void ServeBuyWindow(std::function<void(int32_t sourceType)> open);
  static void OpenBuyWindow(int32_t sourceType = 0);

  // The daily automatic purchase pop-up; true when it opened the window.
  bool TryToOpenBuyGoldenTicket();
  bool ReviveCanShow();
  void SetLastShowTime();

  // The reward row the level result windows show: the points the entered level earns.
  struct AddRewardData {
    std::string atlas = "TMatchCommon";
    std::string icon = "ui_common_icon_entry_goldpass";
    bool showNumber = true;
    int32_t count = 0;
  };
  AddRewardData GetAddRewardData() { return {.count = GetAddNum()}; }

  // Flies `obj` from `from` to `to`, then destroys it and runs `done`; nothing without an object.
  static void PlayItemFlutter(engine::GameObject* obj, engine::Vector2 from, engine::Vector2 to,
                              std::function<void()> done, float scale);
  // Builds a fly item of the item under `parent` and flies it up from `from`.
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
  int32_t DifficultyIndex(int32_t difficulty) const override { return difficulty - 1; }
  const char* EnterEvent() const override { return "TMATCH_GAME_ENTER"; }
  const char* WinEvent() const override { return "TMATCH_GAME_WIN"; }
  void SetExtraCap(const std::string& key, int32_t value) override;
  int32_t EnergyCap() const override;
  void FillEnergyToCap() override;
};

}  // namespace TMBattlePass
