// A level start's life spent through one door.
#include "match3/level/LevelLife.h"

#include "analytics/QLBI.h"
#include "economy/EnergyModel.h"
#include "match3/MatchGameData.h"

namespace MatchGame {

LevelLife::Spend LevelLife::SpendForLevelStart() {
  auto* energy = EnergyModel::Instance();
  auto* data = MatchGameData::Instance();
  if (energy->IsEnergyUnlimited()) {
    data->UseEnergy = false;
    return Spend::Unlimited;
  }
  // A life is given back after a win only when one was really spent.
  data->UseEnergy = energy->CostEnergy(1, ItemChangeReason::PlayLevelStart);
  return data->UseEnergy ? Spend::Spent : Spend::NoLife;
}

}  // namespace MatchGame
