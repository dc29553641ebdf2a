// The triple-match shop: which offers of the player's group are shown, in which order, which offer stands in
// the place of one that reached its purchase limit, and what a confirmed purchase grants.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/hub/TMatchLevelConfigManager.h"
#include "config/tables/TMStoreConfigManager.h"
#include "framework/core/Manager.h"
#include "monetisation/IapDataConfigManager.h"

enum class TMatchIAPShopType : int32_t { Coin = 1, Pack = 2, NoAdPack = 3 };

struct TMatchIAPItemData {
  TMatchLevelConfigManager::Store storeCfg;
  Quenlow::Config::TMStore::TMStore shopCfg;
};

class TMatchStoreModel : public Framework::Singleton<TMatchStoreModel> {
 public:
  using Store = TMatchLevelConfigManager::Store;
  using TMStore = Quenlow::Config::TMStore::TMStore;
  static constexpr int32_t kDefaultGroup = 100;

  // The purchase flow hands confirmed purchases of the mode's shop products to SendTMShopReward.
  static void RegisterGranter();

  bool IsSetGroupId();
  int32_t GetGroup();
  const std::vector<Store>& GetStoresBYIapGroup();
  const std::vector<Store>& GetStores();
  const std::vector<TMatchIAPItemData>& GetTMatchIAPItemDatas();
  bool IsInBundleList(int32_t shopId);
  // The record shown in the place of offer `shopId`: the offer itself below its limit, then one step along
  // its bundle list per further purchase, the last entry for good; none when sold out or not in the group.
  std::optional<TMatchIAPItemData> GetDrivedWithBundleList(int32_t shopId);
  int32_t GetPurchasedTimes(int32_t shopId);
  void AddPurchasedTimes(int32_t shopId, int32_t cnt);
  // The purchase flow's grant: SendTMShopReward once the offer and its items resolve, else why nothing was.
  std::optional<std::string> GrantShopProduct(const ::PurchaseItem& item);
  // Counts the purchase on the bought row and grants its items (item-change reason MatchShop).
  void SendTMShopReward(const ::PurchaseItem& shopConfig);

  // First row in table order, or null.
  static const TMStore* GetShopCfgById(int32_t id);
  static const TMStore* GetShopCfgByShopId(int32_t storeId);

  std::vector<Store> storeList;
  std::vector<TMatchIAPItemData> iapItemDatas;
};
