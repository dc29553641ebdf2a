// The rate-us prompt's rules and choices.
#include "services/RateUsModel.h"

#include <stdexcept>

#include "config/tables/MainDataConfigManager.h"
#include "engine/core/Installed.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

namespace {
RateUsModel::Hooks& Current() {
  // Being local to the function, the hooks come into being on the first call, whichever of
  // SetHooks or a reader comes first.
  static engine::Installed<RateUsModel::Hooks> hooks;
  return hooks.Get();
}

QuenlowSDK::Storage::StorageTarvRateUs* Record() {
  using QuenlowSDK::Storage::StorageManager;
  // HasInstance is asked first, so this check alone does not call Instance() when there is no
  // storage manager. Callers must handle null.
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  try {
    return &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>()->RateUsData();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

// A negative stamp counts as 0. Without the clamp, the cast to unsigned would turn -1 into a huge
// number and a day far in the future.
int64_t DayOf(int64_t ms) { return static_cast<int64_t>(CommonUtils::GetDayBySeconds(static_cast<uint64_t>(ms < 0 ? 0 : ms) / 1000)); }
}  // namespace

void RateUsModel::SetHooks(Hooks hooks) { Current() = std::move(hooks); }

bool RateUsModel::ShouldPopUpRateUs() const {
  const auto& hooks = Current();
  // The hook is tested before the call because calling an empty std::function throws. An unset
  // hook means no prompt.
  if (!hooks.cameFromMatch3 || !hooks.cameFromMatch3()) return false;
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  const int32_t passed = hooks.passedLevelCount ? hooks.passedLevelCount() : 0;
  // Reaching the level is enough: with RateUSLevelId at 20, 19 passed levels refuse and 20 go on.
  if (!global || passed < global->RateUSLevelId) return false;
  auto* record = Record();
  // Without the record neither an earlier choice nor the last opening is known, so the prompt
  // stays away.
  if (!record) return false;
  if (record->Finished()) {
    QuenlowSDK::DebugUtil::Log("Rate Us: 已评论过，不再弹出");
    return false;
  }
  // Day numbers are compared, not elapsed hours: an opening at 23:59 allows the next one two
  // minutes later, at 00:01. A clock set back to an earlier day gives false.
  if (DayOf(CommonUtils::GetTimeStamp()) > DayOf(record->LastPopUpTime())) {
    QuenlowSDK::DebugUtil::Log("Rate Us: 时间间隔大于一天可以弹出");
    return true;
  }
  QuenlowSDK::DebugUtil::Log("Rate Us:　上次弹出不足一天，不再弹出。上次弹出时间为：{0}", record->LastPopUpTime());
  return false;
}

void RateUsModel::PopUpRateUs(std::function<void()> onClose) {
  auto* window = Framework::WindowPort::Open(UINameConst::UIRateUs, Framework::WindowHost::Home);
  // onClose is moved away only when a window exists, so the fallback at the end still has it to
  // run when none opened.
  if (window) Framework::WindowPort::SetCloseAction(window, std::move(onClose));
  // The stamp does not depend on the window, so a failed opening also uses up the day's turn.
  if (auto* record = Record()) record->SetLastPopUpTime(CommonUtils::GetTimeStamp());
  if (!window && onClose) onClose();
}

void RateUsModel::OnOpened() {
  if (auto* record = Record()) record->SetLastPopUpTime(CommonUtils::GetTimeStamp());
}

void RateUsModel::ChooseRate() {
  // The flag is set before the store hook runs and does not depend on a rating being given; from
  // then on ShouldPopUpRateUs refuses.
  if (auto* record = Record()) record->SetFinished(true);
  if (Current().openAppStore) Current().openAppStore();
}

void RateUsModel::ChooseContact() {
  if (auto* record = Record()) record->SetFinished(true);
  Framework::WindowPort::Open(UINameConst::UIContactUs, Framework::WindowHost::Home);
}
