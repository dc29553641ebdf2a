// Coins kept under the one island key of the product-line record.
#include "economy/CoinModel.h"

#include <algorithm>
#include <memory>

#include "economy/BattlePassSubSystem.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

namespace {
using QuenlowSDK::Storage::StorageTarv;
using QuenlowSDK::Storage::StorageTarvCoin;

const std::string kCoinKey = "islandId_" + std::to_string(1);

StorageTarv* Record() { return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageTarv>(); }
}  // namespace

int32_t CoinModel::CoinNumber() const {
  std::shared_ptr<StorageTarvCoin> coin;
  // A missing or null entry reads as 0 and is not created.
  return Record()->Coin().TryGetValue(kCoinKey, coin) && coin ? coin->GetValue() : 0;
}

bool CoinModel::SetCoin(int32_t num, bool disEvent) {
  num = std::max(num, 0);
  auto& coins = Record()->Coin();
  std::shared_ptr<StorageTarvCoin> coin;
  int32_t changed = num;
  if (coins.TryGetValue(kCoinKey, coin) && coin) {
    int64_t old = coin->GetValue();
    coin->SetValue(num);
    // The change is new minus old, so 50 going to 30 gives -20 and reports 20 spent. A first entry
    // has no old value and counts `num` in full. As `num` is not negative, the negation below
    // cannot overflow.
    changed = static_cast<int32_t>(std::clamp<int64_t>(num - old, INT32_MIN, INT32_MAX));
    if (changed < 0) BattlePassSubSystem::Instance()->CoinCost(-changed);
  } else {
    coin = std::make_shared<StorageTarvCoin>();
    coin->SetValue(num);
    coins.Set(kCoinKey, coin);
  }
  // Sent even when the value stays the same, with a change of 0.
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::CoinChangedEvent>(num, changed, disEvent));
  return true;
}

bool CoinModel::AddCoin(int32_t addNum, ItemChangeReason r, bool disEvent, const std::string& data1,
                        const std::string& data2, const std::string& data3, const std::string& data4) {
  // A negative `addNum` lowers the balance, stopping at 0, and through SetCoin counts as coins
  // spent.
  SetCoin(static_cast<int32_t>(std::clamp<int64_t>(int64_t{CoinNumber()} + addNum, 0, INT32_MAX)), disEvent);
  // Reads the balance after the change, while `addNum` is logged as asked for, even where the
  // clamp cut it.
  QLBI::ItemChangeBI(201, CoinNumber(), addNum, static_cast<int32_t>(r), data1, data2, data3, data4);
  return true;
}

bool CoinModel::CostCoin(int32_t costNum, ItemChangeReason r) {
  // This check keeps the subtraction below from going under zero.
  if (costNum < 1 || costNum > CoinNumber()) return false;
  SetCoin(CoinNumber() - costNum, true);
  QLBI::ItemChangeBI(201, CoinNumber(), -int64_t{costNum}, static_cast<int32_t>(r));
  return true;
}
