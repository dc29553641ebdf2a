// The ad table by user layer, built in as "Configs/UserGroup/ad": an object of row lists, checked and kept
// whole; the server's copies come with the ad sub-system.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "config/tables/PackagedTableDocument.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"
#include "services/ResData.h"

namespace Quenlow {

// One rewarded-video row of the "rvad" list.
struct RvAdDataJson {
  int32_t id = 0;
  std::string placeId;
  int32_t showInterval = 0;
  int32_t limitPerDay = 0;
  int32_t bonus = 0;
  TABLE_COLUMNS(RvAdDataJson, id, placeId, showInterval, limitPerDay, bonus);
};

class AdDataConfigManager : public Framework::Singleton<AdDataConfigManager>, public Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/UserGroup/ad";
  AdDataConfigManager() : PackagedTableDocument(kAssetPath, "addata") {}

  // Rows looked up in the held document; a missing id logs "GetRVData {0} null" / "Can't find Ad Bonus {0}".
  std::optional<RvAdDataJson> GetRVData(int32_t id) const;
  std::optional<ResData> GetBonus(int32_t id) const;
};

}  // namespace Quenlow
