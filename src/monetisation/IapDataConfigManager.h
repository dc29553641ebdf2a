// The purchase catalogue "Configs/Home/iapdata": checked and kept whole until its products get their rows.
#pragma once
#include "config/tables/PackagedTableDocument.h"
#include "framework/core/Manager.h"

class IapDataConfigManager : public Framework::Singleton<IapDataConfigManager>,
                             public Quenlow::Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/iapdata";
  IapDataConfigManager() : PackagedTableDocument(kAssetPath, "iapdata", {"all", "shopmain", "privilege"}) {}
};
