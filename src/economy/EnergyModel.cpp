// The energy maximum and the life checks and spends of a level start.
#include "economy/EnergyModel.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/ResourceId.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "sdk/util/DebugUtil.h"

int32_t EnergyModel::MaxEnergyNum() const {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  int64_t max = global ? global->MaxUserEnergy : 5;
  for (const auto& [key, raise] : _tmEnergyDic) max += raise;
  return static_cast<int32_t>(std::min<int64_t>(max, std::numeric_limits<int32_t>::max()));
}

void EnergyModel::SetEnergyMax(const std::string& key, int32_t value) {
  if (value < 0) {
    QuenlowSDK::DebugUtil::LogWarning("add energy max {0} by {1}", value, key);
    value = 0;
  }
  _tmEnergyDic[key] = value;
  int32_t max = MaxEnergyNum();
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::EnergyChangedEvent>(false, max, max));
}

bool EnergyModel::IsEnergyUnlimited() const { return UserData::Instance()->GetRes(ResourceId::infinity_energy) > 0; }

bool EnergyModel::IsEnergyEmpty() const {
  return UserData::Instance()->GetRes(ResourceId::Energy) < 1 && !IsEnergyUnlimited();
}

bool EnergyModel::CostEnergy(int32_t costNum, int32_t r, const std::string& data1, const std::string& data2,
                             const std::string& data3) {
  if (IsEnergyUnlimited()) return true;
  auto* wallet = UserData::Instance();
  if (costNum < 0 || wallet->GetRes(ResourceId::Energy) < costNum) return false;
  return wallet->CosumeRes(ResourceId::Energy, costNum, r, data1, data2, data3);
}
