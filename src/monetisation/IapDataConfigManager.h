// The purchase catalogue "Configs/Home/iapdata": checked and kept whole until its products get their rows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "config/tables/PackagedTableDocument.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"

// One store product of the catalogue.
struct IapPurchaseItemJson {
  int32_t id = 0;
  std::string product_id;
  float price = 0;  // USD
  TABLE_COLUMNS(IapPurchaseItemJson, id, product_id, price);
};

class IapDataConfigManager : public Framework::Singleton<IapDataConfigManager>,
                             public Quenlow::Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/iapdata";
  IapDataConfigManager() : PackagedTableDocument(kAssetPath, "iapdata", {"all", "shopmain", "privilege"}) {}
  // The row of list "all" with that id; none (with one log line) when it is missing or malformed.
  std::optional<IapPurchaseItemJson> GetPurchaseItem(int32_t id) const;
};
