// The ad table by user layer, built in as "Configs/UserGroup/ad": an object of row lists, checked and kept
// whole; the server's copies come with the ad sub-system.
#pragma once
#include <cstdint>
#include <vector>

#include "config/tables/PackagedTableDocument.h"
#include "framework/core/Manager.h"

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
class AdDataConfigManager : public Framework::Singleton<AdDataConfigManager>, public Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/UserGroup/ad";
  AdDataConfigManager() : PackagedTableDocument(kAssetPath, "addata") {}
  // Filled by the remote ad configuration; empty until it comes.
  AdGlobalDataJson GlobalData;
};
}  // namespace Quenlow
