// The ad table by user layer, built in as "Configs/UserGroup/ad": an object of row lists, checked and kept
// whole; no copy is fetched from the server.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/PackagedTableDocument.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"
#include "framework/utils/ResData.h"

// The ad global row. Both lists are remote data indexed by the revive-video index: an index past the end reads
// the last entry, an empty list reads 0.
struct AdGlobalDataJson {
  std::vector<int32_t> ResurrectionAdExtraCoin;     // its length is the daily budget of revive videos
  std::vector<int32_t> ResurrectionAdDiscountShow;
  int32_t ExtraCoinAt(int32_t index) const { return At(ResurrectionAdExtraCoin, index); }
  int32_t DiscountShowAt(int32_t index) const { return At(ResurrectionAdDiscountShow, index); }

 private:
  static int32_t At(const std::vector<int32_t>& list, int32_t index) {
    if (list.empty()) return 0;
    if (index < 0) index = 0;
    return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : list.back();
  }
};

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
  // Filled by the remote ad configuration, which is never fetched, so it stays empty.
  AdGlobalDataJson GlobalData;
};

}  // namespace Quenlow
