// The purchase catalogue "Configs/Home/iapdata": checked and kept whole; its products are read as rows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/PackagedTableDocument.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"
#include "framework/utils/ResData.h"

// One store product of the catalogue.
struct IapPurchaseItemJson {
  int32_t id = 0;
  std::vector<int32_t> bundleItemList;
  std::vector<int32_t> bundleItemCountList;
  std::string product_id;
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

class IapDataConfigManager : public Framework::Singleton<IapDataConfigManager>,
                             public Quenlow::Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/iapdata";
  IapDataConfigManager() : PackagedTableDocument(kAssetPath, "iapdata", {"all", "shopmain", "privilege"}) {}
  // The row of list "all" with that id; none (with one log line) when it is missing or malformed.
  std::optional<IapPurchaseItemJson> GetPurchaseItem(int32_t id) const;
  // The first row with that store product id; none, logging "Can't find purchase item by product id " + id.
  std::optional<IapPurchaseItemJson> GetPurchaseItem(const std::string& productId) const;
  std::vector<IapPurchaseItemJson> GetAllPurchaseItem() const;

 protected:
  // Refuses a catalogue whose product rows do not bind or whose item and count lists differ in length.
  void OnDocument(const nlohmann::json& document) override;
};
