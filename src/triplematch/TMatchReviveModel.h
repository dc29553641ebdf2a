// The revive gift pack: whether a revive popup carries a pack (unlock, cool-down, priority against the pass's
// own revive pack), which pack it shows (a price level from 1 to 3 that follows purchases and refusals), and
// the grant of a bought pack.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/hub/TMatchLevelConfigManager.h"
#include "config/tables/TMatchConfigManager.h"
#include "framework/core/Manager.h"
#include "monetisation/IapDataConfigManager.h"

namespace QuenlowSDK::Storage {
class StorageReviveGiftPack;
}

enum class TMatchReviveType : int32_t { NoSystem = 0, ReviveGiftPack = 1, GoldenPass = 2 };

class TMatchReviveModel : public Framework::Singleton<TMatchReviveModel> {
 public:
  using ReviveGiftPack = Quenlow::Config::TMatch::ReviveGiftPack;
  using ReviveMapping = TMatchLevelConfig::ReviveMapping;
  static constexpr int32_t kDefaultReviveGroup = 100;

  void Init();
  void Release() {}

  TMatchReviveType GetShowRevivePackType();
  bool IsUnLock();
  // A missing revive row or an empty pack list for the price level means no pack can show.
  bool CanShow();
  const ReviveMapping* GetReviveCfg();
  // Null when the level's list is empty or names no pack row.
  const ReviveGiftPack* GetCurrentShowPack();
  // 0 when there is no id to draw from.
  int32_t GetCurrentShowGiftPackId();
  const std::vector<int32_t>& GetIds(const ReviveMapping& cfg) const;
  const ReviveGiftPack* GetCfg(int32_t id);
  const ReviveGiftPack* GetRevivePackByShopId(int32_t shopId);
  std::string GetPrice(int32_t shopId);
  void SetShowTime();

  // The purchase flow grants bought revive packs (product type 55) through OnPurchase.
  static void RegisterGranter();
  // Buys the catalogue item `shopId` through the store; a missing catalogue row buys nothing, with a line.
  void Purchase(int32_t shopId, const ReviveGiftPack& currentReviveGiftPack, std::function<void()> onBuySuccess);
  std::optional<std::string> OnPurchase(const IapPurchaseItemJson& shopConfig);
  // Grants the pack and raises the price level, for the purchase's commit. A catalogue item no pack row names,
  // or a pack listing an unknown item, grants nothing and answers why.
  std::optional<std::string> buyBundle(const IapPurchaseItemJson& shopConfig, const std::string& source);
  void BuySuccess();
  void CheckUpBuyLevel();
  void CheckDownBuyLevel();
  void AddNotBuyTimes();
  void ClearOnBuySuccess() { _onBuySuccess = nullptr; }
  void Debug_ClearStorage();

  // Whether the triple-match pass's revive pack may show; unanswered, it may not.
  static inline std::function<bool()> PassReviveCanShow;

  bool isInPurchase = false;

 private:
  void InitReviveCfg();
  QuenlowSDK::Storage::StorageReviveGiftPack* Storage();
  int32_t ShownLevel();
  static uint64_t ServerTime();

  std::optional<ReviveGiftPack> _currentReviveGiftPack;
  std::function<void()> _onBuySuccess;
  std::optional<ReviveMapping> _reviveCfg;
  bool cfgLooked_ = false;
};
