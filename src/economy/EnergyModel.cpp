// Energy over the product-line record; refill steps are counted from the stored clock, so time closed counts.
#include "economy/EnergyModel.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

namespace {
// Keeps the energy count, the refill clock and the end of unlimited energy in the save record.
// Update pulls a future clock back to now, grants due steps through AutoAddEnergy and announces a
// change of the unlimited state. Count changes pass through SetEnergy, which cuts to the maximum,
// restarts the clock on leaving full and sends the event; AddEnergy and CostEnergy add analytics
// on top. Record() does not test for a loaded save, which is why Update does so before using it.
QuenlowSDK::Storage::StorageTarv* Record() {
  return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>();
}
const Quenlow::GlobalDataJson* Global() { return Quenlow::MainDataConfigManager::Instance()->GlobalConfig(); }
int32_t BaseMax() { return Global() ? Global()->MaxUserEnergy : 5; }
// The design row gives seconds and the clock is in milliseconds. Without the row the period is 0,
// which AutoAddEnergy takes as no refill at all.
int64_t RefillPeriodMs() { return Global() ? int64_t{Global()->EnergyRefillTime} * 1000 : 0; }
int64_t Now() { return CommonUtils::GetTimeStamp(); }

// Adds without wrapping. The limits are tested before the addition, since signed overflow is
// undefined: INT64_MAX plus 5 stays INT64_MAX.
int64_t SatAdd(int64_t a, int64_t b) {
  if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
  if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
  return a + b;
}

void Queue(std::shared_ptr<Framework::BaseEvent> evt) { Framework::EventDispatcher::Instance()->DispatchEvent(std::move(evt)); }
}  // namespace

int32_t EnergyModel::EnergyNumber() const { return Record()->Energy(); }

int32_t EnergyModel::MaxEnergyNum() const {
  int64_t max = BaseMax();
  for (const auto& [key, raise] : _tmEnergyDic) max += raise;
  return static_cast<int32_t>(std::clamp<int64_t>(max, INT32_MIN, INT32_MAX));
}

void EnergyModel::SetEnergyMax(const std::string& key, int32_t value) {
  if (value < 0) {
    QuenlowSDK::DebugUtil::LogWarning("add energy max {0} by {1}", value, key);
    value = 0;
  }
  // Replaces the raise under this key, so repeated calls do not stack: with a base of 5, setting 2
  // and then 3 under one key gives a maximum of 8, not 10.
  _tmEnergyDic[key] = value;
  int32_t max = MaxEnergyNum();
  Queue(std::make_shared<Framework::EnergyChangedEvent>(false, max, max));
}

bool EnergyModel::SetEnergy(int32_t num) {
  num = std::min(num, MaxEnergy());
  if (num < 0) return false;
  auto* tarv = Record();
  int32_t old = tarv->Energy();
  // Read before the write, because IsEnergyFull looks at the stored count.
  bool wasFull = IsEnergyFull();
  tarv->SetEnergy(num);
  // The clock restarts only on the step from full to below full. With a maximum of 5, going from 5
  // to 4 stamps it, while 4 to 3 leaves the running step alone, so further spending does not delay
  // the next refill.
  if (wasFull && !IsEnergyFull()) tarv->SetLastAddEnergyTime(Now());
  Queue(std::make_shared<Framework::EnergyChangedEvent>(IsEnergyUnlimited(), num, num - old));
  return true;
}

bool EnergyModel::AddEnergy(int32_t addNum, ItemChangeReason r) {
  if (addNum < 1) return false;
  int32_t energy = EnergyNumber();
  // Reduced to what fits, with the sum in 64 bits: 4 held, a maximum of 5 and 3 to add gives 1.
  // When nothing fits it becomes 0, and analytics then gets 0.
  if (int64_t{energy} + addNum > MaxEnergy()) addNum = std::max(MaxEnergy() - energy, 0);
  SetEnergy(energy + addNum);
  QLBI::ItemChangeBI(301, EnergyNumber(), addNum, static_cast<int32_t>(r));
  return true;
}

bool EnergyModel::CostEnergy(int32_t costNum, ItemChangeReason r, const std::string& data1, const std::string& data2,
                             const std::string& data3) {
  if (costNum < 1) return false;
  // Tested before the held count, so spending works even at 0 energy. Nothing is taken and no
  // analytics are sent.
  if (IsEnergyUnlimited()) return true;
  if (EnergyNumber() < costNum) return false;
  SetEnergy(EnergyNumber() - costNum);
  QLBI::ItemChangeBI(301, EnergyNumber(), -int64_t{costNum}, static_cast<int32_t>(r), data1, data2, data3, "");
  return true;
}

void EnergyModel::SetEnergyFull() {
  if (!IsEnergyFull()) SetEnergy(BaseMax());
}

bool EnergyModel::BuyEnergyWithDiamond(ItemChangeReason costReason) {
  int32_t price = Global() ? Global()->EnergyGemPrice : 0;
  auto* diamonds = DiamondModel::Instance();
  if (IsEnergyFull() || diamonds->DiamondNumber() < price) return false;
  // A price of 0 is a free refill; the diamond model refuses a cost below 1.
  if (price > 0 && !diamonds->CostDiamond(price, costReason, true)) return false;
  AddEnergy(BaseMax() - EnergyNumber(), ItemChangeReason::CoinBuy);
  return true;
}

// A refill clock later than now (the clock was set back) reads as now: the time set back counts as none
// passed, and the next step is never more than one period away.
int64_t EnergyModel::LastAddTime() const { return std::min(Record()->LastAddEnergyTime(), Now()); }

bool EnergyModel::IsTimeToAutoAddEnergy() const {
  // A stored clock below 1 counts as never started, so no step falls due from it.
  return Record()->LastAddEnergyTime() >= 1 && LeftAutoAddEnergyTime() < 1;
}

int64_t EnergyModel::LeftAutoAddEnergyTime() const {
  // With the clock at 1000000, a period of 1800000 and now at 1600000, 1200000 ms are left. An
  // overdue step reads 0, not a negative time.
  return std::max<int64_t>(SatAdd(LastAddTime(), RefillPeriodMs()) - Now(), 0);
}

std::string EnergyModel::LeftAutoAddEnergyTimeStr() const {
  int64_t s = LeftAutoAddEnergyTime() / 1000;
  if (s / 3600.0 > 1.0) return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", s / 3600 % 24, s / 60 % 60, s % 60);
  return TextFormat::Format("{0:D2}:{1:D2}", s / 60 % 60, s % 60);
}

int64_t EnergyModel::MilisecondsBeforeEnergyFull() const {
  if (IsEnergyFull()) return 0;
  // One missing energy is covered by what is left of the running step, and the others take a full
  // period. With a base of 5, 2 held, 600000 ms left and a period of 1800000, that is 600000 + 2 *
  // 1800000 = 4200000.
  int64_t missing = std::max<int64_t>(int64_t{BaseMax()} - EnergyNumber() - 1, 0);
  return LeftAutoAddEnergyTime() + RefillPeriodMs() * missing;
}

void EnergyModel::AutoAddEnergy() {
  int64_t period = RefillPeriodMs();
  if (period <= 0) return;
  auto* tarv = Record();
  int64_t now = Now();
  const int64_t last = LastAddTime();
  // Whole periods only. LastAddTime is never later than now, so the difference is not negative.
  int64_t steps = (now - last) / period;
  if (steps <= 0) return;
  int64_t perStep = Global() ? Global()->EnergyRefillAmount : 0;
  int64_t energy = EnergyNumber(), max = MaxEnergy();
  int64_t amount;
  if (energy + steps * perStep < max) {
    amount = steps * perStep;
    // Moves the clock by the steps paid out, not to now, so the begun step is kept. After 75
    // minutes with a 30 minute period, 2 steps are granted, the clock moves 60 minutes and 15
    // still count towards the next.
    tarv->SetLastAddEnergyTime(last + steps * period);
  } else {
    // The steps reach the maximum, so only the missing part is added and the time left over is
    // dropped.
    amount = max - energy;
    tarv->SetLastAddEnergyTime(now);
  }
  AddEnergy(static_cast<int32_t>(amount), ItemChangeReason::Time);
}

int64_t EnergyModel::EnergyUnlimitedLeftTime() const {
  int64_t endMs = Record()->UnlimitEnergyEndUTCTimeInSeconds();
  // The end is stored in seconds. The range is checked before multiplying, as a very large value
  // would overflow on the way to milliseconds.
  endMs = endMs > INT64_MAX / 1000 ? INT64_MAX : endMs < INT64_MIN / 1000 ? INT64_MIN : endMs * 1000;
  return std::max<int64_t>(SatAdd(endMs, -Now()), 0);
}

int64_t EnergyModel::EnergyUnlimitedLeftShowTime() const {
  int64_t left = EnergyUnlimitedLeftTime();
  // The delay shortens only the time shown: with 5000 left and a delay of 2000 this gives 3000,
  // while IsEnergyUnlimited still goes by the full 5000.
  return left < 1 ? 0 : std::max<int64_t>(left - UnlimitedDelayShowTime, 0);
}

void EnergyModel::AddEnergyUnlimitedTime(int64_t timeMillSecond, ItemChangeReason r, const std::string& data1,
                                         const std::string& data2, const std::string& data3, const std::string& data4) {
  // The time left is added to now, so a running period is extended: 60000 left plus 120000 ends
  // 180000 ms from now, cut to whole seconds. With no period running the time left is 0 and the
  // new one starts from now.
  int64_t end = SatAdd(SatAdd(Now(), timeMillSecond), EnergyUnlimitedLeftTime()) / 1000;
  Record()->SetUnlimitEnergyEndUTCTimeInSeconds(end);
  QLBI::ItemChangeBI(302, EnergyUnlimitedLeftTime() / 1000, timeMillSecond / 1000, static_cast<int32_t>(r), data1,
                     data2, data3, data4);
}

void EnergyModel::SetEnergyUnlimitedTimeDirectly(int64_t timeMillSecond) {
  // Replaces a running period instead of extending it; 0 ends it, and a negative time is ignored.
  if (timeMillSecond >= 0) Record()->SetUnlimitEnergyEndUTCTimeInSeconds(SatAdd(Now(), timeMillSecond) / 1000);
}

void EnergyModel::Update() {
  using QuenlowSDK::Storage::StorageManager;
  if (!Global() || !StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return;
  // Kept as read, so the refill counts on from now rather than from a moment still to come.
  if (Record()->LastAddEnergyTime() > Now()) Record()->SetLastAddEnergyTime(Now());
  if (!IsEnergyFull() && IsTimeToAutoAddEnergy()) AutoAddEnergy();
  bool unlimited = IsEnergyUnlimited();
  // Unlimited energy runs out by the clock with no setter being called, so the state is compared
  // with the last one seen and the event is sent once per change. The flag starts false, so a save
  // loaded in mid-period sends one too.
  if (unlimited != IsEnergyUnlimitedState) {
    IsEnergyUnlimitedState = unlimited;
    Queue(std::make_shared<Framework::EnergyChangedEvent>(unlimited, EnergyNumber(), 0));
  }
}
