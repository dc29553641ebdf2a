// Diamonds kept in the product-line record's masked counter.
#include "economy/DiamondModel.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

namespace {
// Reads and changes the diamond count, which lives in the save record once one is loaded and in a
// plain count of the run before that. Both accessors call Record() afresh, so the place used can
// change between two calls. AddDiamond and CostDiamond check the amount, write through
// SetDiamondNumber, and only then inform listeners, the log and analytics, which therefore get the
// count after the change.
QuenlowSDK::Storage::StorageTarv* Record() {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>();
}

int32_t& Unsaved() {
  static int32_t count = 0;
  // A static initialiser runs once, so the hook is registered a single time, on first use, however
  // often the count is read.
  static bool hooked = (engine::Application::AddResetHook([] { count = 0; }), true);
  (void)hooked;
  return count;
}
}  // namespace

int32_t DiamondModel::DiamondNumber() const {
  auto* tarv = Record();
  return tarv ? tarv->DiamondValue() : Unsaved();
}

void DiamondModel::SetDiamondNumber(int32_t num) {
  if (auto* tarv = Record())
    tarv->SetDiamondValue(num);
  else
    Unsaved() = num;
}

bool DiamondModel::AddDiamond(int32_t num, ItemChangeReason r, bool disEvent) {
  if (num < 1) return false;
  // Summed in 64 bits so the clamp sees the true total: 2147483640 held plus 100 stores 2147483647
  // instead of wrapping negative.
  SetDiamondNumber(static_cast<int32_t>(std::min<int64_t>(int64_t{DiamondNumber()} + num, INT32_MAX)));
  if (disEvent)
    Framework::EventDispatcher::Instance()->DispatchEvent(
        std::make_shared<Framework::DiamondChangedEventd>(DiamondNumber(), num));
  QuenlowSDK::DebugUtil::Log("Add diamond : " + std::to_string(num));
  QLBI::ItemChangeBI(101, DiamondNumber(), num, static_cast<int32_t>(r));
  return true;
}

bool DiamondModel::CostDiamond(int32_t costNum, ItemChangeReason r, bool disEvent, const std::string& data1,
                               const std::string& data2, const std::string& data3, const std::string& data4) {
  // This check is what keeps the subtraction below from going under 0: with 10 held, a cost of 10
  // passes and leaves 0, while 11 is refused.
  if (costNum < 1 || costNum > DiamondNumber()) return false;
  SetDiamondNumber(DiamondNumber() - costNum);
  if (disEvent)
    Framework::EventDispatcher::Instance()->DispatchEvent(
        std::make_shared<Framework::DiamondChangedEventd>(DiamondNumber(), -costNum));
  QuenlowSDK::DebugUtil::Log("Cost diamond : " + std::to_string(costNum));
  QLBI::ItemChangeBI(101, DiamondNumber(), -int64_t{costNum}, static_cast<int32_t>(r), data1, data2, data3, data4);
  return true;
}

std::shared_ptr<engine::Sprite> DiamondModel::getDiamondSprite() {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("UICommonAtlas",
                                                                           "icon_small_currency_diamond", false, true);
}
