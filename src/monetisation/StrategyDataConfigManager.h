// The offer-strategy table "Configs/Home/strategy": an object of row lists, checked and kept whole.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "config/tables/PackagedTableDocument.h"
#include "framework/core/Manager.h"
#include "monetisation/BundleDiscountJson.h"
#include "monetisation/ShopRows.h"

namespace Quenlow {
class StrategyDataConfigManager : public Framework::Singleton<StrategyDataConfigManager>,
                                  public Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/strategy";
  StrategyDataConfigManager() : PackagedTableDocument(kAssetPath, "strategy") {}
  // The offer row of list "bundle_discount" with that id; null (with one log line) when missing or malformed.
  std::shared_ptr<BundleDiscountJson> GetBundleData(int32_t id) const;
  // The step of list "endlessshop_discount" with that id; none (with one log line) when missing or malformed.
  std::optional<EndlessShopDiscountJson> GetEndlessShopDiscountData(int32_t id) const;
};
}  // namespace Quenlow
