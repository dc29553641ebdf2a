// The offer-strategy table "Configs/Home/strategy": an object of row lists, checked and kept whole.
#pragma once
#include "config/tables/PackagedTableDocument.h"
#include "framework/core/Manager.h"

namespace Quenlow {
class StrategyDataConfigManager : public Framework::Singleton<StrategyDataConfigManager>,
                                  public Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/strategy";
  StrategyDataConfigManager() : PackagedTableDocument(kAssetPath, "strategy") {}
};
}  // namespace Quenlow
