// The out-of-lives offers.
#include "monetisation/EnergyRefillOffer.h"

#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/EnergyModel.h"
#include "economy/ResourceId.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"
#include "sdk/util/DebugUtil.h"

namespace {
// The id 0 stands for no energy video: it comes from a missing control row as well as from a row
// whose energy_type is 0.
int32_t EnergyVideoRow() {
  const auto* control = AdSubSystem::Instance()->GetCurControlData();
  return control ? control->energy_type : 0;
}
}  // namespace

int32_t EnergyRefillOffer::Price() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  return global ? global->EnergyGemPrice : 0;
}

int32_t EnergyRefillOffer::GetCurAdEnergyCount() {
  const int32_t row = EnergyVideoRow();
  if (row <= 0) return 0;
  auto rv = Quenlow::AdDataConfigManager::Instance()->GetRVData(row);
  if (!rv) return 0;
  auto bonus = Quenlow::AdDataConfigManager::Instance()->GetBonus(rv->bonus);
  // A bonus of another resource counts as no energy, so its amount is not taken for lives.
  if (!bonus || bonus->id != static_cast<int32_t>(ResourceId::Energy)) return 0;
  return bonus->num.Num();
}

bool EnergyRefillOffer::CanWatchVideo() {
  const int32_t row = EnergyVideoRow();
  if (row <= 0) return false;
  auto rv = Quenlow::AdDataConfigManager::Instance()->GetRVData(row);
  // The row id is turned into its placement name first, because this check goes by placement.
  return rv && AdSubSystem::Instance()->CanPlayRV(rv->placeId);
}

// Fullness is tested before the price: with full lives, 50 diamonds and a price of 100, the answer
// is AlreadyFull and not NeedDiamonds.
EnergyRefillOffer::BuyResult EnergyRefillOffer::BuyRefill() {
  auto* energy = EnergyModel::Instance();
  if (energy->IsEnergyFull()) return BuyResult::AlreadyFull;
  if (DiamondModel::Instance()->DiamondNumber() < Price()) return BuyResult::NeedDiamonds;
  // BuyResult has no value for a refused buy, so a refusal here is also told as NeedDiamonds.
  return energy->BuyEnergyWithDiamond(ItemChangeReason::Energy) ? BuyResult::Bought : BuyResult::NeedDiamonds;
}

void EnergyRefillOffer::WatchVideo(std::function<void(bool)> done) {
  AdSubSystem::Instance()->PlayRV(EnergyVideoRow(), std::move(done), true, false);
}

void EnergyRefillOffer::WatchFillStep(const EnergyFillStrategyJson& step, std::function<void(bool)> done) {
  AdSubSystem::Instance()->PlayRV(
      step.item,
      [done = std::move(done)](bool ok) {
        // The chain moves first, so `done` already sees the next step; a video that was not
        // completed leaves the chain where it was.
        if (ok) StrategySubSystem::Instance()->EnergyFillStraMakeProgress();
        if (done) done(ok);
      },
      false, false);
}
