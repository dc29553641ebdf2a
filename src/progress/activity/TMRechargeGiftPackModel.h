// The triple-match recharge gift pack: a live activity selling a chain of four packs in order, the fourth with
// a final reward; its entrance, its once-a-UTC-day pop-up and the grant of a bought pack.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/hub/TMatchLevelConfigManager.h"
#include "config/tables/TMRechargeGiftPackConfigManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "progress/activity/BaseActivityModel.h"
#include "progress/entrances/EntranceEntity.h"

namespace QuenlowSDK::Storage {
class StorageTMRechargeGiftPack;
}

namespace Activity::TMRechargeGiftPack {

using Base = Quenlow::Config::TMRechargeGiftPack::Base;
using Recharge = ::TMatchLevelConfigManager::Recharge;

class Model : public BaseActivityModel<Model> {
 public:
  static constexpr const char* kType = "OPS_EVENT_TYPE_TM_RECHARGE_GIFT";
  static constexpr const char* EntranceType = "TMRechargeGiftPack";
  static constexpr int32_t GiftPackNum = 4;
  static constexpr int32_t kDefaultGroup = 100;

  // What the activity shows, served by the window layer; with nothing served, nothing shows.
  struct Views {
    std::function<engine::Transform*(engine::Transform* parent)> createEntrance;
    std::function<bool()> openWindow;
    // The open window's reaction to a bought pack.
    std::function<void(const Base& pack)> onBuySuccess;
  };
  static Views& Served();
  // Makes this model the granter of the pack's products; the start-up calls it.
  static void RegisterGranter();

  std::optional<std::string> ActivityType() const override { return std::string(kType); }
  void SetupFromServerData(const std::string& id, const std::string& type, uint64_t start, uint64_t end,
                           uint64_t rewardEnd, bool manualClose, const std::string& config, const std::string& subType,
                           int32_t activityMode, const std::string& userData) override;
  bool Init() override;
  void Dispose() override;

  bool IsActivityOpened(bool isDependRes) const override;
  bool CheckCondition() const;
  bool IsActivityActive(bool isDependRes) const { return IsActivityOpened(isDependRes) || IsActivityInReward(isDependRes); }
  bool IsDataValid() const { return IsActivityOpened(false) || IsActivityInReward(false); }
  bool IsValid() const;
  bool IsFinish() const;
  // The entrance shows while the activity runs or rewards and its chain is not finished.
  bool ShowsEntrance() const { return HasEntity() && IsActivityActive(false) && !IsFinish(); }
  // The activity's remaining time in ms, else its remaining reward time.
  uint64_t CountDown() const;
  int32_t GetUnLockIndex() const;
  static int32_t GetRechargeGroup();
  std::optional<Recharge> GetUserGroupRecharge() const;
  static std::optional<Base> GetRechargeBaseConfigWithID(int32_t id);
  static std::optional<Base> GetRechargeBaseConfigWithShopID(int32_t shopId);
  static std::string GetPrice(int32_t shopId);
  // Starts the store purchase; the grant arrives through OnPurchase.
  static void Purchase(int32_t shopId);
  bool OnPurchase(const ::PurchaseItem& shopConfig);
  void BuySuccess();
  // Asked by the lobby's pop-up queue; true when it opened the window.
  bool TryToOpenPopup();
  void Debug_ClearCurrentStorage();

  // The current activity's record, made on first access; null without an activity or a save.
  QuenlowSDK::Storage::StorageTMRechargeGiftPack* Storage() const;

  bool isFirst = true;
  std::shared_ptr<EntranceEntity> activityEntrance;

 private:
  bool buyBundle(const ::PurchaseItem& shopConfig, const std::string& source);
};

}  // namespace Activity::TMRechargeGiftPack
