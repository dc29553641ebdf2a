// Ad units, their keys and the ready lists' order.
#include "sdk/ads/AdsUnitDefine.h"

#include <algorithm>

namespace Pluvex {

// Names ad formats, builds a unit's key and puts lists of units in order. A pick sorts the
// caller's list in place and then takes its front, so callers need not sort first.
const char* AD_TypeName(AD_Type type) {
  switch (type) {
    case AD_Type::Interstitial: return "Interstitial";
    case AD_Type::RewardVideo: return "RewardVideo";
    case AD_Type::CrossPromotion: return "CrossPromotion";
    case AD_Type::Banner: return "Banner";
    case AD_Type::OfferWall: return "OfferWall";
    case AD_Type::Mrec: return "Mrec";
    case AD_Type::Count: return "Count";
    default: return "Unknown";
  }
}

const std::string& AdsUnitDefine::GetKey() {
  // Built once and then kept, so both parts must be set before the first call.
  if (_key.empty()) _key = m_PluginParam + "@" + m_PluginName;
  return _key;
}

void AdDispatcher::SortAdUnits(std::vector<AdsUnitPtr>* sources) {
  if (!sources || sources->size() < 2) return;
  // Floors 2, 5, 5 with weights 9, 1, 3 come out as 5/3, 5/1, 2/9; full ties keep their order in
  // the list.
  std::stable_sort(sources->begin(), sources->end(), [](const AdsUnitPtr& a, const AdsUnitPtr& b) {
    if (a->m_EcpmFloor != b->m_EcpmFloor) return a->m_EcpmFloor > b->m_EcpmFloor;
    return a->m_Weight > b->m_Weight;
  });
}

AdsUnitPtr AdDispatcher::PickAdsUnitDefine(std::vector<AdsUnitPtr>* sources, bool removeOriginAdsUnit) {
  if (!sources || sources->empty()) return nullptr;
  SortAdUnits(sources);
  AdsUnitPtr first = sources->front();
  if (removeOriginAdsUnit) sources->erase(sources->begin());
  return first;
}

}  // namespace Pluvex
