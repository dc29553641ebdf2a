// The purchase catalogue "Configs/Home/iapdata": every product sold for money with what it grants, the packs
// of the diamond shop, and the product lists of privileges.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "config/tables/PackagedTableDocument.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"
#include "framework/utils/ResData.h"
#include "monetisation/ShopRows.h"

// One store product of the catalogue.
struct IapPurchaseItemJson {
  int32_t id = 0;
  std::vector<int32_t> bundleItemList{};
  std::vector<int32_t> bundleItemCountList{};
  std::string product_id{};
  float price = 0;  // USD
  int32_t purchaseType = 0;  // 0 consumable, 1 non-consumable, 2 subscription
  int32_t shopCouponDiamond = 0;
  int32_t productType = 0;
  TABLE_COLUMNS(IapPurchaseItemJson, id, bundleItemList, bundleItemCountList, product_id, price, purchaseType,
                shopCouponDiamond, productType);

  // One entry per granted item, in list order.
  std::vector<ResData> rewards() const;
  float priceInUSD() const { return price; }
  bool ContainsReward(int32_t resourceId) const;
};
using PurchaseItem = IapPurchaseItemJson;

enum class PrivilegeType : int32_t { SkipAdWhenRV = 1 };

struct PrivilegeDataJson {
  int32_t privilege = 0;  // a PrivilegeType
  std::string product_id;
  std::string product_id_ios;
  TABLE_COLUMNS(PrivilegeDataJson, privilege, product_id, product_id_ios);
  const std::string& PID() const { return product_id; }
};

class IapDataConfigManager : public Framework::Singleton<IapDataConfigManager>,
                             public Quenlow::Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/iapdata";
  IapDataConfigManager() : PackagedTableDocument(kAssetPath, "iapdata", {"all", "shopmain", "privilege"}) {}
  // The product with that catalogue id; none, logging "Can't find purchase item {0}".
  std::optional<IapPurchaseItemJson> GetPurchaseItem(int32_t id) const;
  // The first product with that store product id; none, logging "Can't find purchase item by product id " + id.
  std::optional<IapPurchaseItemJson> GetPurchaseItem(const std::string& productId) const;
  // Every product, in file order.
  std::vector<IapPurchaseItemJson> GetAllPurchaseItem() const;
  // The diamond-shop pack with that `bundleId`; none, with one log line.
  std::optional<ShopDataJson> GetShopItem(int32_t id) const;
  // Every diamond-shop pack, in file order.
  std::vector<ShopDataJson> GetAllShopItems() const;
  // The products of a privilege, in file order; none, with one log line.
  const std::vector<PrivilegeDataJson>* GetPrivilegeData(PrivilegeType privilege) const;

 protected:
  // Reads the three lists. A product row that does not read, or whose item and count lists differ in length,
  // is left out with one line; the other rows still sell.
  void OnDocument(const nlohmann::json& document) override;

 private:
  tsl::ordered_map<int32_t, IapPurchaseItemJson> m_AllPurchaseItems;
  tsl::ordered_map<int32_t, ShopDataJson> m_ShopItems;
  std::unordered_map<int32_t, std::vector<PrivilegeDataJson>> m_Privileges;
};
