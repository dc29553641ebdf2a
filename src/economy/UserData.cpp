// The wallet's routing of each resource id to the save record that owns its amount.
#include "economy/UserData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "config/hub/ConfigHubUtil.h"
#include "engine/core/Application.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/CoinModel.h"
#include "economy/DiamondModel.h"
#include "economy/EnergyModel.h"
#include "engine/assets/SpriteAtlas.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/LocalizationManager.h"
#include "analytics/QLBI.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTarv.h"

namespace {
using namespace QuenlowSDK::Storage;

// Routes a resource id to the model or save record that holds its amount, and turns timed
// resources into end times and back. Grants and spends build on GetRes and SetRes for plain
// amounts, while unlimited energy goes to its own model and timed grants go through
// ShiftTimeResource. GetRes and the code that moves an end time must use the same clock and unit
// for an id, or the time left comes out wrong. Changes to the wallet are also reported to
// analytics, and SetRes raises the change event. A separate in-memory tally at the end counts
// items in temporary use.
constexpr int64_t kMinuteMs = 60 * 1000;

// The lookup is made without a check, so the save has to be loaded before a wallet call that
// reaches a record.
template <typename T>
T* Record() {
  return StorageManager::Instance()->GetStorage<T>();
}

int32_t Id(ResourceId rid) { return static_cast<int32_t>(rid); }

// Pins a 64-bit result to the int32 range instead of letting it wrap: 2,147,483,647 + 5 stays
// 2,147,483,647.
int32_t ClampToInt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Unlimited pre-level items keep their end time under the pre-level item they unlock (id - 3),
// in local wall-clock ms.
int64_t PreItemEnd(ResourceId rid) {
  int64_t end = 0;
  // Resource 8 is looked up under key 5. With no entry the end reads 0, a time long past, so
  // nothing is left.
  Record<StorageM3Game>()->PreItemINFEndTime().TryGetValue(Id(rid) - 3, end);
  return end;
}

void Dispatch(std::shared_ptr<Framework::BaseEvent> evt) { Framework::EventDispatcher::Instance()->DispatchEvent(std::move(evt)); }
}  // namespace

// RemoveAdWithTime is not counted here although it is stored as an end time; code that means both
// has to test for it as well, as AddRes does.
bool UserData::IsTimeResource(ResourceId rid) { return IsUnlimitPreItem(rid) || rid == ResourceId::infinity_energy; }

bool UserData::IsUnlimitPreItem(ResourceId rid) { return Id(rid) >= 8 && Id(rid) <= 10; }

// The unit depends on the id: seconds for unlimited energy and timed ad removal, minutes for
// unlimited pre-level items, 0 or 1 for RemoveAd, and a plain count for the rest. Amounts passed
// to SetRes, AddRes and CosumeRes use the same units.
int32_t UserData::GetRes(ResourceId resourceId) const {
  switch (resourceId) {
    case ResourceId::Diamond: return DiamondModel::Instance()->DiamondNumber();
    case ResourceId::Coin: return CoinModel::Instance()->CoinNumber();
    case ResourceId::Energy: return EnergyModel::Instance()->EnergyNumber();
    case ResourceId::infinity_energy: return ClampToInt(EnergyModel::Instance()->EnergyUnlimitedLeftTime() / 1000);
    case ResourceId::RemoveAd: return Record<StorageMain>()->RemoveAd() ? 1 : 0;
    case ResourceId::RemoveAdWithTime: {
      int64_t left = Record<StorageMain>()->AdData().NoADEndTime() - CommonUtils::GetUTCTime();
      // A lapsed end time gives a negative difference, which is raised to 0. The division drops
      // part seconds, so 1,999 ms left reads 1.
      return ClampToInt(std::max<int64_t>(left, 0) / 1000);
    }
    default: break;
  }
  if (IsUnlimitPreItem(resourceId)) {
    int64_t left = PreItemEnd(resourceId) - CommonUtils::GetCurTime();
    // Minutes are rounded to the nearest: 90,000 ms is 1.5 and reads 2, while 20,000 ms reads 0
    // although the period is still running.
    return left > 0 ? ClampToInt(std::llround(static_cast<double>(left) / kMinuteMs)) : 0;
  }
  int32_t count = 0;
  // Ids without a case of their own are counts keyed by the id in decimal text; an id with no
  // entry reads 0.
  Record<StorageTarv>()->BoostsData().TryGetValue(std::to_string(Id(resourceId)), count);
  return count;
}

void UserData::SetRes(ResourceId resourceId, int32_t count) {
  // Read before anything is stored, because the events below carry the old amount or the
  // difference from it.
  int32_t before = GetRes(resourceId);
  switch (resourceId) {
    case ResourceId::Diamond:
      DiamondModel::Instance()->SetDiamondNumber(count);
      // Listeners show CurrentNumber as the count now held.
      Dispatch(std::make_shared<Framework::DiamondChangedEventd>(count, count - before));
      break;
    case ResourceId::Coin:
      CoinModel::Instance()->SetCoin(count, true);  // queues its own change event
      break;
    case ResourceId::Energy: EnergyModel::Instance()->SetEnergy(count); break;
    case ResourceId::infinity_energy:
      // Only the delayed display: the end time is what a grant or a spend moves.
      EnergyModel::Instance()->SetEnergyUnlimitedTimeDelay(int64_t{count} * 1000);
      break;
    case ResourceId::RemoveAd: Record<StorageMain>()->SetRemoveAd(count > 0); break;
    case ResourceId::RemoveAdWithTime:
      if (ClientBuild::isDebug)
        Record<StorageMain>()->AdData().SetNoADEndTime(CommonUtils::GetUTCTime() + int64_t{std::max(count, 0)} * 1000);
      break;
    default:
      // The end is counted from now and replaces what was left: a count of 30 ends the period 30
      // minutes from now, even if 50 were left. A negative count is taken as 0 and ends it at
      // once.
      if (IsUnlimitPreItem(resourceId))
        Record<StorageM3Game>()->PreItemINFEndTime().Set(Id(resourceId) - 3,
                                                         CommonUtils::GetCurTime() + int64_t{std::max(count, 0)} * kMinuteMs);
      else
        Record<StorageTarv>()->BoostsData().Set(std::to_string(Id(resourceId)), count);
      break;
  }
  // Sent after the switch has stored the amount, so a listener that calls GetRes does not read the
  // old record.
  Dispatch(std::make_shared<Framework::ResourceChangedEvent>(Id(resourceId), before, count));
}

// Handles timed ad removal in seconds on the UTC clock, and takes any other id for an unlimited
// pre-level item in minutes on the local clock. Callers must pass only those two kinds, since the
// second branch writes under id - 3 without a test.
void UserData::ShiftTimeResource(ResourceId resourceId, int32_t amount) {
  if (resourceId == ResourceId::RemoveAdWithTime) {
    auto& ad = Record<StorageMain>()->AdData();
    int64_t now = CommonUtils::GetUTCTime();
    // The inner max starts a lapsed period from now, and the outer one keeps a spend from moving
    // the end into the past. With 100 seconds left, +60 gives 160 and -300 gives 0.
    ad.SetNoADEndTime(std::max(now, std::max(now, ad.NoADEndTime()) + int64_t{amount} * 1000));
  } else {
    // A running period is extended from its end; a lapsed one starts again from now.
    int64_t now = CommonUtils::GetCurTime();
    int64_t start = std::max(now, PreItemEnd(resourceId));
    // With 10 minutes left, an amount of 15 moves the end to 25 minutes from now; after a lapse
    // the same amount gives 15.
    Record<StorageM3Game>()->PreItemINFEndTime().Set(Id(resourceId) - 3, std::max(now, start + int64_t{amount} * kMinuteMs));
  }
}

// Takes one of three routes: unlimited energy goes to its model, other timed resources have their
// end time moved, and plain amounts are added and stored by SetRes. Only the last route raises
// ResourceChangedEvent from here.
void UserData::AddRes(ResourceId resourceId, int32_t count, int32_t reason, const std::string& data1,
                      const std::string& data2, const std::string& data3, const std::string& data4) {
  if (resourceId == ResourceId::infinity_energy) {
    // The energy model reports the change itself.
    EnergyModel::Instance()->AddEnergyUnlimitedTime(int64_t{count} * 1000, static_cast<ItemChangeReason>(reason), data1,
                                                    data2, data3, data4);
    return;
  }
  // Unlimited energy has already returned above, so of the time resources only the unlimited
  // pre-level items get here.
  if (IsTimeResource(resourceId) || resourceId == ResourceId::RemoveAdWithTime) {
    ShiftTimeResource(resourceId, count);
    // Time resources report the time left after the grant, in their own unit.
    QLBI::ItemChangeBI(Id(resourceId), GetRes(resourceId), count, reason, data1, data2, data3, data4);
    return;
  }
  // Held in 64 bits so that adding count cannot overflow; the stored amount is clamped afterwards.
  int64_t current = GetRes(resourceId);
  QLBI::ItemChangeBI(Id(resourceId), current + count, count, reason, data1, data2, data3, data4);
  SetRes(resourceId, ClampToInt(current + count));
}

void UserData::AddRes(const ItemData& item, int32_t reason, const std::string& data1, const std::string& data2,
                      const std::string& data3, const std::string& data4) {
  AddRes(static_cast<ResourceId>(item.id), item.count, reason, data1, data2, data3, data4);
}

void UserData::AddRes(const std::vector<ItemData>& items, int32_t reason, const std::string& data1,
                      const std::string& data2, const std::string& data3, const std::string& data4) {
  // Items are granted one by one in list order, each with its own analytics report, so an id
  // listed twice is added twice.
  for (const auto& item : items) AddRes(item, reason, data1, data2, data3, data4);
}

bool UserData::CosumeRes(ResourceId resourceId, int32_t count, int32_t reason, const std::string& data1,
                         const std::string& data2, const std::string& data3, const std::string& data4) {
  // No amount goes below 0: a spend the wallet does not cover would hand out what was never paid for.
  if (!CanAford(resourceId, count)) {
    QuenlowSDK::DebugUtil::LogError("UserData: spending {0} of resource {1} refused; {2} held", count, Id(resourceId),
                                    GetRes(resourceId));
    return false;
  }
  // Setting the ad-free time is a debug tool, so a spend of it moves the end time as a grant does.
  if (resourceId == ResourceId::infinity_energy) {
    // Widened to 64 bits before the sign and the factor are applied, so the product cannot
    // overflow an int32.
    EnergyModel::Instance()->AddEnergyUnlimitedTime(-int64_t{count} * 1000, static_cast<ItemChangeReason>(reason),
                                                    data1, data2, data3, data4);
    return true;
  }
  if (resourceId == ResourceId::RemoveAdWithTime) {
    ShiftTimeResource(resourceId, -count);
    QLBI::ItemChangeBI(Id(resourceId), GetRes(resourceId), -int64_t{count}, reason, data1, data2, data3, data4);
    return true;
  }
  // Unlimited pre-level items come this way too. GetRes gives their minutes left and SetRes counts
  // the rest from now, so 30 held less 10 ends 20 minutes from now.
  int64_t current = GetRes(resourceId);
  QLBI::ItemChangeBI(Id(resourceId), current - count, -int64_t{count}, reason, data1, data2, data3, data4);
  SetRes(resourceId, ClampToInt(current - count));
  return true;
}

bool UserData::CosumeRes(const ItemData& item, int32_t reason, const std::string& data1, const std::string& data2,
                         const std::string& data3, const std::string& data4) {
  return CosumeRes(static_cast<ResourceId>(item.id), item.count, reason, data1, data2, data3, data4);
}

bool UserData::CosumeRes(const std::vector<ItemData>& items, int32_t reason, const std::string& data1,
                         const std::string& data2, const std::string& data3, const std::string& data4) {
  // The whole list is checked before the first spend, so one cost that is not covered refuses the
  // call while the amounts are still untouched.
  if (!CanAford(items)) {
    QuenlowSDK::DebugUtil::LogError("UserData: spending a list of {0} costs refused; not all are held", items.size());
    return false;
  }
  for (const auto& item : items) CosumeRes(item, reason, data1, data2, data3, data4);
  return true;
}

bool UserData::CanAford(const std::vector<ItemData>& items) const {
  // An empty list counts as covered, so spending one succeeds and changes nothing.
  return std::all_of(items.begin(), items.end(), [this](const ItemData& item) { return CanAford(item); });
}

void UserData::ChangeEnergyMax(const std::string& key, int32_t maxEnergy) {
  EnergyModel::Instance()->SetEnergyMax(key, maxEnergy);
}

std::shared_ptr<engine::Sprite> UserData::GetResourceIcon(ResourceId resourceId, ResourceSubType subType) {
  // A failed table lookup that throws and a missing sprite end in the same handler, so callers get
  // null rather than an exception and must be ready for it.
  try {
    auto image = Quenlow::MainDataConfigManager::Instance()->GetResourceImage(Id(resourceId));
    std::string name = image.image;
    // A variant without a picture of its own keeps the normal name, so asking for a ribbon icon
    // still finds one.
    if (subType == ResourceSubType::FlareImage && !image.flare_image.empty()) name = image.flare_image;
    if (subType == ResourceSubType::ForRibbon && !image.ribbon_image.empty()) name = image.ribbon_image;
    auto sprite = QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(image.atlas, name, false, true);
    if (!sprite) throw std::runtime_error("no sprite '" + name + "' in atlas '" + image.atlas + "'");
    return sprite;
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    QuenlowSDK::DebugUtil::LogError("ResourceId:{0}", ResourceIdName(resourceId));
    return nullptr;
  }
}

int32_t UserData::GetTotalPreItemCount() const {
  return GetRes(ResourceId::RESOURCE_ITEM_BOMB) + GetRes(ResourceId::RESOURCE_ITEM_ROCKET) +
         GetRes(ResourceId::RESOURCE_ITEM_LIGHTBALL);
}

int32_t UserData::GetTotalPowerItemCount() const {
  return GetRes(ResourceId::RESOURCE_POWER_HAMMER) + GetRes(ResourceId::RESOURCE_POWER_HORIZON) +
         GetRes(ResourceId::RESOURCE_POWER_VERTICAL) + GetRes(ResourceId::RESOURCE_POWER_SHUFFLE);
}

std::string UserData::ParseRewardNumText(ResourceId resourceId, int32_t num) {
  if (resourceId != ResourceId::infinity_energy) return std::to_string(num);
  auto* texts = LocalizationManager::Instance();
  // 7200 reads as 2 hours. 5400 is not a whole number of hours and reads as 90 minutes; part
  // minutes are dropped, so 90 reads as 1.
  if (num % 3600 == 0) return std::to_string(num / 3600) + texts->GetLocalizedString("&key.UI_common_time_h");
  return std::to_string(num / 60) + texts->GetLocalizedString("&key.UI_common_time_m");
}

std::string UserData::GetResourceName(ResourceId resouceId) {
  // The text key ends in the numeric id, so resource 8 uses UI_boost_name_8; changing an id's
  // number also changes its text.
  return LocalizationManager::Instance()->GetLocalizedString("UI_boost_name_" + std::to_string(Id(resouceId)));
}

std::string UserData::GetResourceDesc(ResourceId resouceId) {
  return LocalizationManager::Instance()->GetLocalizedString("UI_boost_desc_" + std::to_string(Id(resouceId)));
}

TempUseItemData* TempUseItemData::Instance() {
  // The initializer runs once, on the first call, so the reset hook is registered a single time. A
  // reset empties the tally but keeps the object, and pointers already handed out stay valid.
  static TempUseItemData* instance = [] {
    static TempUseItemData data;
    engine::Application::AddResetHook([] { data.Reset(); });
    return &data;
  }();
  return instance;
}

// An item not seen before starts at 0; the answer is the new total.
int32_t TempUseItemData::AddCount(int32_t itemId, int32_t useCount) { return counts_[itemId] += useCount; }

int32_t TempUseItemData::RemoveCount(int32_t itemId, int32_t useCount) {
  auto it = counts_.find(itemId);
  if (it == counts_.end()) return 0;
  it->second -= useCount;
  // Taking 7 from a count of 5 leaves 0, and the entry stays in the map with that 0 until
  // ClearCount or Reset.
  if (it->second < 1) it->second = 0;
  return it->second;
}

int32_t TempUseItemData::GetCount(int32_t itemId) const {
  auto it = counts_.find(itemId);
  return it == counts_.end() ? 0 : it->second;
}
