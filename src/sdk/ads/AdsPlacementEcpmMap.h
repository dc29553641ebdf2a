// A table of eCPM floors by placement, kept for the run.
#pragma once
#include <string>
#include <unordered_map>

#include "framework/core/Manager.h"

namespace Pluvex {

class AdsPlacementEcpmMap : public Framework::Singleton<AdsPlacementEcpmMap> {
 public:
  // The placement "0" is not kept.
  void Put(const std::string& placement, float ecpm) {
    if (placement == "0") return;
    m_PlacementEcpmMap[placement] = ecpm;
  }
  // 0 for an empty or unknown placement.
  float GetEcpmFloor(const std::string& placement) const {
    auto it = m_PlacementEcpmMap.find(placement);
    return it == m_PlacementEcpmMap.end() ? 0.0f : it->second;
  }
  std::unordered_map<std::string, float> m_PlacementEcpmMap;
};

}  // namespace Pluvex
