// The like-us rule and the like.
#include "services/SocialSubSystem.h"

#include <stdexcept>

#include "config/tables/MainDataConfigManager.h"
#include "engine/core/Installed.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

namespace {
SocialSubSystem::Hooks& Current() {
  static engine::Installed<SocialSubSystem::Hooks> hooks;
  return hooks.Get();
}

QuenlowSDK::Storage::StorageTarvLikeUs* Record() {
  using QuenlowSDK::Storage::StorageManager;
  // Null stands for several cases alike: no manager, a manager not yet initialised, or no such
  // record in the storage. The order matters, as Inited() is asked of the instance.
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  try {
    return &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>()->LikeUsData();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

// The local calendar day of a local wall-clock stamp.
int64_t LocalDay(int64_t ms) { return (ms >= 0 ? ms : ms - 86399999) / 86400000; }
}  // namespace

void SocialSubSystem::SetHooks(Hooks hooks) { Current() = std::move(hooks); }

bool SocialSubSystem::ShouldPopUpFBLikeUs() const {
  const auto& hooks = Current();
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  const int32_t passed = hooks.passedLevelCount ? hooks.passedLevelCount() : 0;
  // Equality passes: with LikeUsUnlockLevel at 30, 29 passed levels refuse and 30 go on. An unset
  // hook counts as 0 levels.
  if (!global || passed < global->LikeUsUnlockLevel) return false;
  auto* record = Record();
  if (!record || record->IsLiked()) return false;
  // The first showing skips the waiting time and the day rule below; both apply only to repeats.
  if (!record->HasPopuped()) return true;
  const int64_t minutes = hooks.minutesAfterFirstLogin ? hooks.minutesAfterFirstLogin() : 0;
  // With LikeUsNotShowTime at 1440, minute 1439 refuses and minute 1440 passes. An unset hook
  // gives 0 minutes, so a positive setting then blocks repeats.
  if (minutes < global->LikeUsNotShowTime) return false;
  // Calendar days are compared, not a span of 24 hours: stamps 86340000 (23:59) and 86460000
  // (00:01) fall on days 0 and 1, so the prompt may return. Any different day counts, also an
  // earlier one after the clock was set back.
  return LocalDay(record->Dt()) != LocalDay(CommonUtils::GetCurTime());
}

void SocialSubSystem::OnLikeUsOpened() {
  if (auto* record = Record()) {
    // The date and the flag are set together: once HasPopuped is true, the rule relies on Dt to
    // keep the prompt to one a day.
    record->SetDt(CommonUtils::GetCurTime());
    record->SetHasPopuped(true);
  }
}

void SocialSubSystem::OpenLikeUsPage() {
  const auto& hooks = Current();
  // Runs before anything is opened, because leaving for another app or the browser can pause the
  // game straight away.
  if (hooks.skipNextPauseInterstitial) hooks.skipNextPauseInterstitial();
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  const std::string url = global ? global->facebook_url : std::string();
  if (QuenlowSDK::QuenlowNativeBridge::IsFacebookInstalled()) {
    QuenlowSDK::DebugUtil::Log("facebook is installed");
    QuenlowSDK::QuenlowNativeBridge::OpenFacebookAndroid(url, global ? global->facebook_page_id : std::string());
  } else {
    QuenlowSDK::DebugUtil::Log("facebook is not installed");
    if (hooks.openWebLink) hooks.openWebLink(url, "facebook_url");
  }
}

void SocialSubSystem::LikedUs() {
  // The call itself counts as the like; nothing here checks the social page. From then on
  // ShouldPopUpFBLikeUs refuses.
  if (auto* record = Record()) record->SetIsLiked(true);
  // Told after the record is written, so a listener that reads the record sees the like.
  if (Current().likeRecorded) Current().likeRecorded();
}
