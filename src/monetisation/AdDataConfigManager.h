// The ad table by user layer, built in as "Configs/UserGroup/ad": an object of row lists, checked and kept
// whole; the server's copies come with the ad sub-system.
#pragma once
#include "config/tables/PackagedTableDocument.h"
#include "framework/core/Manager.h"

namespace Quenlow {
class AdDataConfigManager : public Framework::Singleton<AdDataConfigManager>, public Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/UserGroup/ad";
  AdDataConfigManager() : PackagedTableDocument(kAssetPath, "addata") {}
};
}  // namespace Quenlow
