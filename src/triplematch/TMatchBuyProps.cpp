// The booster buy popup's purchase and its change reason.
#include "triplematch/TMatchBuyProps.h"

#include <limits>
#include <string>

#include "economy/ItemModel.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"

// Sells a booster bundle: Buy() gets its size and price from BuyCount() and Total(), checks the
// balance, takes the coins and then adds the pieces. The size comes from the first row of the
// global config, and an empty table gives 0.
int32_t TMatchBuyProps::BuyCount() {
  const auto& globals =
      Quenlow::Config::TMatch::TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
  return globals.empty() ? 0 : globals.front().BoosterBuyLimit;
}

int64_t TMatchBuyProps::Total(const ItemConfig& item) {
  // Widened before multiplying: a price of 1,000,000,000 times 3 gives 3,000,000,000 instead of
  // overflowing, and the range check then turns it into -1.
  int64_t total = int64_t{item.Price} * BuyCount();
  return total < 0 || total > std::numeric_limits<int32_t>::max() ? -1 : total;
}

QLBI::ItemChangeReasonArgs TMatchBuyProps::GetBI(uint32_t failReason) {
  // The level host exists only while the level state runs.
  auto* controller = TMatchSystem::LevelController;
  auto data = controller ? controller->LevelData() : nullptr;
  if (!data) {
    QLBI::ItemChangeReasonArgs args(ItemChangeReason::MatchPregame);
    args.data1 = std::to_string(TMatchModel::Instance()->GetMainLevel());
    args.data2 = std::to_string(QuenlowSDK::Storage::StorageManager::Instance()
                                    ->GetStorage<QuenlowSDK::Storage::StorageTMatch>()
                                    ->MainLevelFailCnt());
    return args;
  }
  QLBI::ItemChangeReasonArgs args(data->isSettlement ? ItemChangeReason::MatchFailed : ItemChangeReason::MatchIngame);
  args.data1 = std::to_string(data->level);
  // The fail reason is used only once the level is settled; during play the argument is ignored.
  if (data->isSettlement) args.data2 = TMatchModel::GetFailReasonDes(static_cast<int32_t>(failReason));
  return args;
}

TMatchBuyProps::Result TMatchBuyProps::Buy(const ItemConfig& item, uint32_t failReason) {
  int64_t total = Total(item);
  int32_t count = BuyCount();
  // The count needs its own test, because a count of 0 makes a total of 0, which passes the price
  // check.
  if (total < 0 || count < 1) {
    QuenlowSDK::DebugUtil::LogError("TMatchBuyProps: item {0} has no bundle to sell (price {1}, count {2})", item.Id,
                                    item.Price, count);
    return Result::Failed;
  }
  auto* items = ItemModel::Instance();
  int32_t price = static_cast<int32_t>(total);
  if (!items->IsEnough(kCoin, price)) return Result::NotEnough;
  // Built once before coins move, so payment, bundle and refund carry the same reason.
  auto reason = GetBI(failReason);
  if (!items->Cost(kCoin, price, reason, true)) return Result::Failed;
  if (!items->Add(item.Id, count, reason, false)) {
    items->Add(kCoin, price, reason, true);
    return Result::Failed;
  }
  return Result::Bought;
}
