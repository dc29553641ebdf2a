/*
 * Keeps a bag of bonus types and a queue of the types drawn from it. A draw fills the bag from the
 * weights when it is empty, takes a random entry out and appends it to the queue, from which
 * GetEffectFromPool later hands types out, oldest first.
 */
#include "match3/effects/BonusPool.h"

#include "engine/core/Log.h"
#include "match3/BoardRandom.h"
#include "match3/MatchConfigManager.h"

namespace MatchGame {

std::map<int32_t, int32_t> BonusPool::Weights() const {
  if (WeightsOverride) return *WeightsOverride;
  auto& global = MatchConfigManager::Instance()->GlobalData();
  return global ? global->GetBonusRatio() : std::map<int32_t, int32_t>{};
}

// Weights of 2 for type A and 1 for type B give the bag A, A, B; whatever was left in the bag is
// dropped, while the queue of drawn types stays.
std::vector<int32_t>& BonusPool::InitPool() {
  effectTypeList.clear();
  for (auto [type, weight] : Weights())
    for (int32_t i = 0; i < weight; ++i) effectTypeList.push_back(type);
  return effectTypeList;
}

int32_t BonusPool::GetEffect() {
  if (effectTypeList.empty()) InitPool();
  int32_t type = static_cast<int32_t>(BlockType::Empty);
  if (effectTypeList.empty()) {
    // No weight of 1 or more: the step still counts, it just makes no special.
    engine::Debug::LogError("BonusPool has nothing to draw: no special for this step");
  } else {
    auto i = static_cast<size_t>(BoardRandomInt(0, static_cast<int32_t>(effectTypeList.size())));
    type = effectTypeList[i];
    effectTypeList.erase(effectTypeList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Empty is queued too, so the queue gets one entry per draw.
  bonusEffList.push_back(type);
  return type;
}

int32_t BonusPool::GetEffectFromPool() {
  if (bonusEffList.empty()) {
    engine::Debug::LogError("BonusPool has no drawn type left: no special for this step");
    return static_cast<int32_t>(BlockType::Empty);
  }
  int32_t type = bonusEffList.front();
  bonusEffList.erase(bonusEffList.begin());
  return type;
}

}  // namespace MatchGame
